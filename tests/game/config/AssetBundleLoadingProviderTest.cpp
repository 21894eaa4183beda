/*
 * Checks a loader that fetches a content bundle on behalf of a runner component and reports the
 * outcome through a task. The fixture sets up a temporary bundle folder, a service that reads from
 * it, and an engine holding the runner; the tests start a load and then advance frames until the
 * task completes. A failed load completes with no bundle and a logged error instead of faulting
 * the task. Switching off the service's cache-ready flag holds a load open, so a test can step in
 * halfway.
 */
#include "game/config/AssetBundleLoadingProvider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::AssetBundleLoadingProvider;
using Bundle = std::shared_ptr<engine::ContentBundle>;
using AssetType = engine::ContentBundle::AssetType;

// An empty component is enough: it gives the loads an object to run on, which a test can
// deactivate.
class Runner : public engine::Component {};

class AssetBundleLoadingProviderTest : public ::testing::Test {
protected:
    // The order of these members matters. They are initialised from top to bottom, and the path,
    // the service and the runner each use a member above them. Destruction goes the other way, so
    // the folder outlives the service and the engine.
    engine::test::TempFolder temp;
    fs::path bundles = temp.Path() / "bundles";
    engine::BundleService service{bundles};
    engine::Engine eng;
    Runner& runner = eng.CreateObject("Loading").AddComponent<Runner>();

    // Writes the smallest bundle the tests need: a manifest that lists one scene, and that scene
    // with one object. The address is a path below the bundle folder.
    void WriteBundle(const std::string& address) {
        fs::create_directories(bundles / address);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a load can read it.
        std::ofstream(bundles / address / "bundle.json") << R"({ "scenes": ["Level 1.json"] })";
        std::ofstream(bundles / address / "Level 1.json") << R"({ "objects": [ { "id": 1, "name": "Counter" } ] })";
    }
    // Runs frames until the task completes or `seconds` have passed; returns the time taken.
    template <class T>
    double RunUntilDone(const engine::Task<T>& task, double seconds) {
        // The time limit keeps a task that hangs from blocking the test run, so callers still have
        // to check that the task completed.
        const double start = eng.time().unscaledTime();
        while (!task.IsCompleted() && eng.time().unscaledTime() - start < seconds) eng.Tick(0.05f);
        return eng.time().unscaledTime() - start;
    }
};

TEST_F(AssetBundleLoadingProviderTest, LoadsTheBundleAndHandsItOverOnce) {
    WriteBundle("AssetBundles/level1");
    AssetBundleLoadingProvider loader(runner, "AssetBundles/level1", 3, service);
    // With no load started yet the loader already counts as ended; the flag is false just while a
    // load is running.
    EXPECT_TRUE(loader.loadingEnded());
    auto task = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    RunUntilDone(task, 2.0);
    ASSERT_TRUE(task.IsCompleted());
    Bundle bundle = task.Result();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->address(), "AssetBundles/level1");
    // The version is the 3 handed to the loader's constructor.
    EXPECT_EQ(bundle->version(), 3u);
    EXPECT_TRUE(loader.loadingEnded());

    // A second load through the same loader gets a bundle of its own.
    auto again = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, true);
    RunUntilDone(again, 2.0);
    ASSERT_TRUE(again.Result());
    // The first bundle is still held here, and even so the second load must not return the same
    // object.
    EXPECT_NE(again.Result(), bundle);
}

