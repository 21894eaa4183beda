// The game's enumerations name their values through engine::EnumNames. The names are data
// (saved keys such as "coffee_status" and "currencies_coins", configuration tables, sprite and
// event names, the headless summary), so each table is pinned here as written, and every value
// must go to its name and back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "game/common/ECurrencyType.h"
#include "game/common/EResourceType.h"
#include "game/config/ConfigReader.h"
#include "game/config/EFunctionType.h"
#include "game/ui/ELocalization.h"
#include "game/upgrades/EAffectorTargetType.h"
#include "game/upgrades/EAffectorType.h"
#include "game/upgrades/EPersistentBoosterTargetType.h"
#include "game/upgrades/EPersistentBoosterType.h"

namespace {

using Names = std::vector<std::string_view>;

// Pins one enumeration to its table in both directions. The position in the list is the number of
// the value, so adding, removing or reordering a value fails here until the list is changed too.
template <class E>
void ExpectRoundTrips(const Names& expected) {
    // Stops this helper on a size mismatch, since the loop would then ask for values or names that
    // do not exist. Only the helper returns; the caller goes on to the next enumeration.
    ASSERT_EQ(engine::kEnumCount<E>, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto value = static_cast<E>(i);
        EXPECT_EQ(engine::EnumName(value), expected[i]);
        EXPECT_EQ(engine::EnumFromName<E>(expected[i]), value) << expected[i];
        EXPECT_EQ(engine::EnumFromIndex<E>(static_cast<long long>(i)), value);
        // Not every enumeration has a ToString overload in game; for those without one the check
        // is dropped at compile time instead of failing to build.
        if constexpr (requires { game::ToString(value); }) {
            EXPECT_EQ(game::ToString(value), expected[i]);
        }
    }
    // Outside the enumeration: no name, no value.
    EXPECT_EQ(engine::EnumName(static_cast<E>(expected.size())), "");
    // One past the end and -1 are the nearest numbers outside on either side.
    EXPECT_EQ(engine::EnumName(static_cast<E>(-1)), "");
    EXPECT_FALSE(engine::EnumFromIndex<E>(static_cast<long long>(expected.size())));
    EXPECT_FALSE(engine::EnumFromIndex<E>(-1));
    EXPECT_FALSE(engine::EnumFromName<E>(""));
    // A trailing space must make the name unknown: lookups match the whole text and do not trim.
    EXPECT_FALSE(engine::EnumFromName<E>(std::string(expected.front()) + " "));
}

TEST(EnumNamesTest, EveryGameEnumerationRoundTripsNameAndValue) {
    using namespace game;
    // Read the position as the saved number: coffee is 0, lemonade 3, salad 8.
    ExpectRoundTrips<EResourceType>(
        {"coffee", "hotDog", "donut", "lemonade", "sandwich", "pretzel", "soda", "bagel", "salad"});
    ExpectRoundTrips<ECurrencyType>({"coins", "gems"});
    ExpectRoundTrips<EAffectorType>({"time", "price", "plus"});
    ExpectRoundTrips<EAffectorTargetType>({"factory", "factories", "workers", "clients"});
    ExpectRoundTrips<EPersistentBoosterType>({"time", "amount", "gem"});
    ExpectRoundTrips<EPersistentBoosterTargetType>({"tip", "offlineRevenue", "ad"});
    ExpectRoundTrips<ELocalization>({"en", "ru"});
    ExpectRoundTrips<EFunctionType>({"MULF"});
}

TEST(EnumNamesTest, TheOldLookupsAnswerAsTheTables) {
    using namespace game;
    // These lookups are separate functions from the engine templates above, so they are checked on
    // their own over all values.
    for (EResourceType type : kAllResourceTypes) EXPECT_EQ(ResourceTypeFromName(ToString(type)), type);
    for (ECurrencyType type : kAllCurrencyTypes) EXPECT_EQ(CurrencyTypeFromName(ToString(type)), type);
    // Names are case-sensitive: "coffee" exists, "Coffee" does not.
    EXPECT_FALSE(ResourceTypeFromName("Coffee"));
    EXPECT_FALSE(CurrencyTypeFromName("diamonds"));
    EXPECT_EQ(LocalizationFromInt(1), ELocalization::ru);
    // The count is one past the last value, so it must be refused as a number.
    EXPECT_FALSE(LocalizationFromInt(kLocalizationCount));
    EXPECT_EQ(kLanguageLocalizationIds[0], "en");
}

// The defaults are the first values. The test below therefore reads gem, salad, amount and
// lemonade, which cannot be mistaken for a field that was left alone.
struct EnumRecord {
    game::EPersistentBoosterType booster = game::EPersistentBoosterType::time;
    game::EResourceType resource = game::EResourceType::coffee;
    game::EFunctionType function = game::EFunctionType::MULF;
};

// Reads the fields through both RequireEnum and Require, so either way of asking for an
// enumeration is covered. "Tables/Test" is the label the errors are expected to carry.
EnumRecord ReadRecord(const nlohmann::json& doc) {
    EnumRecord r;
    game::ConfigReader reader(doc, "Tables/Test");
    reader.RequireEnum("boosterType", r.booster);
    reader.Require("resource", r.resource);
    reader.Require("func", r.function);
    return r;
}

TEST(EnumNamesTest, ConfigurationReadsEnumerationsByNameOrNumberAndNamesTheFieldOtherwise) {
    // nlohmann::json turns a list of pairs that each start with a string into an object.
    const EnumRecord byName = ReadRecord({{"boosterType", "gem"}, {"resource", "salad"}, {"func", "MULF"}});
    EXPECT_EQ(byName.booster, game::EPersistentBoosterType::gem);
    EXPECT_EQ(byName.resource, game::EResourceType::salad);
    // The numbers are positions in the tables: 1 is amount, 3 is lemonade.
    const EnumRecord byNumber = ReadRecord({{"boosterType", 1}, {"resource", 3}, {"func", 0}});
    EXPECT_EQ(byNumber.booster, game::EPersistentBoosterType::amount);
    EXPECT_EQ(byNumber.resource, game::EResourceType::lemonade);
    // Each document has exactly one bad field: an unknown name, a number one past gem (2), or an
    // unknown name read through Require. The other fields are valid, so only the bad one can cause
    // the error.
    for (const nlohmann::json& bad : {nlohmann::json{{"boosterType", "speed"}, {"resource", 0}, {"func", 0}},
                                      nlohmann::json{{"boosterType", 3}, {"resource", 0}, {"func", 0}},
                                      nlohmann::json{{"boosterType", "time"}, {"resource", "tea"}, {"func", 0}},
                                      nlohmann::json{{"boosterType", "time"}, {"resource", 0}, {"func", "ADDF"}}}) {
        try {
            ReadRecord(bad);
            // Records the failure without leaving the test, so the remaining documents are still
            // tried.
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (const std::exception& e) {
            // An error has to say which table it came from, or a broken configuration could not be
            // traced.
            EXPECT_NE(std::string(e.what()).find("Tables/Test"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
