/*
 * Pins down what makes two resources equal, how they print, and how they are read from and written
 * to level JSON. Equality goes through four routes that must agree: the null-tolerant `Equals`,
 * the `PtrEqual` functor, and the two operators. The field tests drive `Resource::Fields` with a
 * visitor in read or write mode, so one function serves both directions.
 */
#include "game/core/orders/Resource.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/scene/FieldVisitor.h"

namespace game {
namespace {

TEST(ResourceTest, EqualityIsByTypeAndPriceAndHashByTypeAlone) {
    const Resource coffee(EResourceType::coffee, ScalableCurrency(10.0f), 1.0f);
    const Resource sameCoffee(EResourceType::coffee, ScalableCurrency(10.0f), 3.0f);  // weight does not count
    const Resource dearerCoffee(EResourceType::coffee, ScalableCurrency(12.0f), 1.0f);
    const Resource soda(EResourceType::soda, ScalableCurrency(10.0f), 1.0f);

    struct Case {
        const Resource* a;
        const Resource* b;
        bool equal;
        // Ignored in rows with a null pointer, because the hash is compared only when both
        // pointers are set; the false there is a filler.
        bool sameHash;  // between present resources
    };
    const Case cases[] = {
        {&coffee, &sameCoffee, true, true},     // distinct instances, equal terms
        {&coffee, &dearerCoffee, false, true},  // another price: unequal, same hash
        {&coffee, &soda, false, false},        {&coffee, nullptr, false, false},
        {nullptr, &coffee, false, false},      {nullptr, nullptr, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resource::Equals(c.a, c.b), c.equal);
        EXPECT_EQ(Resource::PtrEqual{}(c.a, c.b), c.equal);
        if (c.a && c.b) {
            EXPECT_EQ(*c.a == *c.b, c.equal);
            EXPECT_EQ(*c.a != *c.b, !c.equal);
            EXPECT_EQ(Resource::PtrHash{}(c.a) == Resource::PtrHash{}(c.b), c.sameHash);
        }
    }
    EXPECT_EQ(soda.GetHashCode(), 6);
}

TEST(ResourceTest, ToStringIsTypeNameAndPriceText) {
    // With a suffix the price keeps two decimals, 12.345 giving 12.35. Without one the fraction is
    // cut off, not rounded: 999.9 prints as 999, not 1000.
    EXPECT_EQ(Resource(EResourceType::hotDog, ScalableCurrency(12.345f, "a"), 1.0f).ToString(), "hotDog 12.35a");
    EXPECT_EQ(Resource(EResourceType::salad, ScalableCurrency(999.9f), 1.0f).ToString(), "salad 999");
}

TEST(ResourceTest, AuthoredFieldsReadAsStoredAndWriteBack) {
    nlohmann::json node = {{"_type", 3}, {"_price", {{"_numeric", 1500}, {"_alphabetic", "a"}}}, {"weight", 2.5}};
    Resource read;
    engine::FieldVisitor reader(engine::FieldVisitor::Mode::Read, node, nullptr, nullptr, "Level 0.json: Lemonade");
    Resource::Fields(reader, read);
    EXPECT_EQ(read.type(), EResourceType::lemonade);
    EXPECT_EQ(read.price().numeric(), 1500.0f);  // authored amounts are kept as they are
    EXPECT_EQ(read.price().alphabetic(), "a");
    EXPECT_EQ(read.weight(), 2.5f);

    nlohmann::json written = nlohmann::json::object();
    engine::FieldVisitor writer(engine::FieldVisitor::Mode::Write, written, nullptr, nullptr, "copy");
    Resource::Fields(writer, read);
    // The JSON library compares numbers by value across integer and float, so 1500 read into a
    // float and written back still matches. The amounts and 2.5 are exact in a float; a weight
    // such as 0.1 would not survive the round trip unchanged.
    EXPECT_EQ(written, node);
}

TEST(ResourceTest, MalformedAuthoredPriceNamesTheField) {
    nlohmann::json node = {{"_price", {{"_numeric", 2}, {"_alphabetic", "A"}}}};
    Resource read;
    engine::FieldVisitor reader(engine::FieldVisitor::Mode::Read, node, nullptr, nullptr, "Level 0.json: Lemonade");
    try {
        Resource::Fields(reader, read);
        // `FAIL` returns from the test and throws nothing, so the catch below sees only what the
        // read raised.
        FAIL() << "no error";
    } catch (const engine::SerializationError& error) {
        EXPECT_NE(std::string(error.what()).find("Level 0.json: Lemonade: field '_price'"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace game