TEST_F(AssetBundleLoadingProviderTest, FailedLoadsCompleteWithNoBundleAndAnError) {
    WriteBundle("AssetBundles/level1");
    struct Case {
        const char* address;
        const char* asset;
        bool loadAsset;
        const char* mustMention;
    };
    // The first three rows fail because of the address. In the last one the bundle exists, and the
    // load fails because loadAsset asks for a scene that it does not hold.
    const Case cases[] = {
        {"AssetBundles/level9", "Level 1", false, "no bundle at"},
        {"../AssetBundles/level1", "Level 1", false, "\"..\" is not allowed"},
        {"/etc", "Level 1", false, "absolute paths are not allowed"},
        {"AssetBundles/level1", "Level 7", true, "holds no scene \"Level 7\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A fresh capture for each row keeps an earlier message from satisfying a later check.
        engine::LogCapture log;
        AssetBundleLoadingProvider loader(runner, c.address, 0, service);
        auto task = loader.LoadAssetBundleTask(c.asset, AssetType::Scene, c.loadAsset);
        RunUntilDone(task, 2.0);
        ASSERT_TRUE(task.IsCompleted());
        // A caller waiting on the task gets an empty bundle, not an exception.
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_FALSE(task.Result());
        EXPECT_TRUE(log.Contains(std::string("The content bundle '") + c.address + "' could not be loaded"))
            << log.Text();
        EXPECT_TRUE(log.Contains(c.mustMention)) << log.Text();
    }
}

TEST_F(AssetBundleLoadingProviderTest, RequestStartsOnlyOnceTheCacheIsReadyAndThePollSeesIt) {
    // Without a ready cache the load stays waiting, which gives the test time to create the bundle
    // afterwards.
    service.setCacheReady(false);
    AssetBundleLoadingProvider loader(runner, "AssetBundles/late", 0, service);
    auto task = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    EXPECT_FALSE(loader.loadingEnded());
    for (int frame = 0; frame < 20; ++frame) eng.Tick(0.05f);  // 1 s of frames without a cache
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(loader.loadingEnded());

    // The bundle only exists from now on: a request made before this point would have failed.
    WriteBundle("AssetBundles/late");
    service.setCacheReady(true);
    eng.Tick(0.05f);
    // One frame with the cache ready is enough to end the load, so the loader's flag changes
    // before the task completes.
    EXPECT_TRUE(loader.loadingEnded());
    // The task sees the end at its next half-second poll (at 1.5 s), not before.
    EXPECT_FALSE(task.IsCompleted());
    RunUntilDone(task, 1.0);
    // Twenty frames make 1.0 s and the next one 1.05 s, so the poll after that falls at 1.5 s,
    // give or take one frame.
    EXPECT_NEAR(eng.time().unscaledTime(), 1.5, 0.051);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
}

TEST_F(AssetBundleLoadingProviderTest, InactiveRunnerEndsTheLoadAtOnceWithAnError) {
    WriteBundle("AssetBundles/level1");
    // The runner is inactive before the load starts, so the task has to be complete on return from
    // the call, without a single frame.
    runner.gameObject().SetActive(false);
    engine::LogCapture log;
    AssetBundleLoadingProvider loader(runner, "AssetBundles/level1", 0, service);
    auto task = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(log.Contains("'Loading' is not active and enabled")) << log.Text();
}

TEST_F(AssetBundleLoadingProviderTest, RunnerSwitchedOffMidwayEndsTheLoadWithNoBundle) {
    WriteBundle("AssetBundles/level1");
    service.setCacheReady(false);
    engine::LogCapture log;
    AssetBundleLoadingProvider loader(runner, "AssetBundles/level1", 0, service);
    auto task = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    // The load gets one frame to be under way, waiting for the cache, before its runner is
    // switched off.
    eng.Tick(0.05f);
    runner.gameObject().SetActive(false);
    // The cache becomes ready after the stop, so a missing cache cannot be the reason for the
    // empty result.
    service.setCacheReady(true);
    RunUntilDone(task, 2.0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(log.Contains("was stopped before it finished")) << log.Text();
}

TEST_F(AssetBundleLoadingProviderTest, TaskOutlivesTheLoader) {
    WriteBundle("AssetBundles/level1");
    service.setCacheReady(false);
    auto loader = std::make_unique<AssetBundleLoadingProvider>(runner, "AssetBundles/level1", 0, service);
    auto task = loader->LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    // The loader is destroyed while its load still waits for the cache. The load may therefore not
    // depend on the loader object; runner and service live on in the fixture.
    loader.reset();
    service.setCacheReady(true);
    RunUntilDone(task, 2.0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
}

TEST_F(AssetBundleLoadingProviderTest, SecondLoadWhileOneRunsIsRefused) {
    WriteBundle("AssetBundles/level1");
    // Keeping the cache unready holds the first load open, so the second call is sure to overlap
    // it.
    service.setCacheReady(false);
    engine::LogCapture log;
    AssetBundleLoadingProvider loader(runner, "AssetBundles/level1", 0, service);
    auto first = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    auto second = loader.LoadAssetBundleTask("Level 1", AssetType::Scene, false);
    // The refused call gets a task of its own that is already complete and has no bundle.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    EXPECT_TRUE(log.Contains("is already being loaded")) << log.Text();
    service.setCacheReady(true);
    // The refusal must not disturb the first load, which still delivers its bundle.
    RunUntilDone(first, 2.0);
    EXPECT_TRUE(first.Result());
}

}  // namespace
