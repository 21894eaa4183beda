#pragma once
// The scene address table of the loading screen: which scenes come from downloadable content
// bundles, grouped in categories. A scene address "Restaurants/Level 7" names the scene
// "Level 7" of the category "Restaurants"; its bundle is fetched from the item's URL.
//   { "_categories": [ { "categoryName": "Restaurants", "loadableItems": [
//       { "sceneName": "Level 7", "assetBundleURL": "AssetBundles/restaurants", "version": 2 } ] } ] }
// Category names are unique, and scene names unique within a category; neither may hold "/"
// (an address is split there). A URL may be empty or blank (the scene is then loaded from
// the game itself); any other URL holds "AssetBundles/", before which the platform's folder
// is inserted. The version (optional, 0 for any) is the one the bundle must state: a bundle left
// from an older build of the game is refused. Problems throw engine::ResourceError naming the
// file and the field.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldVisitor.h"

namespace game {

class SceneLoadingData {
public:
    struct LoadableItem {
        std::string sceneName;       // a scene inside the bundle
        std::string assetBundleURL;  // where the bundle is fetched from
        unsigned version = 0;        // the bundle's version; 0 takes any
    };
    struct Category {
        std::string categoryName;
        std::vector<LoadableItem> loadableItems;
    };
    // category name -> (scene name -> bundle URL)
    using Dictionary = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

    static constexpr std::string_view kBundleFolderMarker = "AssetBundles/";

    static SceneLoadingData FromJson(const nlohmann::json& json, const std::string& path);

    const std::vector<Category>& categories() const { return _categories; }
    Dictionary GetDictionary() const;
    // The version listed for a scene of a category; 0 when it is not listed.
    unsigned VersionOf(std::string_view categoryName, std::string_view sceneName) const;
    // The resource path the table was loaded from ("" when built in code).
    const std::string& assetPath() const { return _assetPath; }

private:
    std::string _assetPath;
    std::vector<Category> _categories;
};

}  // namespace game

// A scene field holding the table is written as the asset's resource path and loaded through
// the resource store when the scene is read; null for none.
template <>
struct engine::FieldTraits<std::shared_ptr<const game::SceneLoadingData>> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j,
                     std::shared_ptr<const game::SceneLoadingData>& value);
    static void Write(FieldVisitor& v, const std::shared_ptr<const game::SceneLoadingData>& value, nlohmann::json& out);
};
