/*
 * Runs the SkeletonAnimation component inside a real engine that has a resource store and no
 * graphics. The fixture writes a rig file to a temporary folder, the store loads it, and the tests
 * tick the engine and look at the track, the pose, the skin and the completion count. Skeletons
 * arrive in two ways: set from code, mostly through Rigged, or read from the fields of a scene.
 * The errors of both ways are covered as well.
 */
#include "engine/animation/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/animation/TestSkeletons.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/TempFolder.h"

namespace {

using engine::Delegate;
using engine::SkeletonAnimation;
using engine::TrackEntry;

// Plays one animation once when it starts and switches its object off when it completes:
// game logic that depends on completion events alone.
class PlayOnceThenHide : public engine::Component {
public:
    std::string animation = "spin";
    int completions = 0;

protected:
    // Subscribes before it starts the animation, so that no completion can be missed. The object
    // needs a SkeletonAnimation with its skeleton already set, because state() throws without one.
    void Start() override {
        auto* skeleton = GetComponent<SkeletonAnimation>();
        skeleton->state().Complete += Delegate<TrackEntry&>(this, &PlayOnceThenHide::Done);
        skeleton->state().SetAnimation(0, animation, false);
    }

private:
    // Called from the event, so the object is switched off while its own skeleton is raising
    // Complete.
    void Done(TrackEntry&) {
        ++completions;
        gameObject().SetActive(false);
    }
};

class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() {
        std::filesystem::create_directories(folder.Path() / "Characters");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(folder.Path() / "Characters" / "rig.json") << engine::test::RigJson().dump(2);
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(folder.Path());
        eng = std::make_unique<engine::Engine>(std::move(services));
    }

    SkeletonAnimation& Rigged(const char* name = "Rigged") {
        auto& s = eng->CreateObject(name).AddComponent<SkeletonAnimation>();
        s.SetSkeleton("Characters/rig");
        return s;
    }
    // The delegate keeps a reference to `count`, which has to live as long as the state can raise
    // Complete. The return value is merely the count at the time of the call.
    static int Counter(SkeletonAnimation& s, int& count) {
        s.state().Complete += Delegate<TrackEntry&>::FromCallable([&count](TrackEntry&) { ++count; });
        return count;
    }

