/*
 * Checks how a booster table is read from JSON, how a faulty one is refused, and what the shipped
 * table has to offer. TableWith takes one valid booster and swaps or drops a single field, so each
 * failure can be pinned to that field. A refusal is a ResourceError that names the source and the
 * path of the field. The last test loads the shipped asset through the resource store instead.
 */
#include "game/upgrades/DPersistentBoosters.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ResourceStore.h"

namespace game {
namespace {

constexpr const char* kPath = "Configs/PersistentBoosters/PersistentBoosters";

// One booster whose field `field` is replaced by `value` (removed when `value` is null).
nlohmann::json TableWith(const std::string& field, const nlohmann::json& value) {
    // Enum fields may be given by name or by number, and this text uses both: "tip" for the target
    // and 1 for the type.
    nlohmann::json booster = nlohmann::json::parse(R"({
        "id": "tip", "descriptionLocalizationId": "d", "targetType": "tip", "boosterType": 1, "unlockLevel": 0,
        "levelsInfo": [ { "price": { "_numeric": 2 }, "value": 5 }, { "price": { "_numeric": 0 }, "value": 7 } ] })");
    // Null stands for removal, so a field that holds a JSON null cannot be built with this helper.
    if (value.is_null()) booster.erase(field);
    else booster[field] = value;
    // The inner braces make `items` an array of one booster, hence the "items[0]" in the messages
    // below.
    return {{"items", {booster}}};
}

// The target is replaced by the number 1, which must read as offlineRevenue.
TEST(DPersistentBoostersTest, ReadsABooster) {
    const DPersistentBoosters table = DPersistentBoosters::FromJson(TableWith("targetType", 1), "t");
    ASSERT_EQ(table.items.size(), 1u);
    const PersistentBooster& b = table.items[0];
    EXPECT_EQ(b.id, "tip");
    EXPECT_EQ(b.targetType, EPersistentBoosterTargetType::offlineRevenue);
    EXPECT_EQ(b.boosterType, EPersistentBoosterType::amount);
    ASSERT_EQ(b.levelsInfo.size(), 2u);
    EXPECT_EQ(b.levelsInfo[0].price, ScalableCurrency(2.0f));
    EXPECT_EQ(b.levelsInfo[1].value, 7.0f);
    // The level is not part of the table; a booster that was just read starts at 0.
    EXPECT_EQ(b.currLevel(), 0);
}

// Every case must fail, and with its own message; a table that is accepted counts as a failure
// too.
TEST(DPersistentBoostersTest, FaultsNameTheFileAndTheField) {
    struct Case {
        std::string field;
        nlohmann::json value;
        std::string message;
    };
    // Spaces and '=' are barred from ids because the levels are saved as text such as "tip=2
    // offline_time=1", where those characters separate the pieces.
    const Case cases[] = {
        {"levelsInfo", nullptr, "items[0].levelsInfo': missing"},
        {"levelsInfo", nlohmann::json::array(), "items[0].levelsInfo': a booster needs at least one level"},
        {"levelsInfo", nlohmann::json::parse(R"([{"value": 5}])"), "items[0].levelsInfo[0].price': missing"},
        {"levelsInfo", nlohmann::json::parse(R"([{"price": {"_numeric": -1}, "value": 5}])"),
         "items[0].levelsInfo[0].price': a price cannot be negative"},
        {"targetType", "tips", "items[0].targetType': unknown name \"tips\""},
        {"boosterType", 3, "items[0].boosterType': number 3 is out of range"},
        {"id", "tip boost", "items[0].id': \"tip boost\" may not hold spaces or '='"},
        {"id", "a=b", "items[0].id'"},
        {"id", "", "items[0].id': expected a non-empty text"},
        {"unlockLevel", -1, "items[0].unlockLevel': a level cannot be negative"},
        {"cost", 3, "items[0].cost': no such field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " = " + c.value.dump());
        try {
            // The second argument is the name that messages put in front of the field.
            DPersistentBoosters::FromJson(TableWith(c.field, c.value), "Configs/B");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            const std::string what = e.what();
            // `message` begins with the field path and carries the closing quote itself, so the
            // text searched for reads "Configs/B: field 'items[0].cost': no such field".
            EXPECT_NE(what.find("Configs/B: field '" + c.message), std::string::npos) << what;
        }
    }
}

TEST(DPersistentBoostersTest, AnIdListedTwiceIsRefused) {
    // Sets the value the booster already has, which leaves it valid; the repeated id is the only
    // fault.
    nlohmann::json table = TableWith("unlockLevel", 0);
    table["items"].push_back(table["items"][0]);
    EXPECT_THROW(DPersistentBoosters::FromJson(table, "t"), engine::ResourceError);
}

TEST(DPersistentBoostersTest, TheShippedTableHasTheThreeBoostersWithEffects) {
    engine::ResourceStore store(engine::ResourceStore::DefaultRoot());
    const auto table = store.LoadAsset<DPersistentBoosters>(kPath);
    bool tip = false, time = false, multiplier = false;
    for (const PersistentBooster& b : table->items) {
        tip = tip || (b.targetType == EPersistentBoosterTargetType::tip && b.unlockLevel == 0);
        // Skipping other targets keeps the tip booster, whose type may also be amount, from
        // passing for the offline multiplier.
        if (b.targetType != EPersistentBoosterTargetType::offlineRevenue) continue;
        time = time || b.boosterType == EPersistentBoosterType::time;
        multiplier = multiplier || b.boosterType == EPersistentBoosterType::amount;
    }
    EXPECT_TRUE(tip) << "a tip booster that can be bought from the first restaurant";
    EXPECT_TRUE(time);
    EXPECT_TRUE(multiplier);
}

}  // namespace
}  // namespace game
