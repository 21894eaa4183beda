// Packs the restaurants that ship as content bundles: every scene the scene address table
// (Configs/SceneLoadingData) lists with a bundle URL is copied from the assets' scenes folder
// into its bundle under the assets' bundles folder, at the platform's address the loading
// screen asks for, with the listed version and its files' checksums.
//
//   bistro_bundle [assets folder]      (default: the game's assets folder)
//
// The build runs it, so the game and the tests find the bundles; it prints one line per bundle.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/resources/BundleService.h"
#include "engine/resources/ContentBundleWriter.h"
#include "engine/resources/ResourceStore.h"
#include "game/app/Loading.h"
#include "game/app/SceneLoadingData.h"

namespace {

constexpr const char* kTable = "Configs/SceneLoadingData";

int Pack(const std::filesystem::path& assets) {
    engine::ResourceStore resources(assets);
    const auto table = resources.LoadAsset<game::SceneLoadingData>(kTable);
    const std::filesystem::path root = engine::BundleService::RootFor(resources);
    int packed = 0;
    for (const game::SceneLoadingData::Category& category : table->categories())
        for (const game::SceneLoadingData::LoadableItem& item : category.loadableItems) {
            if (item.assetBundleURL.find_first_not_of(" \t\r\n") == std::string::npos) continue;
            const std::string address = game::Loading::PlatformBundleURL(item.assetBundleURL);
            const std::filesystem::path source = resources.Resolve("scenes/" + item.sceneName, ".json");
            engine::ContentBundleWriter::Write(root / address, item.version,
                                               {{"scenes/" + item.sceneName + ".json", source}});
            std::cout << "bundle " << address << " (version " << item.version << "): " << item.sceneName << "\n";
            ++packed;
        }
    return packed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: bistro_bundle [assets folder]\n";
        return 2;
    }
    try {
        Pack(argc == 2 ? std::filesystem::path(argv[1]) : engine::ResourceStore::DefaultRoot());
    } catch (const std::exception& e) {
        std::cerr << "bistro_bundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
