#pragma once
// Packs files into a content bundle folder (see ContentBundle): copies them in, then writes the
// manifest with the bundle's version and each file's size and checksum. The bundle is built in
// a folder of its own beside the target and renamed into place, so a reader never finds half a
// bundle, and two builds writing the same bundle leave one whole copy.
//   ContentBundleWriter::Write(root / "ios/AssetBundles/level3", 1,
//                              {{"scenes/Level 3.json", assets / "scenes/Level 3.json"}});
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ContentBundleWriter {
public:
    struct Scene {
        std::string path;              // inside the bundle, e.g. "scenes/Level 3.json"
        std::filesystem::path source;  // the file to copy
    };

    // Throws ResourceError naming the file for a source that cannot be read, a path that is not
    // a relative .json path inside the bundle, or a folder that cannot be written.
    static void Write(const std::filesystem::path& folder, unsigned version, const std::vector<Scene>& scenes);
};

}  // namespace engine
