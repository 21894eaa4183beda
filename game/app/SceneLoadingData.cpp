/*
 * Turns the JSON of a scene address table into a checked SceneLoadingData and answers lookups in
 * it. FromJson reads the categories through ReadCategory, which reads its scenes through ReadItem,
 * so each level checks its own fields. The lookups rely on the unique names these checks leave.
 * The FieldTraits part lets a scene field refer to a table by its resource path, which Read loads
 * through the visitor's resource store and Write puts back.
 */
#include "game/app/SceneLoadingData.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/resources/ResourceStore.h"
#include "engine/scene/FieldVisitorJson.h"
#include "game/config/ConfigReader.h"

namespace game {
namespace {

// True for empty text as well, since all_of holds over nothing. The unsigned char keeps isspace
// from getting a negative value, which is undefined.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

SceneLoadingData::LoadableItem ReadItem(const ConfigReader& reader) {
    reader.CheckKnownFields({"sceneName", "assetBundleURL", "version"});
    SceneLoadingData::LoadableItem item;
    reader.Require("sceneName", item.sceneName);
    reader.Read("assetBundleURL", item.assetBundleURL);
    // Read as a signed int first so that a negative number can be refused: cast straight to
    // unsigned, -1 would become a huge version.
    int version = 0;
    reader.Read("version", version);
    if (version < 0) reader.Fail(reader.PathOf("version"), "expected a whole number from 0");
    item.version = static_cast<unsigned>(version);
    if (item.sceneName.empty() || item.sceneName.find('/') != std::string::npos)
        reader.Fail(reader.PathOf("sceneName"), "expected a scene name without \"/\"");
    if (!IsBlank(item.assetBundleURL) &&
        item.assetBundleURL.find(SceneLoadingData::kBundleFolderMarker) == std::string::npos)
        reader.Fail(reader.PathOf("assetBundleURL"), "a bundle URL must hold \"AssetBundles/\"");
    return item;
}

SceneLoadingData::Category ReadCategory(const ConfigReader& reader) {
    reader.CheckKnownFields({"categoryName", "loadableItems"});
    SceneLoadingData::Category category;
    reader.Require("categoryName", category.categoryName);
    if (category.categoryName.empty() || category.categoryName.find('/') != std::string::npos)
        reader.Fail(reader.PathOf("categoryName"), "expected a category name without \"/\"");
    reader.ReadRecords<SceneLoadingData::LoadableItem>("loadableItems", category.loadableItems, &ReadItem);
    // Local to one category, so two categories may each list a scene of the same name. The error
    // points at the later of two equal listings.
    std::set<std::string, std::less<>> scenes;
    for (std::size_t i = 0; i < category.loadableItems.size(); ++i)
        if (!scenes.insert(category.loadableItems[i].sceneName).second)
            reader.Fail(reader.PathOf("loadableItems[" + std::to_string(i) + "].sceneName"),
                        "the scene \"" + category.loadableItems[i].sceneName + "\" is listed twice in this category");
    return category;
}

}  // namespace

SceneLoadingData SceneLoadingData::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader reader(json, path);
    reader.CheckKnownFields({"_categories"});
    SceneLoadingData data;
    data._assetPath = path;
    reader.ReadRecords<Category>("_categories", data._categories, &ReadCategory);
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < data._categories.size(); ++i)
        if (!names.insert(data._categories[i].categoryName).second)
            reader.Fail("_categories[" + std::to_string(i) + "].categoryName",
                        "the category \"" + data._categories[i].categoryName + "\" is listed twice");
    return data;
}

unsigned SceneLoadingData::VersionOf(std::string_view categoryName, std::string_view sceneName) const {
    // Names are compared exactly. A result of 0 may mean a scene that is not listed or one listed
    // with version 0.
    for (const Category& category : _categories)
        if (category.categoryName == categoryName)
            for (const LoadableItem& item : category.loadableItems)
                if (item.sceneName == sceneName) return item.version;
    return 0;
}

SceneLoadingData::Dictionary SceneLoadingData::GetDictionary() const {
    Dictionary dictionary;
    for (const Category& category : _categories) {
        // Indexing creates the inner map, so a category with no scenes still appears in the
        // result.
        auto& scenes = dictionary[category.categoryName];
        for (const LoadableItem& item : category.loadableItems) scenes.emplace(item.sceneName, item.assetBundleURL);
    }
    return dictionary;
}

}  // namespace game

namespace engine {

void FieldTraits<std::shared_ptr<const game::SceneLoadingData>>::Read(
    FieldVisitor& v, std::string_view name, const nlohmann::json& j,
    std::shared_ptr<const game::SceneLoadingData>& value) {
    if (j.is_null()) {
        value = nullptr;
        return;
    }
    // The type is tested first because get<std::string> throws its own JSON error on anything but
    // a string.
    if (!j.is_string() || j.get<std::string>().empty())
        v.Fail(name, "expected the resource path of a scene address table, e.g. \"Configs/SceneLoadingData\"");
    if (!v.resources()) v.Fail(name, "a scene address table cannot be loaded here");
    // A load error is raised again through the visitor, together with the name of the field that
    // holds the path.
    try {
        value = v.resources()->LoadAsset<game::SceneLoadingData>(j.get<std::string>());
    } catch (const ResourceError& error) {
        v.Fail(name, error.what());
    }
}

void FieldTraits<std::shared_ptr<const game::SceneLoadingData>>::Write(
    FieldVisitor&, const std::shared_ptr<const game::SceneLoadingData>& value, nlohmann::json& out) {
    if (value) out = value->assetPath();
    else out = nullptr;
}

}  // namespace engine
