/*
 * Checks how DLevelSettings is read from JSON, first from an authored asset through ResourceStore
 * and then from records built in code and passed straight to FromJson. The error test starts from
 * a station line known to be valid, damages one field and looks for the path of that field in the
 * ResourceError. Names of enums, nested amounts, list indices and number ranges are covered this
 * way. An empty record is valid and yields the defaults, while a top level that is not an object
 * is refused.
 */
#include "game/config/DLevelSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "ConfigTestData.h"
#include "engine/resources/ResourceStore.h"

namespace game {
namespace {

TEST(DLevelSettingsTest, AuthoredFileReadsEveryField) {
    engine::ResourceStore resources(config_test::DataRoot());
    const auto settings = resources.LoadAsset<DLevelSettings>("Levels/Level 0");
    EXPECT_EQ(settings->assetPath(), "Levels/Level 0");
    EXPECT_EQ(settings->level(), 0);
    EXPECT_EQ(settings->restaurantName(), "corner_bistro");
    EXPECT_EQ(settings->nextRestaurantName(), "harbour_cafe");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(settings->affectors(), (std::vector<std::string>{"coffee_speed", "more_clients"}));
    // An assertion that ends the test, because the next lines index the list and would read past
    // its end if it were empty.
    ASSERT_EQ(settings->currenciesStartValues().size(), 1u);
    EXPECT_EQ(settings->currenciesStartValues()[0].type, ECurrencyType::coins);
    EXPECT_EQ(settings->currenciesStartValues()[0].amount, 10.0f);
    EXPECT_EQ(settings->visibleCurrencies(), (std::vector<ECurrencyType>{ECurrencyType::coins, ECurrencyType::gems}));
    EXPECT_EQ(settings->chefsStartCount(), 1);
    EXPECT_EQ(settings->waitersStartCount(), 0);
    EXPECT_EQ(settings->startChefsMovingSpeed(), 2.5f);
    EXPECT_EQ(settings->startWaitersMovingSpeed(), 2.0f);
    EXPECT_EQ(settings->maxClientsAtStart(), 2);
    EXPECT_EQ(settings->clientsStartMovingSpeed(), 1.2f);

    // Checked before the references below are bound to the first and second element.
    ASSERT_EQ(settings->factoriesSettings().size(), 2u);
    const FactorySettings& coffee = settings->factoriesSettings()[0];
    EXPECT_EQ(coffee.type, EResourceType::coffee);
    EXPECT_EQ(coffee.openPrice, ScalableCurrency::zero);
    EXPECT_EQ(coffee.startLevel, 1);
    EXPECT_EQ(coffee.maxLevel, 50);
    EXPECT_EQ(coffee.productionTime, 2.5f);
    // The one-argument amount has no suffix, so this expects a plain 5.
    EXPECT_EQ(coffee.income, ScalableCurrency(5.0f));
    EXPECT_EQ(coffee.incomeFunc.type, EFunctionType::MULF);
    EXPECT_EQ(coffee.incomeFunc.factor, 1.15f);
    EXPECT_EQ(coffee.upgradePrice, ScalableCurrency(10.0f));
    EXPECT_EQ(coffee.upgradePriceFunc.factor, 1.2f);
    EXPECT_EQ(coffee.stars, (std::vector<int>{10, 25, 50}));
    EXPECT_EQ(coffee.defaultStarStep, 25);
    EXPECT_EQ(coffee.maxStarsCount, 3);
    EXPECT_EQ(coffee.tables, (std::vector<int>{1, 2}));
    EXPECT_TRUE(coffee.avaliableAtStart);
    EXPECT_TRUE(coffee.openedAtStart);

    const FactorySettings& hotDog = settings->factoriesSettings()[1];
    EXPECT_EQ(hotDog.type, EResourceType::hotDog);
    // The text form covers mantissa and suffix in one comparison: 1.5 with the suffix a.
    EXPECT_EQ(hotDog.openPrice.ToString(), "1.5a");
    EXPECT_EQ(hotDog.incomeFunc.type, EFunctionType::MULF);  // written by number
    EXPECT_TRUE(hotDog.tables.empty());
    EXPECT_FALSE(hotDog.openedAtStart);
}

TEST(DLevelSettingsTest, EmptyRecordTakesTheDefaults) {
    // Not every default is zero: an empty record still has one chef, and the moving speeds are 2
    // for staff and 1 for clients.
    const DLevelSettings s = DLevelSettings::FromJson(nlohmann::json::object(), "Levels/Empty");
    EXPECT_EQ(s.level(), 0);
    EXPECT_EQ(s.restaurantName(), "");
    EXPECT_EQ(s.nextRestaurantName(), "");
    EXPECT_TRUE(s.factoriesSettings().empty());
    EXPECT_TRUE(s.affectors().empty());
    EXPECT_TRUE(s.currenciesStartValues().empty());
    EXPECT_TRUE(s.visibleCurrencies().empty());
    EXPECT_EQ(s.chefsStartCount(), 1);
    EXPECT_EQ(s.waitersStartCount(), 0);
    EXPECT_EQ(s.startChefsMovingSpeed(), 2.0f);
    EXPECT_EQ(s.startWaitersMovingSpeed(), 2.0f);
    EXPECT_EQ(s.maxClientsAtStart(), 0);
    EXPECT_EQ(s.clientsStartMovingSpeed(), 1.0f);
}

// A valid station line, to be broken one field at a time.
nlohmann::json Line() {
    // Each call parses a new object, so a case can alter its copy without touching the others. The
    // line leaves out tables, avaliableAtStart and openedAtStart and still has to load, which
    // makes those three optional, whereas maxLevel is reported when it is missing.
    return nlohmann::json::parse(R"({
        "type": "soda", "openPrice": { "_numeric": 100 }, "startLevel": 1, "maxLevel": 10,
        "productionTime": 3, "income": { "_numeric": 4 }, "incomeFunc": { "type": "MULF", "factor": 1.1 },
        "upgradePrice": { "_numeric": 8 }, "upgradePriceFunc": { "type": "MULF", "factor": 1.2 },
        "stars": [5, 10], "defaultStarStep": 5, "maxStarsCount": 2 })");
}

TEST(DLevelSettingsTest, MalformedDataNamesTheFileAndTheField) {
    // The label shows up in the failure trace, the function damages a valid record in place, and
    // the message is a fragment that has to occur somewhere in the error text.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* message;
    };
    // Indices in the field paths count from zero, and the path goes down to the innermost value at
    // fault: with stars 5 and 7.5 the first entry passes and the second is reported as stars[1].
    // The range cases use numbers that JSON can hold but the target type cannot: 10000000000 is
    // above the int limit of 2147483647, and 1e39 is a valid double but above the float limit of
    // about 3.4e38. Some fragments stop before the found value, so they leave the rest of the
    // message open.
    const Case cases[] = {
        {"level as text", [](nlohmann::json& j) { j["_level"] = "one"; },
         "field '_level': expected a whole number, got \"one\""},
        // The same checked conversions as scene files: the message shows the value found.
        {"fractional count", [](nlohmann::json& j) { j["_chefsStartCount"] = 2.7; },
         "field '_chefsStartCount': expected a whole number, got 2.7"},
        {"count beyond an int", [](nlohmann::json& j) { j["_chefsStartCount"] = 10000000000; },
         "field '_chefsStartCount': expected a whole number from -2147483648 to 2147483647, got 10000000000"},
        {"fractional star level",
         [](nlohmann::json& j) {
             // A braced list whose elements are not all name and value pairs becomes a JSON array,
             // here one with two numbers.
             j["_factoriesSettings"][0]["stars"] = {5, 7.5};
         },
         "field '_factoriesSettings[0].stars[1]': expected a whole number, got 7.5"},
        {"price factor beyond a float",
         [](nlohmann::json& j) { j["_factoriesSettings"][0]["upgradePriceFunc"]["factor"] = 1e39; },
         "field '_factoriesSettings[0].upgradePriceFunc.factor': expected a number from -3.40282e+38 to 3.40282e+38, "
         "got 1e+39"},
        {"amount beyond a float", [](nlohmann::json& j) { j["_factoriesSettings"][0]["openPrice"]["_numeric"] = 1e39; },
         "field '_factoriesSettings[0].openPrice': amount field '_numeric': expected a number from"},
        {"typo", [](nlohmann::json& j) { j["_maxClientAtStart"] = 2; }, "field '_maxClientAtStart': no such field"},
        {"unknown currency",
         [](nlohmann::json& j) {
             // The first name is valid, so the reader has to get past it and report index 1.
             j["_visibleCurrencies"] = {"coins", "diamonds"};
         },
         "field '_visibleCurrencies[1]': unknown name \"diamonds\" (expected one of \"coins\", \"gems\")"},
        {"start value without amount",
         [](nlohmann::json& j) {
             // The inner braces form an object with the single key type, and the outer ones wrap
             // it in a list of one. The currency itself is valid, so only the amount can be at
             // fault.
             j["_currenciesStartValues"] = {{{"type", "gems"}}};
         },
         "field '_currenciesStartValues[0].amount': missing"},
        {"line list not a list", [](nlohmann::json& j) { j["_factoriesSettings"] = Line(); },
         "field '_factoriesSettings': expected a list"},
        {"unknown item", [](nlohmann::json& j) { j["_factoriesSettings"][0]["type"] = "pizza"; },
         "field '_factoriesSettings[0].type': unknown name \"pizza\""},
        {"item number out of range", [](nlohmann::json& j) { j["_factoriesSettings"][0]["type"] = 9; },
         "field '_factoriesSettings[0].type': number 9 is out of range"},
        {"missing max level", [](nlohmann::json& j) { j["_factoriesSettings"][0].erase("maxLevel"); },
         "field '_factoriesSettings[0].maxLevel': missing"},
        {"bad suffix", [](nlohmann::json& j) { j["_factoriesSettings"][0]["income"]["_alphabetic"] = "A"; },
         "field '_factoriesSettings[0].income'"},
        {"amount as number", [](nlohmann::json& j) { j["_factoriesSettings"][0]["openPrice"] = 100; },
         "field '_factoriesSettings[0].openPrice': expected an amount"},
        {"unknown function", [](nlohmann::json& j) { j["_factoriesSettings"][0]["incomeFunc"]["type"] = "ADDF"; },
         "field '_factoriesSettings[0].incomeFunc.type': unknown name \"ADDF\" (expected one of \"MULF\")"},
        {"factor as text", [](nlohmann::json& j) { j["_factoriesSettings"][0]["upgradePriceFunc"]["factor"] = "1.2"; },
         "field '_factoriesSettings[0].upgradePriceFunc.factor': expected a number"},
        {"no stars", [](nlohmann::json& j) { j["_factoriesSettings"][0]["stars"] = nlohmann::json::array(); },
         "field '_factoriesSettings[0].stars': needs at least one level"},
        {"stars out of order",
         [](nlohmann::json& j) {
             // Equal neighbours are the borderline case: the order has to be strict, so 5 followed
             // by 5 is refused although nothing descends.
             j["_factoriesSettings"][0]["stars"] = {5, 5};
         },
         "field '_factoriesSettings[0].stars': levels must be in strictly ascending order"},
        {"line typo", [](nlohmann::json& j) { j["_factoriesSettings"][0]["availableAtStart"] = true; },
         "field '_factoriesSettings[0].availableAtStart': no such field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The braces around the line make it a list with one element, which is why the cases can
        // address index 0. The record is rebuilt on every turn, so damage never carries over from
        // one case to the next.
        nlohmann::json json = {{"_factoriesSettings", {Line()}}};
        // Proves that the undamaged record loads, so the error caught below can only come from the
        // change made by the case.
        ASSERT_NO_THROW(DLevelSettings::FromJson(json, "Levels/Level 3"));
        c.breakIt(json);
        try {
            DLevelSettings::FromJson(json, "Levels/Level 3");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can only match at the very start, so this
            // demands that the message begins with the asset path.
            EXPECT_EQ(message.rfind("Levels/Level 3: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(DLevelSettingsTest, TopLevelThatIsNoObjectIsAnError) {
    // The empty array holds no unknown field to complain about, so the error has to come from the
    // type of the top level itself.
    EXPECT_THROW(DLevelSettings::FromJson(nlohmann::json::array(), "Levels/Level 1"), engine::ResourceError);
}

}  // namespace
}  // namespace game
