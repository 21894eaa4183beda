#include "game/config/ParamFunctionFactory.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ParamFunctionFactoryTest, GrowthInSinglePrecision) {
    struct Case {
        float numeric;
        const char* suffix;
        float factor;
        float expectedNumeric;
        const char* expectedSuffix;
        const char* text;
    };
    const Case cases[] = {
        {150.0f, "", 1.15f, 172.0f, "", "172"},     // 172.5 floored
        {1.5f, "a", 1.15f, 1.72f, "a", "1.72a"},    // the float product lies just below 1.725
        {999.0f, "", 1.15f, 1.148f, "a", "1.15a"},  // 1148, normalised
        {10.0f, "", 1.1f, 11.0f, "", "11"},
        {5.0f, "", 1.1f, 5.0f, "", "5"},           // 5.5 floors back to 5: small values stall
        {100.0f, "", 1.0f, 100.0f, "", "100"},     // factor 1 keeps a whole number
        {1.239f, "a", 1.0f, 1.23f, "a", "1.23a"},  // and truncates a suffixed mantissa to two decimals
        {1.5f, "a", 0.5f, 750.0f, "", "750"},      // shrinking steps the suffix down
        {2.0f, "b", 0.1f, 200.0f, "a", "200a"},
        {999.99f, "a", 1.01f, 1.00998f, "b", "1.01b"},  // growing steps it up
    };
    for (const Case& c : cases) {
        const ScalableCurrency current(c.numeric, c.suffix);
        const ScalableCurrency grown = ParamFunctionFactory::GetFunction({EFunctionType::MULF, c.factor})(current);
        SCOPED_TRACE(std::to_string(c.numeric) + c.suffix + " x " + std::to_string(c.factor));
        EXPECT_FLOAT_EQ(grown.numeric(), c.expectedNumeric);
        EXPECT_EQ(grown.alphabetic(), c.expectedSuffix);
        EXPECT_EQ(grown.ToString(), c.text);
        EXPECT_EQ(current, ScalableCurrency(c.numeric, c.suffix));  // the argument is left as it was
    }
}

TEST(ParamFunctionFactoryTest, RepeatedGrowthOfAPrice) {
    auto grow = ParamFunctionFactory::GetFunction({EFunctionType::MULF, 1.15f});
    ScalableCurrency price(10.0f);
    const char* expected[] = {"11", "12", "13", "14", "16", "18", "20", "23", "26", "29"};
    for (const char* text : expected) {
        price = grow(price);
        EXPECT_EQ(price.ToString(), text);
    }
}

}  // namespace
}  // namespace game
