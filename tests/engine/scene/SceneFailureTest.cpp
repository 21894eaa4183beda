// Scenes whose components throw: while the scene is switched in, during a frame, and while the
// old scene comes down. The engine must report each failure once and stay whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

// Shared by the whole test program and not tied to an engine, so a test, or each case within its
// loop, clears it before building its engine.
std::vector<std::string> hooks;  // "<object>.<hook>" of every FaultyHook

// Records its hooks and throws from the one named in _throwIn; with _keep it keeps its object
// across loads in Awake, as the game's controllers do.
class FaultyHook : public engine::Component {
public:
    std::string _throwIn;
    bool _keep = false;
    // The names given here are the keys that FaultyComponent writes into the scene text, so the
    // two must change together.
    static void Fields(engine::FieldVisitor& v, FaultyHook& self) {
        v("_throwIn", self._throwIn);
        v("_keep", self._keep);
    }

protected:
    // Records before it throws, so the hook that fails is in the list too. The tests rely on this
    // when they look for Child.OnDestroy, which is itself the one that throws.
    void Hook(const std::string& name) {
        hooks.push_back(gameObject().name() + "." + name);
        if (_throwIn == name) throw std::runtime_error(gameObject().name() + " failed in " + name);
    }
    void Awake() override {
        // Comes before Hook, so the object has already been kept by the time Awake can throw.
        if (_keep) engine().DontDestroyOnLoad(gameObject());
        Hook("Awake");
    }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
};
// Lets scene texts create the component by the type name "FaultyHook".
REGISTER_COMPONENT(FaultyHook, engine::Component);

// Starts an asynchronous load from a frame, as the loading screen does.
class LoadStarter : public engine::Component {
public:
    std::string json;
    // Doubles as the mark that a load was started: while it is set, Update starts no other.
    // Resetting it allows the next one.
    std::shared_ptr<engine::AsyncOperation> load;

protected:
    void Update() override {
        if (!load && !json.empty()) load = engine().LoadSceneAsyncFromJson("Faulty Level", json, "Faulty Level.json");
    }
};

// The hook name is put into the JSON as it is, without escaping, so it must hold no quotes or
// backslashes.
std::string FaultyComponent(const std::string& throwIn, bool keep = false) {
    return R"({ "type": "FaultyHook", "fields": { "_throwIn": ")" + throwIn + R"(", "_keep": )" +
           (keep ? "true" : "false") + " } }";
}

