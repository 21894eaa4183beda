/*
 * A scene file is packed into a bundle folder and loaded back through the bundle service, so
 * writer and reader are tested against each other. Packing records a version and enough about the
 * content for the loader to notice later damage. Tests then spoil the packed folder or the source
 * file and check that the loader names the reason, or that a failed packing leaves the previous
 * bundle usable.
 */
#include "engine/resources/ContentBundleWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/BundleService.h"
#include "engine/resources/ContentBundle.h"
#include "engine/resources/ResourceStore.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleService;
using engine::ContentBundleWriter;

constexpr const char* kScene = R"({ "scene": "Level 3", "objects": [ { "id": 1, "name": "Counter" } ] })";

class ContentBundleWriterTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    fs::path source = temp.Path() / "Level 3.json";
    fs::path bundles = temp.Path() / "bundles";
    fs::path folder = bundles / "ios/AssetBundles/seaside";

    void SetUp() override { std::ofstream(source) << kScene; }
    // The first entry of the pair is the path inside the bundle, the second the file it is taken
    // from; the source is read anew on each call.
    void Pack(unsigned version) { ContentBundleWriter::Write(folder, version, {{"scenes/Level 3.json", source}}); }
};

TEST_F(ContentBundleWriterTest, APackedBundleLoadsWithItsVersionAndScene) {
    Pack(2);
    // The service is a temporary that is gone after this statement, so the bundle must be able to
    // read its scenes without it.
    const engine::BundleLoad load = BundleService(bundles).Load("ios/AssetBundles/seaside", 2);
    ASSERT_TRUE(load.bundle) << load.error;
    EXPECT_EQ(load.bundle->packedVersion(), 2u);
    EXPECT_EQ(load.bundle->scenePaths(), std::vector<std::string>{"scenes/Level 3.json"});
    EXPECT_EQ(load.bundle->ReadScene("Level 3"), kScene);
    // Version 0 takes any bundle; packing again replaces the bundle whole.
    Pack(3);
    EXPECT_TRUE(BundleService(bundles).Load("ios/AssetBundles/seaside", 0).bundle);
    EXPECT_EQ(BundleService(bundles).Load("ios/AssetBundles/seaside", 0).bundle->packedVersion(), 3u);
    // The bundle's folder must be the sole entry beside its siblings after two packings, which
    // shows that anything built next to it was moved or removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path()))
        EXPECT_EQ(entry.path().filename(), "seaside") << "a building folder was left behind";
}

TEST_F(ContentBundleWriterTest, ADamagedStaleOrIncompleteBundleIsRefusedNamingWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        unsigned asked;
        const char* reason;
    };
    // Loaded damage falls into two kinds. A file cut to 20 bytes differs in length, while the one
    // changed in place keeps its length and can be noticed only by its content.
    const std::vector<Case> cases{
        {"a scene cut short", [](const fs::path& f) { fs::resize_file(f / "scenes/Level 3.json", 20); }, 1,
         "\"scenes/Level 3.json\" is damaged"},
        {"a scene changed in place",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the existing content; output mode alone
             // would empty the file.
             std::fstream file(f / "scenes/Level 3.json", std::ios::in | std::ios::out | std::ios::binary);
             // Byte 30 is the quote that closes "objects", so the write changes it for certain and
             // breaks the JSON too. The error must still speak of damage, not of a parse error.
             file.seekp(30);
             file.put('X');
         },
         1, "\"scenes/Level 3.json\" is damaged"},
        {"a scene missing", [](const fs::path& f) { fs::remove(f / "scenes/Level 3.json"); }, 1, "not in the bundle"},
        {"no manifest", [](const fs::path& f) { fs::remove(f / "bundle.json"); }, 1, "no bundle at"},
        {"an older version", [](const fs::path&) {}, 2, "holds version 1, version 2 is needed"},
    };
    for (const Case& c : cases) {
        // Packing again for each case replaces the folder whole and so undoes the damage of the
        // case before.
        Pack(1);
        c.spoil(folder);
        const engine::BundleLoad load = BundleService(bundles).Load("ios/AssetBundles/seaside", c.asked);
        EXPECT_FALSE(load.bundle) << c.name;
        EXPECT_NE(load.error.find(c.reason), std::string::npos) << c.name << ": " << load.error;
        EXPECT_NE(load.error.find("ios/AssetBundles/seaside"), std::string::npos) << c.name << ": " << load.error;
    }
}

TEST_F(ContentBundleWriterTest, RefusesToPackWhatIsNoSceneAndLeavesTheOldBundle) {
    Pack(1);
    std::ofstream(source, std::ios::trunc) << R"({ "scene": "Level 3", "objects": )";
    // The source now ends in the middle of its JSON. Packing must fail before the old bundle is
    // touched, and version 1 is loaded below to prove it.
    EXPECT_THROW(Pack(2), engine::ResourceError);
    const engine::BundleLoad load = BundleService(bundles).Load("ios/AssetBundles/seaside", 1);
    ASSERT_TRUE(load.bundle) << load.error;
    EXPECT_EQ(load.bundle->ReadScene("Level 3"), kScene);
    EXPECT_THROW(ContentBundleWriter::Write(folder, 1, {{"../Level 3.json", source}}), engine::ResourceError);
    EXPECT_THROW(ContentBundleWriter::Write(folder, 1, {{"scenes/Level 3.json", temp.Path() / "none.json"}}),
                 engine::ResourceError);
}

}  // namespace
