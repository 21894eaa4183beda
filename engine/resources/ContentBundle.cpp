/*
 * Opens a bundle folder, checks its manifest and then serves scenes and data files from it. The
 * constructor does the checking: it validates the scene list, then compares the packed files with
 * their recorded size and checksum, so an object that exists has passed both. Later reads go
 * through Files(), which throws once Unload has dropped the store. Scene lookups by name go
 * through PathOf, and errors are raised by Fail, which puts the bundle's address in front.
 */
#include "engine/resources/ContentBundle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
constexpr std::string_view kJson = ".json";

// Compares nothing, so the caller must know that the path ends in ".json": "scenes/Level 1.json"
// has 19 characters and keeps the first 14. The constructor makes sure of this for the paths in
// _scenePaths.
std::string WithoutJsonExtension(std::string_view path) {
    return std::string(path.substr(0, path.size() - kJson.size()));
}
}  // namespace

ContentBundle::ContentBundle(std::string address, unsigned version, const std::filesystem::path& folder)
    : _address(std::move(address)), _version(version), _files(std::in_place, folder) {
    // Taken from the store, which has made the path absolute, and copied so that folder() still
    // answers after Unload.
    _folder = _files->Root();
    const std::string manifest = std::string(kManifestName) + std::string(kJson);
    const nlohmann::json* doc = nullptr;
    try {
        // The document stays in the store's cache, so the pointer remains valid beyond this try
        // block.
        doc = &_files->LoadJson(kManifestName);
    } catch (const ResourceError& e) {
        Fail(e.what());
    }
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())
        Fail(manifest + ": expected an object with a \"scenes\" list");
    const nlohmann::json& scenes = (*doc)["scenes"];
    if (scenes.empty()) Fail(manifest + ": \"scenes\" lists no scene");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string where = manifest + ": scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string()) Fail(where + ": expected the path of a scene file");
        const std::string path = scenes[i].get<std::string>();
        // The length test refuses a bare ".json", which would leave an empty resource path once
        // the extension is cut off.
        if (path.size() <= kJson.size() || !path.ends_with(kJson))
            Fail(where + ": \"" + path + "\" is not a .json file");
        try {
            if (!_files->Exists(WithoutJsonExtension(path))) Fail(where + ": \"" + path + "\" is not in the bundle");
        } catch (const ResourceError& e) {
            Fail(where + ": " + e.what());
        }
        const std::string name = SceneNameOf(path);
        // Scenes are looked up by bare name, so "a/Level 1.json" and "b/Level 1.json" would clash
        // although their paths differ.
        if (HasScene(name)) Fail(where + ": a second scene named \"" + name + "\"");
        _scenePaths.push_back(path);
    }
    ReadPackedFiles(*doc);
}

// Handles the optional parts of the manifest. One without "files" is accepted with no size or
// checksum test, while a list that is present must be right in every entry.
void ContentBundle::ReadPackedFiles(const nlohmann::json& doc) {
    const std::string manifest = std::string(kManifestName) + std::string(kJson);
    if (const auto version = doc.find("version"); version != doc.end()) {
        // Compared as 64 bits before narrowing: 4294967296 would otherwise wrap to 0. A negative
        // number is not stored as unsigned and fails the first test.
        if (!version->is_number_unsigned() || version->get<std::uint64_t>() > 0xFFFFFFFFu)
            Fail(manifest + ": version: expected a whole number from 0");
        _packedVersion = version->get<unsigned>();
    }
    const auto files = doc.find("files");
    if (files == doc.end()) return;
    if (!files->is_array()) Fail(manifest + ": \"files\": expected a list");
    for (std::size_t i = 0; i < files->size(); ++i) {
        const std::string where = manifest + ": files[" + std::to_string(i) + "]";
        const nlohmann::json& entry = (*files)[i];
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() || !entry.contains("size") ||
            !entry["size"].is_number_unsigned() || !entry.contains("fnv1a64") || !entry["fnv1a64"].is_string())
            Fail(where + ": expected { \"path\", \"size\", \"fnv1a64\" }");
        const std::string path = entry["path"].get<std::string>();
        std::filesystem::path file;
        try {
            // These paths already carry their extension, so none is added; the store still refuses
            // one that leads out of the folder.
            file = _files->Resolve(path, "");
        } catch (const ResourceError& e) {
            Fail(where + ": " + e.what());
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) Fail(where + ": \"" + path + "\" is missing from the bundle");
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The size is compared first, so a truncated file is refused without being hashed.
        if (bytes.size() != entry["size"].get<std::uint64_t>() || Checksum(bytes) != entry["fnv1a64"].get<std::string>())
            Fail(where + ": \"" + path + "\" is damaged: its size or checksum is not the packed one");
    }
}

