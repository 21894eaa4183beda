/*
 * Builds a bundle in a temporary sibling folder and moves it to its target once it has proved
 * readable. Each scene is read, checked and copied while its manifest entry is collected; the
 * manifest is written after the last of them. The result is then opened as a ContentBundle, which
 * compares every copy with its checksum and also refuses two scenes with the same file name. Only
 * after that is the old folder removed and the new one renamed, and a failure on the way clears
 * the temporary folder.
 */
#include "engine/resources/ContentBundleWriter.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "engine/resources/ContentBundle.h"
#include "engine/resources/ResourceStore.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void Fail(const fs::path& folder, const std::string& what) {
    throw ResourceError("content bundle " + folder.string() + ": " + what);
}

std::string ReadBytes(const fs::path& folder, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(folder, "cannot read " + file.string());
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) Fail(folder, "cannot read " + file.string());
    return bytes;
}

void WriteBytes(const fs::path& folder, const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes what is still buffered, so a full disk shows in the stream state tested
    // next.
    out.close();
    if (error || !out) Fail(folder, "cannot write " + file.string());
}

}  // namespace

void ContentBundleWriter::Write(const fs::path& folder, unsigned version, const std::vector<Scene>& scenes) {
    if (scenes.empty()) Fail(folder, "a bundle holds at least one scene");
    std::random_device random;
    // Placed beside the target because a rename cannot move a folder to another file system. The
    // random suffix keeps builds running at the same time out of each other's files.
    const fs::path building = folder.parent_path() / ("." + folder.filename().string() + ".building-" +
                                                      std::to_string(random()));
    nlohmann::json manifest = {{"version", version}, {"scenes", nlohmann::json::array()},
                               {"files", nlohmann::json::array()}};
    try {
        for (const Scene& scene : scenes) {
            const fs::path relative(scene.path);
            // The root test matters because joining an absolute path to the building folder would
            // discard that folder and write elsewhere.
            if (relative.extension() != ".json" || relative.has_root_path())
                Fail(folder, "\"" + scene.path + "\" is not a relative .json path");
            // Compares whole components, so "a/../b.json" is refused while "a..b.json" passes.
            for (const fs::path& part : relative)
                if (part == "..") Fail(folder, "\"" + scene.path + "\" leaves the bundle");
            const std::string bytes = ReadBytes(folder, scene.source);
            // Only scenes go in: a broken file is refused here rather than on the player's device.
            const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
            // With exceptions switched off, the parser reports broken JSON as a discarded value.
            if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
                Fail(folder, scene.source.string() + " is not a scene: expected an object with an \"objects\" list");
            WriteBytes(folder, building / relative, bytes);
            manifest["scenes"].push_back(scene.path);
            // Size and checksum come from the bytes just written, not from a second read, so a
            // source that changes meanwhile cannot make the manifest disagree with the copy.
            manifest["files"].push_back(
                {{"path", scene.path}, {"size", bytes.size()}, {"fnv1a64", ContentBundle::Checksum(bytes)}});
        }
        WriteBytes(folder, building / (std::string(ContentBundle::kManifestName) + ".json"), manifest.dump(2) + "\n");
        // What was written must read back as the bundle it is meant to be.
        const ContentBundle check(folder.filename().string(), version, building);
        std::error_code error;
        // A folder cannot be renamed onto one that still holds files, so the old bundle goes
        // first. The rename sets the error code anew, and its result alone decides what follows.
        fs::remove_all(folder, error);
        fs::rename(building, folder, error);
        if (error) {
            // Another build put the same bundle there in between: keep theirs when it reads whole.
            fs::remove_all(building);
            // The constructor is the whole test: if it throws, there is no usable bundle at the
            // target and the rename's error is reported.
            try {
                const ContentBundle theirs(folder.filename().string(), version, folder);
            } catch (const ResourceError&) {
                Fail(folder, "cannot move the new bundle into place: " + error.message());
            }
        }
    } catch (...) {
        // Cleaning up with an error code keeps a failed removal from replacing the exception that
        // is passed on.
        std::error_code ignored;
        fs::remove_all(building, ignored);
        throw;
    }
}

}  // namespace engine
