#pragma once
// Configuration assets and other files packed with the game, loaded by a path relative to the
// assets folder: "MainConfig/Config" is <root>/MainConfig/Config.json. Every path is confined to
// the root, so names that come from data can never reach files outside it.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

// A resource that is missing, unreadable, malformed or addressed by a path outside the root.
// The message always names the resource path.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceStore {
public:
    explicit ResourceStore(std::filesystem::path root);

    // The assets folder of the source tree (BISTRO_ASSETS_DIR at build time), unless the
    // environment variable BISTRO_ASSETS names another one.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& Root() const { return _root; }

    // Parsed once and kept: later calls return the same object.
    const nlohmann::json& LoadJson(std::string_view path);

    // Whether a regular file exists for the path; throws only for a path outside the root.
    bool Exists(std::string_view path, std::string_view extension = ".json") const;

    // The file for a resource path with the extension appended. Throws ResourceError for empty or
    // absolute paths, ".." components and anything that resolves (through links too) outside the root.
    std::filesystem::path Resolve(std::string_view path, std::string_view extension) const;

    // A typed record built by T::FromJson(const nlohmann::json&, const std::string& path) from the
    // JSON resource, built once per (type, file). JSON access errors inside FromJson are reported as
    // a ResourceError naming the resource; a record that fails to build is not kept.
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view path);

    // The whole file as text, or nothing when it does not exist.
    std::optional<std::string> ReadText(std::string_view path, std::string_view extension) const;

private:
    // The cache key of a resolved file: its path relative to the root.
    std::string KeyOf(const std::filesystem::path& file) const;
    // The typed record of `type` for the path, built by `build` the first time (see LoadAsset).
    using BuildAsset = std::function<std::shared_ptr<const void>(const nlohmann::json&, const std::string&)>;
    std::shared_ptr<const void> LoadAssetOf(std::type_index type, std::string_view path, const BuildAsset& build);
    [[noreturn]] static void ThrowBuildError(std::string_view path, const std::exception& error);

    std::filesystem::path _root;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> _json;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _assets;
};

template <class T>
std::shared_ptr<const T> ResourceStore::LoadAsset(std::string_view path) {
    return std::static_pointer_cast<const T>(
        LoadAssetOf(std::type_index(typeid(T)), path, [](const nlohmann::json& json, const std::string& where) {
            return std::shared_ptr<const void>(std::make_shared<const T>(T::FromJson(json, where)));
        }));
}

}  // namespace engine
