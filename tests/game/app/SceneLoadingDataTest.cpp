/*
 * Checks the table that maps categories of scenes to the asset bundles they come from. FromJson
 * reads and validates the JSON in one go, and GetDictionary turns the result into a map from
 * category to scene to bundle address. A bad table is refused with a ResourceError, so a
 * dictionary is only ever built from a table that passed.
 */
#include "game/app/SceneLoadingData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/ResourceStore.h"

namespace {

using game::SceneLoadingData;

// The second argument is the asset's path. It comes back from assetPath() and stands in each error
// message, which the tests below rely on.
SceneLoadingData Read(const std::string& text) {
    return SceneLoadingData::FromJson(nlohmann::json::parse(text), "Configs/SceneLoadingData");
}

// Scene names need to be unique only within their category, so "Level 7" may stand in two with
// different bundles. An empty address is kept as an entry, and a category without loadableItems
// still gets an empty map.
TEST(SceneLoadingDataTest, GetDictionaryMapsCategoriesToScenesAndTheirBundles) {
    const SceneLoadingData data = Read(R"({ "_categories": [
        { "categoryName": "Restaurants", "loadableItems": [
            { "sceneName": "Level 7", "assetBundleURL": "https://cdn.example/AssetBundles/restaurants" },
            { "sceneName": "Level 8", "assetBundleURL": "" } ] },
        { "categoryName": "Events", "loadableItems": [
            { "sceneName": "Level 7", "assetBundleURL": "AssetBundles/events" } ] },
        { "categoryName": "Empty" } ] })");
    ASSERT_EQ(data.categories().size(), 3u);
    EXPECT_EQ(data.assetPath(), "Configs/SceneLoadingData");
    const SceneLoadingData::Dictionary dictionary = data.GetDictionary();
    ASSERT_EQ(dictionary.size(), 3u);
    EXPECT_EQ(dictionary.at("Restaurants").at("Level 7"), "https://cdn.example/AssetBundles/restaurants");
    EXPECT_EQ(dictionary.at("Restaurants").at("Level 8"), "");
    EXPECT_EQ(dictionary.at("Events").at("Level 7"), "AssetBundles/events") << "scene names repeat across categories";
    EXPECT_TRUE(dictionary.at("Empty").empty());
    EXPECT_TRUE(Read("{}").GetDictionary().empty());
}

// Each table breaks one rule, and the message must lead to the exact place: the file, the path of
// the field with indexes from zero, and the problem. A category listed twice is reported at its
// second entry, so the index there is 1. Unknown fields are refused too, which catches a misspelt
// name such as "categories".
TEST(SceneLoadingDataTest, BadTablesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {R"({ "_categories": [ { "categoryName": "A" }, { "categoryName": "A" } ] })", "_categories[1].categoryName",
         "listed twice"},
        {R"({ "_categories": [ { "categoryName": "A", "loadableItems": [ { "sceneName": "L", "assetBundleURL": "" },
            { "sceneName": "L", "assetBundleURL": "" } ] } ] })",
         "_categories[0].loadableItems[1].sceneName", "listed twice in this category"},
        {R"({ "_categories": [ { "categoryName": "A/B" } ] })", "_categories[0].categoryName", "without \"/\""},
        {R"({ "_categories": [ { "categoryName": "" } ] })", "_categories[0].categoryName", "without \"/\""},
        {R"({ "_categories": [ { "loadableItems": [] } ] })", "_categories[0].categoryName", "missing"},
        {R"({ "_categories": [ { "categoryName": "A", "loadableItems": [ { "sceneName": "x/y" } ] } ] })",
         "_categories[0].loadableItems[0].sceneName", "without \"/\""},
        {R"({ "_categories": [ { "categoryName": "A", "loadableItems": [ { "sceneName": "L",
            "assetBundleURL": "bundles/restaurants" } ] } ] })",
         "_categories[0].loadableItems[0].assetBundleURL", "AssetBundles/"},
        {R"({ "_categories": [ { "categoryName": "A", "loadableItems": [ { "sceneName": "L", "url": "" } ] } ] })",
         "_categories[0].loadableItems[0].url", "no such field"},
        {R"({ "categories": [] })", "categories", "no such field"},
        {R"({ "_categories": {} })", "_categories", "expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Read(c.json);
            // Reached only if Read did not throw. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Configs/SceneLoadingData"), std::string::npos) << message;
            // The quotes are part of the search, so '_categories' does not match a message about a
            // longer path such as '_categories[0].categoryName'.
            EXPECT_NE(message.find("'" + std::string(c.field) + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
