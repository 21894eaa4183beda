/*
 * A small assets tree is written to a temporary folder and bundles are loaded from it by address,
 * relative to the bundles folder. Loading reads the manifest and reports trouble as a text in the
 * result, while reading from a loaded bundle throws a ResourceError. The error cases build broken
 * bundles beside the good one, and their targets exist where a path leads outside, so that a
 * refusal is due to the rule and not to a missing file.
 */
#include "engine/resources/BundleService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleService;
using engine::ContentBundle;

// Folders are created first because a stream does not create them. The stream is a temporary, so
// the file is closed and complete when the statement ends.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

constexpr const char* kScene = R"({ "scene": "Level 1", "objects": [ { "id": 1, "name": "Counter" } ] })";

// Each member is initialised from the one before it, so their order matters. The service is built
// before SetUp writes the files, and so has to cope with a root folder that is not there yet.
class BundleServiceTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    fs::path assets = temp.Path() / "assets";
    fs::path bundles = assets / "bundles";
    BundleService service{bundles};

    void SetUp() override {
        // One scene lies in a subfolder and one beside the manifest. The price file is not listed,
        // as the manifest names scenes only and other data is found by its path.
        Write(bundles / "ios/AssetBundles/level1/bundle.json",
              R"({ "scenes": ["scenes/Level 1.json", "Extra.json"] })");
        Write(bundles / "ios/AssetBundles/level1/scenes/Level 1.json", kScene);
        Write(bundles / "ios/AssetBundles/level1/Extra.json", kScene);
        Write(bundles / "ios/AssetBundles/level1/data/prices.json", R"({ "coffee": 3 })");
    }
};

TEST_F(BundleServiceTest, LoadsABundleWithItsScenesInManifestOrder) {
    engine::BundleLoad load = service.Load("ios/AssetBundles/level1", 4);
    ASSERT_TRUE(load.bundle) << load.error;
    ContentBundle& bundle = *load.bundle;
    EXPECT_EQ(bundle.address(), "ios/AssetBundles/level1");
    // The manifest states no version; the bundle reports the number that was asked for.
    EXPECT_EQ(bundle.version(), 4u);
    EXPECT_EQ(bundle.scenePaths(), (std::vector<std::string>{"scenes/Level 1.json", "Extra.json"}));
    // A scene's name is its file name without folder and extension, and it is this name that
    // lookups take.
    EXPECT_EQ(ContentBundle::SceneNameOf(bundle.scenePaths().front()), "Level 1");
    EXPECT_TRUE(bundle.HasScene("Extra"));
    EXPECT_FALSE(bundle.HasScene("Level 2"));
    EXPECT_EQ(bundle.SceneFile("Level 1").filename(), "Level 1.json");
    // Data is addressed by its path inside the bundle, without the .json extension.
    EXPECT_EQ(bundle.LoadJson("data/prices")["coffee"], 3);

    // A scene read from the bundle builds like any other.
    engine::Engine eng;
    eng.LoadSceneFromJson("Level 1", bundle.ReadScene("Level 1"), bundle.SceneFile("Level 1").string());
    EXPECT_NE(eng.activeScene().Find("Counter"), nullptr);
}

TEST_F(BundleServiceTest, LoadAssetChecksThatTheAssetIsThere) {
    auto bundle = service.Load("ios/AssetBundles/level1", 0).bundle;
    ASSERT_TRUE(bundle);
    EXPECT_NO_THROW(bundle->LoadAsset("Level 1", ContentBundle::AssetType::Scene));
    EXPECT_NO_THROW(bundle->LoadAsset("data/prices", ContentBundle::AssetType::Json));
    EXPECT_THROW(bundle->LoadAsset("Level 9", ContentBundle::AssetType::Scene), engine::ResourceError);
    EXPECT_THROW(bundle->LoadAsset("data/missing", ContentBundle::AssetType::Json), engine::ResourceError);
    EXPECT_THROW(bundle->LoadAsset("../../../outside", ContentBundle::AssetType::Json), engine::ResourceError);
    // A data file is not a scene.
    Write(bundles / "ios/AssetBundles/level1/bundle.json", R"({ "scenes": ["data/prices.json"] })");
    // The manifest is read again on this load, so the rewritten one takes effect. Loading succeeds
    // because the listed file exists and is JSON.
    auto odd = service.Load("ios/AssetBundles/level1", 0).bundle;
    ASSERT_TRUE(odd);
    // The content is examined when the asset is requested: valid JSON without the shape of a scene
    // is refused here.
    EXPECT_THROW(odd->LoadAsset("prices", ContentBundle::AssetType::Scene), engine::ResourceError);
}