    // Declared before the engine and therefore destroyed after it, so the folder outlives the
    // store that reads from it.
    engine::test::TempFolder folder;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(SkeletonAnimationTest, FrameTimeDrivesTheAnimationTimesTheScale) {
    SkeletonAnimation& s = Rigged();
    s.setLoop(true);
    s.SetAnimationName("spin");
    int completes = 0;
    Counter(s, completes);
    // 16 steps of 0.125 make 2 seconds, which is two rounds of the one-second spin. At scale 2 the
    // same steps cover 4 seconds and add four, hence 6. Eighths are exact in binary, so no round
    // is lost to rounding.
    for (int i = 0; i < 16; ++i) eng->Tick(0.125f);
    EXPECT_EQ(completes, 2);
    s.setTimeScale(2.0f);
    for (int i = 0; i < 16; ++i) eng->Tick(0.125f);
    EXPECT_EQ(completes, 6);
    s.setEnabled(false);
    // At scale 2 these 5 seconds would bring ten more completions if the disabled skeleton
    // advanced.
    eng->Tick(5.0f);
    EXPECT_EQ(completes, 6) << "a disabled skeleton does not advance";
}

TEST_F(SkeletonAnimationTest, SettingTheCurrentNameKeepsItRunning) {
    SkeletonAnimation& s = Rigged();
    s.setLoop(true);
    s.SetAnimationName("spin");
    eng->Tick(0.25f);
    TrackEntry* entry = s.state().GetCurrent(0);
    s.SetAnimationName("spin");
    // The same entry at the same time proves the call changed nothing; a restart would have made a
    // new entry at 0.
    EXPECT_EQ(s.state().GetCurrent(0), entry);
    EXPECT_DOUBLE_EQ(entry->trackTime(), 0.25);

    s.setLoop(false);
    s.SetAnimationName("spin");
    EXPECT_NE(s.state().GetCurrent(0), entry) << "the same name with another loop setting starts afresh";
    EXPECT_FALSE(s.state().GetCurrent(0)->loop());

    s.PlayOnce("spin");
    EXPECT_DOUBLE_EQ(s.state().GetCurrent(0)->trackTime(), 0.0) << "PlayOnce always restarts";
    EXPECT_EQ(s.AnimationName(), "spin");
    s.SetAnimationName("");
    EXPECT_EQ(s.AnimationName(), "");
    EXPECT_EQ(s.state().GetCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, CompletionDrivenLogicRunsHeadless) {
    auto& object = eng->CreateObject("Effect");
    object.AddComponent<SkeletonAnimation>().SetSkeleton("Characters/rig");
    auto& logic = object.AddComponent<PlayOnceThenHide>();
    ASSERT_EQ(eng->graphics(), nullptr);
    // Seven steps stop at 0.875, short of the end of the one-second spin; two more pass it and
    // reach 1.125.
    eng->RunFor(0.875, 0.125f);
    EXPECT_TRUE(object.activeSelf());
    eng->RunFor(0.25, 0.125f);
    EXPECT_FALSE(object.activeSelf()) << "hidden when the once animation completed";
    EXPECT_EQ(logic.completions, 1);
}

TEST_F(SkeletonAnimationTest, SkinsListAndSwitching) {
    SkeletonAnimation& s = Rigged();
    ASSERT_EQ(s.skins().size(), 2u);
    EXPECT_EQ(s.skins()[0].name(), "default");
    // No skin has been chosen yet, which is not the same as having chosen the default one: skin()
    // is null, although the default skin's fist is drawn. Quad 1 belongs to the hand slot.
    EXPECT_EQ(s.skin(), nullptr);
    EXPECT_EQ(s.Quads()[1].sprite, "fist");

    // std::size_t selects the overload that takes an index, where text selects the one that takes
    // a name.
    ASSERT_TRUE(s.SetSkin(std::size_t{1}));
    EXPECT_EQ(s.skin()->name(), "red");
    EXPECT_EQ(s.Quads()[1].sprite, "red_fist");
    ASSERT_TRUE(s.SetSkin("default"));
    EXPECT_EQ(s.Quads()[1].sprite, "fist");

    // Has to exist before the two failing calls, to collect what they log. A refused skin leaves
    // the current one in place.
    engine::LogCapture log;
    EXPECT_FALSE(s.SetSkin(std::size_t{2}));
    EXPECT_FALSE(s.SetSkin("blue"));
    EXPECT_TRUE(log.Contains("no skin \"blue\"")) << log.Text();
    EXPECT_TRUE(log.Contains("no skin at index 2")) << log.Text();
    EXPECT_EQ(s.skin()->name(), "default");
}

TEST_F(SkeletonAnimationTest, PoseFollowsTheStateAndWorldQuadsTheObject) {
    SkeletonAnimation& s = Rigged();
    s.gameObject().transform().localPosition = {2, 3, -0.5f};
    s.gameObject().transform().localScale = {2, 2, 1};
    auto quads = s.WorldQuads();
    ASSERT_EQ(quads.size(), 2u);
    // Scale applies before position: the quad sits at (1, 2.5) in the skeleton, so x is 1 * 2 + 2
    // = 4 and y is 2.5 * 2 + 3 = 8. Depth is the object's z.
    EXPECT_NEAR(quads[1].position.x, 4.0f, 1e-4f);
    EXPECT_NEAR(quads[1].position.y, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(quads[1].z, -0.5f);

    s.PlayLoop("wave");
    eng->Tick(0.25f);
    EXPECT_EQ(s.Quads()[1].sprite, "open_hand") << "the pose is evaluated for the current time";
    EXPECT_NEAR(s.skeleton().FindBone("arm")->WorldPosition().y, 0.5f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, SceneFieldsStartTheSkeleton) {
    eng->LoadSceneFromJson("Level", R"({ "objects": [
        { "id": 1, "name": "Customer", "components": [ { "type": "SkeletonAnimation", "fields": {
            "skeleton": "Characters/rig", "initialSkinName": "red", "animationName": "spin", "loop": true, "timeScale": 0.5 } } ] },
        { "id": 2, "name": "Asleep", "active": false, "components": [ { "type": "SkeletonAnimation", "fields": {
            "skeleton": "Characters/rig", "animationName": "wave" } } ] } ] })",
                           "scenes/Level.json");
    auto* s = eng->activeScene().Find("Customer")->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(s->valid());
    EXPECT_EQ(s->AnimationName(), "spin");
    EXPECT_TRUE(s->state().GetCurrent(0)->loop());
    EXPECT_EQ(s->skin()->name(), "red");
    // Two ticks of 0.25 at scale 0.5 advance the track by 0.25.
    eng->Tick(0.25f);
    eng->Tick(0.25f);
    EXPECT_DOUBLE_EQ(s->state().GetCurrent(0)->trackTime(), 0.25) << "timeScale 0.5";

    auto* asleep = eng->activeScene().Find("Asleep")->GetComponent<SkeletonAnimation>();
    // The order matters: state() below builds the skeleton on demand, after which valid() is true
    // even though the object is still inactive.
    EXPECT_FALSE(asleep->valid()) << "not awoken while inactive";
    EXPECT_EQ(asleep->AnimationName(), "wave");
    EXPECT_FALSE(asleep->state().GetCurrent(0)->loop()) << "built on first use";
    EXPECT_TRUE(asleep->valid());

    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("SkeletonAnimation");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindMethod(*s, "PlayOnce"), nullptr);
    EXPECT_NE(type->FindMethod(*s, "SetSkin"), nullptr);
}

