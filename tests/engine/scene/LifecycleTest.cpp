/*
 * Checks the order in which components get their hooks through loading, activation, disabling,
 * destruction and scene changes. Recorder components append "object.hook" entries to a log shared
 * through a static pointer, and the tests compare that log after a load, a Tick or a direct call.
 * Clearing the log first limits a comparison to the step under test. The last test uses a
 * component that moves or destroys its own object from Awake instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "SceneTestComponents.h"

namespace {

using scene_test::Recorder;

// Points the static log of Recorder at this fixture's vector for one test. TearDown resets the
// pointer before the members are destroyed, so hooks that run while eng is torn down find no log
// to write to.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::log = &log; }
    void TearDown() override { Recorder::log = nullptr; }
    // A missing entry gives log.size(), which compares as later than every entry that was logged.
    std::size_t IndexOf(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    std::vector<std::string> log;
    engine::Engine eng;
};

// C is switched off in the file, so it must stay out of the log until a test activates it.
const char* kTwoObjects = R"({ "scene": "T", "objects": [
    { "id": 1, "name": "A", "children": [2, 3], "components": [ { "type": "Recorder" } ] },
    { "id": 2, "name": "B", "components": [ { "type": "Recorder" } ] },
    { "id": 3, "name": "C", "active": false, "components": [ { "type": "Recorder" } ] } ] })";

TEST_F(LifecycleTest, LoadedSceneAwakensEveryActiveObjectBeforeAnyStart) {
    eng.LoadSceneFromJson("T", kTwoObjects, "T.json");
    // Awake and OnEnable come as a pair for each object, parent before child, and both run inside
    // the load, before any Tick.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    log.clear();
    eng.Tick(0.02f);
    // All Starts come first, then each hook goes through every object before the next hook begins.
    // A frame of 0.02 holds exactly one fixed step.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                             "B.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
    eng.LoadSceneFromJson("T", kTwoObjects, "T.json");
    eng.Tick(0.02f);
    log.clear();
    engine::GameObject* c = eng.activeScene().Find("A/C");
    ASSERT_NE(c, nullptr);
    c->SetActive(true);
    // Both hooks run inside SetActive itself; Start waits for the next Tick.
    EXPECT_EQ(log, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    eng.Tick(0.02f);
    EXPECT_LT(IndexOf("C.Start"), IndexOf("C.FixedUpdate"));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsTheirUpdates) {
    eng.LoadSceneFromJson("T", kTwoObjects, "T.json");
    eng.Tick(0.02f);
    log.clear();
    eng.activeScene().Find("A")->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable", "B.OnDisable"}));
    log.clear();
    eng.Tick(0.02f);
    EXPECT_TRUE(log.empty());
    // B keeps its own flag and is inactive only through A, so the two queries differ.
    EXPECT_FALSE(eng.activeScene().Find("A/B")->activeInHierarchy());
    EXPECT_TRUE(eng.activeScene().Find("A/B")->activeSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& obj = eng.CreateObject("D");
    auto& rec = obj.AddComponent<Recorder>();
    struct Killer : engine::Component {
        engine::GameObject* victim = nullptr;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            engine().Destroy(*victim);
            // Read straight after Destroy in the same Update: the victim must still be whole,
            // because it is freed only when the frame ends.
            sawAliveAfterDestroy = victim->GetComponent<Recorder>() != nullptr;
            // The pointer would dangle from the end of this frame on, so a later Update must not
            // find it set.
            victim = nullptr;
        }
    };
    auto& killer = eng.CreateObject("K").AddComponent<Killer>();
    killer.victim = &obj;
    (void)rec;
    eng.Tick(0.02f);
    EXPECT_TRUE(killer.sawAliveAfterDestroy);
    EXPECT_EQ(log.back(), "D.OnDestroy");
    EXPECT_EQ(eng.activeScene().Find("D"), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsAndStartsWhenEnabled) {
    auto& obj = eng.CreateObject("E");
    auto& rec = obj.AddComponent<Recorder>();
    rec.setEnabled(false);
    log.clear();
    eng.Tick(0.02f);
    EXPECT_TRUE(log.empty());
    rec.setEnabled(true);
    eng.Tick(0.02f);
    // There is no Awake here: it ran when the component was added, before the log was cleared.
    // Only OnEnable and Start were still owed.
    EXPECT_EQ(log, (std::vector<std::string>{"E.OnEnable", "E.Start", "E.FixedUpdate", "E.Update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeWithBoundedCatchUp) {
    auto& rec = eng.CreateObject("F").AddComponent<Recorder>();
    (void)rec;
    eng.Tick(0.05f);  // two fixed steps of 0.02, 0.01 carried over
    EXPECT_EQ(eng.time().fixedStepCount(), 2u);
    eng.Tick(0.01f);
    // The 0.01 carried over and the new 0.01 make up one more step of 0.02.
    EXPECT_EQ(eng.time().fixedStepCount(), 3u);
    eng.Tick(10.0f);  // a long stall catches up at most the maximum frame time
    // Without a limit, 10 seconds would need 500 steps of 0.02; at most 17 are accepted here.
    EXPECT_LE(eng.time().fixedStepCount(), 3u + 17u);
}

TEST_F(LifecycleTest, SurvivingObjectsOutliveSceneLoadsOthersAreDestroyed) {
    eng.LoadSceneFromJson("T", kTwoObjects, "T.json");
    auto& keeper = eng.CreateObject("Keeper");
    keeper.AddComponent<Recorder>();
    eng.DontDestroyOnLoad(keeper);
    log.clear();
    std::string loaded;
    eng.sceneLoaded += engine::Delegate<const std::string&>::FromCallable([&](const std::string& n) { loaded = n; });
    eng.LoadSceneFromJson("U", R"({ "objects": [ { "id": 1, "name": "Z" } ] })", "U.json");
    EXPECT_EQ(loaded, "U");
    EXPECT_NE(std::find(log.begin(), log.end(), "A.OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Keeper.OnDestroy"), log.end());
    // U has no components of its own, so the Recorder found can only be the one on Keeper.
    EXPECT_NE(eng.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(eng.activeScene().name(), "U");
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenReplacesTheScene) {
    // Written to a temporary assets root so the load goes through the resource store.
    auto root = std::filesystem::temp_directory_path() / "bistro-async-load";
    std::filesystem::create_directories(root / "scenes");
    { std::ofstream(root / "scenes" / "Async.json") << kTwoObjects; }
    // The store with the temporary root is handed over when an engine is constructed, so this test
    // builds its own instead of using eng.
    engine::EngineServices services;
    services.resources = std::make_unique<engine::ResourceStore>(root);
    engine::Engine e2(std::move(services));
    auto op = e2.LoadSceneAsync("Async");
    std::vector<float> progress;
    while (!op->isDone()) {
        // Sampled before each Tick, so two or more samples mean that the load was spread over at
        // least two frames.
        progress.push_back(op->progress());
        e2.Tick(0.02f);
    }
    EXPECT_TRUE(op->error().empty());
    EXPECT_EQ(e2.activeScene().name(), "Async");
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    auto missing = e2.LoadSceneAsync("Nope");
    while (!missing->isDone()) e2.Tick(0.02f);
    // A load that fails still becomes done; it reports the missing scene by name and leaves Async
    // active.
    EXPECT_NE(missing->error().find("Nope"), std::string::npos);
    EXPECT_EQ(e2.activeScene().name(), "Async");
}

}  // namespace

namespace {

// Components that act on their own object from inside their hooks, as surviving objects and
// duplicates do while a scene comes up outside any frame.
class Survivor : public engine::Component {
public:
    // Static because the copies it counts are gone by the time the test reads it.
    static int destroyedCopies;

protected:
    void Awake() override {
        // On the first load the search finds one Survivor, which goes on to be kept. On the second
        // it finds two, the kept one and the new one, and the new one, still outside the
        // persistent scene, removes itself.
        if (engine().FindObjectsOfType<Survivor>().size() > 1 && gameObject().scene() != &engine().persistentScene()) {
            engine().Destroy(gameObject());
            ++destroyedCopies;
            // Without this return the object just marked for destruction would also be moved to
            // the kept scene.
            return;
        }
        engine().DontDestroyOnLoad(gameObject());
    }
};
int Survivor::destroyedCopies = 0;
REGISTER_COMPONENT(Survivor, engine::Component);

// In both loads Keeper leaves or is destroyed during its own Awake, while the scene is still
// waking its objects. Next comes right after it and must not be passed over.
TEST(LifecycleHooksTest, ObjectsLeavingOrDestroyedWhileTheSceneComesUpDoNotHideOthers) {
    Recorder::log = nullptr;
    engine::Engine eng;
    const char* scene = R"({ "objects": [
        { "id": 1, "name": "Keeper", "components": [ { "type": "Survivor" } ] },
        { "id": 2, "name": "Next", "components": [ { "type": "Recorder" } ] } ] })";
    eng.LoadSceneFromJson("A", scene, "a.json");
    ASSERT_NE(eng.activeScene().Find("Next"), nullptr);
    EXPECT_TRUE(eng.activeScene().Find("Next")->GetComponent<Recorder>()->awoken());
    // The second copy destroys itself from Awake, outside a frame: freed only afterwards.
    eng.LoadSceneFromJson("B", scene, "b.json");
    EXPECT_EQ(Survivor::destroyedCopies, 1);
    EXPECT_EQ(eng.FindObjectsOfType<Survivor>().size(), 1u);
    EXPECT_TRUE(eng.activeScene().Find("Next")->GetComponent<Recorder>()->awoken());
    // The first Keeper lives in the persistent scene and the second is already freed when the load
    // returns, so the active scene holds neither.
    EXPECT_EQ(eng.activeScene().Find("Keeper"), nullptr);
}

}  // namespace