std::string ContentBundle::Checksum(std::string_view bytes) {
    // The FNV-1a starting value, which is also the result for an empty file. The multiplication
    // below is meant to wrap modulo 2^64, which unsigned arithmetic guarantees.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, a byte of 0x80 or above would be sign-extended where char is signed,
        // flipping the upper 56 bits too and giving another checksum on such platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    // Checksums are compared as text, so the leading zeros and lower-case digits matter. Sixteen
    // digits and the terminator fill the buffer exactly.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string ContentBundle::SceneNameOf(std::string_view scenePath) {
    return std::filesystem::path(scenePath).stem().string();
}

bool ContentBundle::HasScene(std::string_view sceneName) const {
    return std::any_of(_scenePaths.begin(), _scenePaths.end(),
                       [&](const std::string& p) { return SceneNameOf(p) == sceneName; });
}

// At most one path can match, since the constructor refuses duplicate names. The reference points
// into _scenePaths, which is not changed after construction.
const std::string& ContentBundle::PathOf(std::string_view sceneName) const {
    for (const std::string& p : _scenePaths)
        if (SceneNameOf(p) == sceneName) return p;
    Fail("holds no scene \"" + std::string(sceneName) + "\"");
}

std::filesystem::path ContentBundle::SceneFile(std::string_view sceneName) const {
    return Files().Resolve(WithoutJsonExtension(PathOf(sceneName)), kJson);
}

std::string ContentBundle::ReadScene(std::string_view sceneName) const {
    const std::string& path = PathOf(sceneName);
    // Reads from disk at each call, unlike LoadJson, so a file deleted since the bundle was opened
    // shows up here as an empty optional.
    std::optional<std::string> text = Files().ReadText(WithoutJsonExtension(path), kJson);
    if (!text) Fail("scene file \"" + path + "\" has gone");
    return *text;
}

const nlohmann::json& ContentBundle::LoadJson(std::string_view path) {
    try {
        return Files().LoadJson(path);
    } catch (const ResourceError& e) {
        Fail(e.what());
    }
}

void ContentBundle::LoadAsset(std::string_view name, AssetType type) {
    if (type == AssetType::Json) {
        LoadJson(name);
        return;
    }
    const std::string& path = PathOf(name);
    // Parsing goes through the store's cache, so loading the same scene again does not read the
    // file a second time.
    const nlohmann::json& scene = LoadJson(WithoutJsonExtension(path));
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        Fail("scene file \"" + path + "\" is not a scene: expected an object with an \"objects\" list");
}

// Destroys the JSON cache as well, so references handed out by LoadJson end here. Names and paths
// are held apart from the store, and HasScene keeps working.
void ContentBundle::Unload() { _files.reset(); }

const ResourceStore& ContentBundle::Files() const {
    if (!_files) Fail("has been unloaded");
    return *_files;
}

ResourceStore& ContentBundle::Files() {
    if (!_files) Fail("has been unloaded");
    return *_files;
}

// BundleService::Load recognises this "content bundle" prefix and then does not add its own; keep
// the two in step.
void ContentBundle::Fail(std::string_view what) const {
    throw ResourceError("content bundle \"" + _address + "\": " + std::string(what));
}

}  // namespace engine