TEST_F(SkeletonAnimationTest, CopiesShowTheAnimationTheOriginalShows) {
    eng->LoadSceneFromJson("Level", R"({ "objects": [
        { "id": 1, "name": "Customer", "components": [ { "type": "SkeletonAnimation", "fields": {
            "skeleton": "Characters/rig", "animationName": "spin", "loop": true } } ] } ] })",
                           "scenes/Level.json");
    auto* original = eng->activeScene().Find("Customer")->GetComponent<SkeletonAnimation>();
    // Moves the original away from the "spin" of its scene field, so a copy that started from the
    // loaded field would be caught.
    original->SetAnimationName("wave");
    auto& copy = eng->Instantiate(original->gameObject());
    auto* s = copy.GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(s->valid());
    EXPECT_EQ(s->AnimationName(), "wave");
    EXPECT_NE(&s->state(), &original->state()) << "each copy has its own state";
    EXPECT_EQ(s->skeletonData(), original->skeletonData()) << "and shares the data";
}

// One faulty scene: `fields` is spliced into the component's JSON, `field` and `problem` are
// pieces the error message has to contain, and `what` labels the trace.
struct BadField {
    const char* what;
    const char* fields;
    const char* field;
    const char* problem;
};

TEST_F(SkeletonAnimationTest, BadSceneFieldsNameObjectAndField) {
    const BadField cases[] = {
        {"missing file", R"("skeleton": "Characters/ghost")", "field 'skeleton'", "Characters/ghost"},
        {"path outside the assets", R"("skeleton": "../secrets")", "field 'skeleton'", "../secrets"},
        {"unknown skin", R"("skeleton": "Characters/rig", "initialSkinName": "blue")", "field 'initialSkinName'",
         "no skin \"blue\""},
        {"unknown animation", R"("skeleton": "Characters/rig", "animationName": "dance")", "field 'animationName'",
         "no animation \"dance\""},
        {"loop as text", R"("skeleton": "Characters/rig", "loop": "yes")", "field 'loop'", "true or false"},
    };
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scene = std::string(R"({ "objects": [ { "id": 7, "name": "Chef", "components": [
            { "type": "SkeletonAnimation", "fields": { )") +
                                  c.fields + " } } ] } ] }";
        // Loading a scene reports even a missing skeleton file as a SerializationError with scene,
        // object and field, while SetSkeleton called from code throws ResourceError.
        try {
            eng->LoadSceneFromJson("Bad", scene, "scenes/Bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const engine::SerializationError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("scenes/Bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find("'Chef'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST_F(SkeletonAnimationTest, WithoutASkeletonCallsAreSafe) {
    auto& s = eng->CreateObject("Bare").AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(s.valid());
    s.SetAnimationName("idle");
    EXPECT_EQ(s.AnimationName(), "idle") << "kept for when a skeleton is set";
    EXPECT_TRUE(s.Quads().empty());
    EXPECT_TRUE(s.skins().empty());
    // A reference cannot stand for a missing state, so this call throws where Quads and skins
    // return empty results.
    EXPECT_THROW(s.state(), std::logic_error);
    eng->Tick(0.1f);
    EXPECT_THROW(s.SetSkeleton("Characters/ghost"), engine::ResourceError);
    EXPECT_FALSE(s.valid());
}

}  // namespace
