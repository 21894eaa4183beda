#pragma once
// A content bundle: a packaged set of scenes (and data files) kept apart from the game's own
// assets, in a folder with a manifest, bundle.json, that lists its scene files in order:
//   { "scenes": ["scenes/Level 1.json", "scenes/Level 2.json"] }
// A scene is named by its file name without folders and extension ("Level 1"). Every file of
// a bundle lies inside the bundle's folder; paths from the manifest or from callers never
// reach outside it.
//
// A packed bundle (ContentBundleWriter) also states its version and the size and checksum of
// each of its files, which are checked when it is read, so a damaged copy is refused:
//   { "version": 3, "scenes": [...], "files": [ { "path": "scenes/Level 1.json", "size": 812,
//     "fnv1a64": "9f1c0a7d3e5b2468" } ] }
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ResourceStore.h"

namespace engine {

class ContentBundle {
public:
    enum class AssetType { Scene, Json };
    static constexpr std::string_view kManifestName = "bundle";  // bundle.json

    // Reads the manifest in `folder`. Throws ResourceError naming the manifest and the entry
    // for a manifest that is missing, malformed, lists no scenes, names a scene twice, or
    // lists a file that is missing or outside the folder, or whose size or checksum differs.
    ContentBundle(std::string address, unsigned version, const std::filesystem::path& folder);

    const std::string& address() const { return _address; }
    unsigned version() const { return _version; }
    // The version the manifest states; nothing for a manifest without one.
    std::optional<unsigned> packedVersion() const { return _packedVersion; }
    // The checksum a manifest gives for a file's bytes: 64-bit FNV-1a, 16 hex digits.
    static std::string Checksum(std::string_view bytes);
    const std::filesystem::path& folder() const { return _folder; }
    // The scene files as the manifest lists them, relative to the folder.
    const std::vector<std::string>& scenePaths() const { return _scenePaths; }
    // "scenes/Level 1.json" -> "Level 1".
    static std::string SceneNameOf(std::string_view scenePath);
    bool HasScene(std::string_view sceneName) const;

    // The scene file's full path and text, for building the scene (Engine::LoadSceneFromJson).
    // Throw ResourceError for a scene the bundle does not hold or after Unload.
    std::filesystem::path SceneFile(std::string_view sceneName) const;
    std::string ReadScene(std::string_view sceneName) const;
    // A data file of the bundle by its path relative to the folder, without ".json".
    const nlohmann::json& LoadJson(std::string_view path);
    // Loads one asset to make sure it is present and readable: a scene by name (an object
    // with an "objects" list) or a data file by path. Throws ResourceError naming it.
    void LoadAsset(std::string_view name, AssetType type);

    // Lets go of the bundle's files; what was already built from them stays alive. Reads
    // after this throw.
    void Unload();
    bool loaded() const { return _files.has_value(); }

private:
    const ResourceStore& Files() const;
    ResourceStore& Files();
    const std::string& PathOf(std::string_view sceneName) const;
    [[noreturn]] void Fail(std::string_view what) const;
    void ReadPackedFiles(const nlohmann::json& manifest);

    std::string _address;
    unsigned _version;
    std::filesystem::path _folder;
    std::optional<ResourceStore> _files;  // confined to the folder
    std::vector<std::string> _scenePaths;
    std::optional<unsigned> _packedVersion;
};

}  // namespace engine