TEST_F(BundleServiceTest, UnloadedBundleCannotBeReadAnyMore) {
    auto bundle = service.Load("ios/AssetBundles/level1", 0).bundle;
    ASSERT_TRUE(bundle);
    bundle->Unload();
    EXPECT_FALSE(bundle->loaded());
    EXPECT_EQ(bundle->scenePaths().size(), 2u);  // what it held is still known
    // The files are still on disk, so these errors come from the unloading alone.
    EXPECT_THROW(bundle->ReadScene("Level 1"), engine::ResourceError);
    EXPECT_THROW(bundle->LoadJson("data/prices"), engine::ResourceError);
}

TEST_F(BundleServiceTest, BadAddressesAndBrokenBundlesComeBackAsErrors) {
    Write(temp.Path() / "outside/bundle.json", R"({ "scenes": ["Level 1.json"] })");
    Write(temp.Path() / "outside/Level 1.json", kScene);
    // The folder behind the link holds a complete bundle, so nothing but its place outside the
    // root can make the load fail.
    fs::create_directory_symlink(temp.Path() / "outside", bundles / "link");
    // This is the file the "escape" manifest points to: from bundles/escape, two steps up lead to
    // the assets folder.
    Write(assets / "scenes/Level 0.json", kScene);

    // A valid Level 1 is placed next to each manifest, which leaves the manifest as the sole cause
    // of an error.
    auto bundle = [&](const std::string& name, const std::string& manifest) {
        Write(bundles / name / "bundle.json", manifest);
        Write(bundles / name / "Level 1.json", kScene);
    };
    bundle("badjson", R"({ "scenes": [ )");
    bundle("noscenes", R"({ "levels": [] })");
    bundle("emptyscenes", R"({ "scenes": [] })");
    bundle("notext", R"({ "scenes": [ 7 ] })");
    bundle("notjson", R"({ "scenes": [ "Level 1.txt" ] })");
    bundle("missing", R"({ "scenes": [ "Level 1.json", "Level 2.json" ] })");
    bundle("escape", R"({ "scenes": [ "../../scenes/Level 0.json" ] })");
    bundle("absolute", R"({ "scenes": [ "/etc/passwd.json" ] })");
    // Both files exist, but they share the name "Level 1" once folder and extension are removed,
    // so a lookup by name would be ambiguous.
    Write(bundles / "twice/bundle.json", R"({ "scenes": [ "a/Level 1.json", "b/Level 1.json" ] })");
    Write(bundles / "twice/a/Level 1.json", kScene);
    Write(bundles / "twice/b/Level 1.json", kScene);

    struct Case {
        const char* address;
        std::vector<const char*> mustMention;
    };
    // Index numbers in the expected texts count from 0. In "missing" the first scene is present,
    // so the error must point to scenes[1].
    const std::vector<Case> cases = {
        {"", {"empty address"}},
        {"nowhere", {"\"nowhere\"", "no bundle at"}},
        {"../scenes", {"\"../scenes\"", "\"..\" is not allowed"}},
        {"ios/../../scenes", {"\"..\" is not allowed"}},
        {"/tmp", {"absolute paths are not allowed"}},
        {"link", {"\"link\"", "outside"}},
        {"https://cdn.example.com/AssetBundles/level1", {"remote addresses are not supported"}},
        {"badjson", {"\"badjson\"", "bundle.json", "invalid JSON"}},
        {"noscenes", {"bundle.json", "\"scenes\" list"}},
        {"emptyscenes", {"bundle.json", "lists no scene"}},
        {"notext", {"scenes[0]", "expected the path of a scene file"}},
        {"notjson", {"scenes[0]", "not a .json file"}},
        {"missing", {"scenes[1]", "\"Level 2.json\" is not in the bundle"}},
        {"escape", {"scenes[0]", "\"..\" is not allowed"}},
        {"absolute", {"scenes[0]", "absolute paths are not allowed"}},
        {"twice", {"scenes[1]", "a second scene named \"Level 1\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Failures must arrive as a value: an exception thrown by the load would end the test
        // before the remaining cases run.
        engine::BundleLoad load = service.Load(c.address, 0);
        EXPECT_FALSE(load.bundle);
        for (const char* needle : c.mustMention) EXPECT_NE(load.error.find(needle), std::string::npos) << load.error;
    }
}

TEST_F(BundleServiceTest, RootOfAnAssetsFolderIsItsBundlesFolder) {
    engine::ResourceStore resources(assets);
    // The expected path is resolved too, since the temporary folder may itself be reached through
    // a link.
    EXPECT_EQ(BundleService::RootFor(resources), fs::weakly_canonical(bundles));
    EXPECT_TRUE(service.cacheReady());
    service.setCacheReady(false);
    EXPECT_FALSE(service.cacheReady());
}

}  // namespace