// Kept across loads, a component before the faulty one, the faulty one, one after it.
std::string LevelFailingIn(const std::string& hook) {
    // The order of the objects matters: the tests expect Kept and Early to have come up before
    // Broken fails, and Late not to have been reached.
    return R"({ "objects": [
        { "id": 1, "name": "Kept", "components": [ )" +
           FaultyComponent("", true) + R"( ] },
        { "id": 2, "name": "Early", "components": [ )" +
           FaultyComponent("") + R"( ] },
        { "id": 3, "name": "Broken", "components": [ )" +
           FaultyComponent(hook) + R"( ] },
        { "id": 4, "name": "Late", "components": [ )" +
           FaultyComponent("") + R"( ] } ] })";
}

bool Has(const std::string& entry) { return std::find(hooks.begin(), hooks.end(), entry) != hooks.end(); }

// Searches on from one character after each hit, so overlapping hits count as well: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The load is started inside a frame, so its failure must end up in the operation's error and once
// in the log, and not leave Tick as an exception.
TEST(SceneFailureTest, AFailureWhileTheSceneGoesLiveIsReportedOnceAndBringsDownWhatCameUp) {
    struct Case {
        const char* hook;
        std::vector<const char*> torn;  // hooks the teardown must have run
    };
    // Early.OnDisable in the Awake case means Early was already enabled when Broken awoke.
    // Broken.OnDisable is asked for only in the second case, where its OnEnable had begun; a
    // component whose Awake failed was never enabled.
    const Case cases[] = {
        {"Awake", {"Kept.OnDisable", "Kept.OnDestroy", "Early.OnDisable", "Early.OnDestroy", "Broken.OnDestroy"}},
        {"OnEnable", {"Kept.OnDestroy", "Early.OnDisable", "Early.OnDestroy", "Broken.OnDisable", "Broken.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        hooks.clear();
        engine::Engine eng;
        eng.LoadSceneFromJson("Old", R"({ "objects": [ { "id": 1, "name": "Old" } ] })", "Old.json");
        engine::GameObject& keeper = eng.CreateObject("Keeper");
        LoadStarter& starter = keeper.AddComponent<LoadStarter>();
        // The keeper holds the starter and through it the load's result, so it must outlive the
        // scene "Old" that the load replaces.
        eng.DontDestroyOnLoad(keeper);
        starter.json = LevelFailingIn(c.hook);

        engine::LogCapture log;
        // The starter makes the operation in its own Update, so the pointer is still null before
        // the first frame and is tested before isDone. Five frames are the limit, so a load that
        // never finishes fails below instead of looping on.
        for (int frame = 0; frame < 5 && !(starter.load && starter.load->isDone()); ++frame) eng.Tick(0.02f);
        ASSERT_TRUE(starter.load && starter.load->isDone());
        const std::string reason = std::string("Broken failed in ") + c.hook;
        EXPECT_EQ(starter.load->error(), reason);
        EXPECT_EQ(Count(log.Text(), "Scene 'Faulty Level' could not be loaded: " + reason), 1u) << log.Text();

        // Nothing of the failed scene is left, not even what it kept across loads.
        EXPECT_EQ(eng.activeScene().name(), "");
        // The old scene is gone by now and is not brought back: what remains is an empty scene
        // without a name.
        EXPECT_TRUE(eng.activeScene().roots().empty());
        EXPECT_EQ(eng.persistentScene().Find("Kept"), nullptr);
        EXPECT_NE(eng.persistentScene().Find("Keeper"), nullptr);
        for (const char* entry : c.torn) EXPECT_TRUE(Has(entry)) << entry;
        // Late was never woken, so it must have no hooks at all, not even those of the teardown.
        EXPECT_FALSE(
            std::any_of(hooks.begin(), hooks.end(), [](const std::string& h) { return h.starts_with("Late."); }));

        // The engine runs on, and the next load comes up.
        const std::size_t recorded = hooks.size();
        // Any component that survived the teardown would add its Update to the list during these
        // frames.
        for (int frame = 0; frame < 3; ++frame) eng.Tick(0.02f);
        EXPECT_EQ(hooks.size(), recorded) << "a component of the failed scene still runs";
        starter.load.reset();
        // Must be set before the next tick: with the pointer reset, the starter's Update would
        // otherwise load the faulty level again.
        starter.json = R"({ "objects": [ { "id": 1, "name": "Fine", "components": [ { "type": "FaultyHook" } ] } ] })";
        for (int frame = 0; frame < 5 && !(starter.load && starter.load->isDone()); ++frame) eng.Tick(0.02f);
        ASSERT_TRUE(starter.load && starter.load->isDone());
        EXPECT_TRUE(starter.load->error().empty());
        EXPECT_NE(eng.activeScene().Find("Fine"), nullptr);
    }
}

// Unlike Awake and OnEnable, Start is not part of bringing the scene in. The load therefore counts
// as done without an error, the exception leaves Tick, and the new scene stays the active one.
TEST(SceneFailureTest, AStartThatThrowsAfterAnAsyncLoadIsAFrameErrorOfTheNewScene) {
    hooks.clear();
    engine::Engine eng;
    engine::GameObject& keeper = eng.CreateObject("Keeper");
    LoadStarter& starter = keeper.AddComponent<LoadStarter>();
    eng.DontDestroyOnLoad(keeper);
    starter.json = LevelFailingIn("Start");
    // Start comes in the frame after the load, which itself went well.
    EXPECT_THROW(
        {
            for (int frame = 0; frame < 5; ++frame) eng.Tick(0.02f);
        },
        engine::FrameError);
    ASSERT_TRUE(starter.load && starter.load->isDone());
    EXPECT_TRUE(starter.load->error().empty());
    EXPECT_EQ(eng.activeScene().name(), "Faulty Level");
    // Early starts before Broken. The exception ends the frame during the Start phase, so not even
    // Early gets as far as its Update.
    EXPECT_TRUE(Has("Early.Start"));
    EXPECT_FALSE(Has("Early.Update"));
}

// A direct load has no operation to carry the error, so the hook's own exception reaches the
// caller. The state left behind is the same as after a failed asynchronous load, including the
// removal of Kept from the persistent scene.
TEST(SceneFailureTest, ALoadOutsideAFrameThrowsAndLeavesAnEmptySceneWhenItFailsGoingLive) {
    hooks.clear();
    engine::Engine eng;
    EXPECT_THROW(eng.LoadSceneFromJson("Faulty Level", LevelFailingIn("Awake"), "Faulty Level.json"),
                 std::runtime_error);
    EXPECT_EQ(eng.activeScene().name(), "");
    EXPECT_TRUE(eng.activeScene().roots().empty());
    EXPECT_TRUE(eng.persistentScene().roots().empty());
    EXPECT_TRUE(Has("Early.OnDestroy"));
}

// Runs one engine for each phase of the frame. The FrameError must tell frame, scene, hook, object
// path and component type, and the engine must be usable again afterwards.
TEST(SceneFailureTest, AnExceptionInAFrameLeavesAsAFrameErrorSayingWhereAndTheEngineOutOfTheFrame) {
    for (const char* phase : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(phase);
        hooks.clear();
        engine::Engine eng;
        // Broken sits below Room so that the message has to give the path 'Room/Broken' and not
        // just the object's name.
        eng.LoadSceneFromJson("Phases",
                              R"({ "objects": [ { "id": 1, "name": "Room", "children": [2] },
            { "id": 2, "name": "Broken", "components": [ )" +
                                  FaultyComponent(phase) + R"( ] } ] })",
                              "Phases.json");
        try {
            eng.Tick(0.02f);  // the first frame runs every hook once
            // Unlike FAIL, this does not return, so the checks after the try block still run.
            ADD_FAILURE() << "no exception";
        } catch (const engine::FrameError& e) {
            const std::string message = e.what();
            // reason() is the bare text of the hook's exception, while what() wraps that text in
            // the place where it happened.
            EXPECT_EQ(e.reason(), std::string("Broken failed in ") + phase);
            for (const std::string& part : {std::string("Frame 1 ("), std::string("scene 'Phases'"),
                                            "in " + std::string(phase) + " of 'Room/Broken' (FaultyHook)", e.reason()})
                EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
        }
        // Out of the frame: an object destroyed now goes at once, as between frames.
        EXPECT_FALSE(eng.inFrame());
        // No tick comes between this and the next check, so a destruction put off to the end of a
        // frame would show here. Taking Room away must take its child Broken with it.
        eng.Destroy(*eng.activeScene().Find("Room"));
        EXPECT_EQ(eng.activeScene().Find("Room"), nullptr);
        EXPECT_TRUE(Has("Broken.OnDestroy"));
    }
}

// Two hooks throw while the old scene comes down: First in OnDisable and its child in OnDestroy.
// Neither may cut short the teardown of the others, and the load reports the failure instead of
// bringing up the new scene.
TEST(SceneFailureTest, TheOldSceneComesDownWholeWhenOneOfItsHooksThrowsAndTheLoadFails) {
    hooks.clear();
    engine::Engine eng;
    eng.LoadSceneFromJson("Old",
                          R"({ "objects": [
        { "id": 1, "name": "First", "children": [2], "components": [ )" +
                              FaultyComponent("OnDisable") + R"( ] },
        { "id": 2, "name": "Child", "components": [ )" +
                              FaultyComponent("OnDestroy") + R"( ] },
        { "id": 3, "name": "Second", "components": [ )" +
                              FaultyComponent("") + R"( ] } ] })",
                          "Old.json");
    eng.Tick(0.02f);
    EXPECT_THROW(eng.LoadSceneFromJson("New", R"({ "objects": [ { "id": 1, "name": "New" } ] })", "New.json"),
                 std::runtime_error);
    // First must still get OnDestroy after its OnDisable threw, and Second, which comes after both
    // failures, must get its full teardown.
    for (const char* entry :
         {"First.OnDestroy", "Child.OnDisable", "Child.OnDestroy", "Second.OnDisable", "Second.OnDestroy"})
        EXPECT_TRUE(Has(entry)) << entry;
    EXPECT_EQ(eng.activeScene().name(), "");
    // Emptied after the teardown was checked, so whatever the next tick records can only come from
    // a component left running.
    hooks.clear();
    eng.Tick(0.02f);
    EXPECT_TRUE(hooks.empty()) << "a component of the old scene still runs";
}

}  // namespace
