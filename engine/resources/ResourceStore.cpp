#include "engine/resources/ResourceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef BISTRO_ASSETS_DIR
#error "BISTRO_ASSETS_DIR must name the assets folder (set by the build)"
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string Quoted(std::string_view path) { return "resource \"" + std::string(path) + "\""; }

ResourceError Error(std::string_view path, std::string_view why) {
    return ResourceError(Quoted(path) + ": " + std::string(why));
}

bool IsInside(const fs::path& file, const fs::path& root) {
    const fs::path relative = file.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// Line and column (both from 1) of the character at a 1-based byte count, as the parser reports it.
std::pair<std::size_t, std::size_t> LineAndColumn(const std::string& text, std::size_t byte) {
    const std::size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, offset - lineStart + 1};
}

// The file's contents; nothing when there is no such file. Anything else that stops the read
// is an error: a resource that exists but cannot be read must not look like a missing one.
std::optional<std::string> ReadFile(std::string_view path, const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) throw Error(path, "cannot access " + file.string() + ": " + error.message());
    if (!fs::is_regular_file(status)) throw Error(path, file.string() + " is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(path, "cannot open " + file.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw Error(path, "cannot read " + file.string());
    return text;
}

}  // namespace

ResourceStore::ResourceStore(fs::path root) {
    std::error_code error;
    _root = fs::weakly_canonical(fs::absolute(root), error);
    if (error) throw ResourceError("assets folder " + root.string() + ": " + error.message());
    // "assets/" would otherwise keep an empty last component and never be a prefix of its files.
    if (!_root.has_filename()) _root = _root.parent_path();
}

fs::path ResourceStore::DefaultRoot() {
    if (const char* custom = std::getenv("BISTRO_ASSETS"); custom != nullptr && *custom != '\0') return custom;
    return BISTRO_ASSETS_DIR;
}

fs::path ResourceStore::Resolve(std::string_view path, std::string_view extension) const {
    if (path.empty()) throw Error(path, "empty resource path");
    std::string name(path);
    name += extension;
    // The operating system would cut the name at a NUL and open some other file.
    if (name.find('\0') != std::string::npos) throw Error(path, "path contains a NUL character");
    const fs::path relative(name);
    if (relative.has_root_path()) throw Error(path, "absolute paths are not allowed");
    for (const fs::path& part : relative)
        if (part == "..") throw Error(path, "\"..\" is not allowed in resource paths");

    std::error_code error;
    const fs::path file = fs::weakly_canonical(_root / relative, error);
    if (error) throw Error(path, "cannot resolve " + (_root / relative).string() + ": " + error.message());
    // Catches links inside the assets folder that point out of it.
    if (!IsInside(file, _root)) throw Error(path, "resolves outside the assets folder " + _root.string());
    return file;
}

bool ResourceStore::Exists(std::string_view path, std::string_view extension) const {
    std::error_code error;
    return fs::is_regular_file(Resolve(path, extension), error);
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path, std::string_view extension) const {
    return ReadFile(path, Resolve(path, extension));
}

const nlohmann::json& ResourceStore::LoadJson(std::string_view path) {
    const fs::path file = Resolve(path, ".json");
    std::string key = KeyOf(file);
    if (auto found = _json.find(key); found != _json.end()) return *found->second;

    const std::optional<std::string> text = ReadFile(path, file);
    if (!text) throw Error(path, "not found: " + file.string());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& error) {
        const auto [line, column] = LineAndColumn(*text, error.byte);
        // The parser's own text starts with its error id and position; keep only the reason.
        std::string reason = error.what();
        if (const std::size_t colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        throw Error(path, "invalid JSON in " + file.string() + " at line " + std::to_string(line) + ", column " +
                              std::to_string(column) + ": " + reason);
    } catch (const nlohmann::json::out_of_range& error) {
        // A number beyond a double, such as 1e400; the parser gives no position for it.
        std::string reason = error.what();
        if (const std::size_t colon = reason.find("] "); colon != std::string::npos) reason.erase(0, colon + 2);
        throw Error(path, "invalid JSON in " + file.string() + ": " + reason);
    }
    return *_json.emplace(std::move(key), std::make_shared<const nlohmann::json>(std::move(json))).first->second;
}

std::shared_ptr<const void> ResourceStore::LoadAssetOf(std::type_index type, std::string_view path,
                                                       const BuildAsset& build) {
    std::pair<std::type_index, std::string> key{type, KeyOf(Resolve(path, ".json"))};
    if (auto found = _assets.find(key); found != _assets.end()) return found->second;
    const nlohmann::json& json = LoadJson(path);
    std::shared_ptr<const void> asset;
    try {
        asset = build(json, std::string(path));
    } catch (const nlohmann::json::exception& error) {
        ThrowBuildError(path, error);
    }
    _assets.emplace(std::move(key), asset);
    return asset;
}

std::string ResourceStore::KeyOf(const fs::path& file) const { return file.lexically_relative(_root).generic_string(); }

void ResourceStore::ThrowBuildError(std::string_view path, const std::exception& error) {
    throw Error(path, error.what());
}

}  // namespace engine
