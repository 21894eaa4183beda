/*
 * Checks an effect player that shows its object, plays one animation through once and hides the
 * object when the animation completes. The first test builds the object in code and runs through a
 * table of animation names, and the second loads a scene whose object starts hidden. Time moves
 * only through Tick, so the moment of hiding is counted in frames of 0.02 s.
 */
#include "game/ui/PlayAndDisable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../engine/animation/TestSkeletons.h"
#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

TEST(PlayAndDisableTest, ShowsTheObjectPlaysOnceAndHidesItWhenTheAnimationCompletes) {
    struct Case {
        const char* name;
        std::string animationName;
        std::string current;  // what the skeleton shows before
        std::string played;
        // 25 frames are 0.5 s and 50 frames are 1 s, the lengths of the two animations.
        int framesShown;  // frames of 0.02 s until hidden; 0: hidden at once
    };
    const std::vector<Case> cases{
        {"named animation", "wave", "", "wave", 25},
        {"the current one when none is named", "", "spin", "spin", 50},
        {"an animation the skeleton lacks", "dance", "", "", 0},
    };
    for (const Case& c : cases) {
        // A new engine and log for each case keep objects and warnings of one case out of the
        // next.
        engine::Engine eng;
        engine::LogCapture log;
        engine::GameObject& o = eng.CreateObject("Effect");
        auto* skeleton = &o.AddComponent<engine::SkeletonAnimation>();
        skeleton->SetSkeletonData(engine::test::Rig());
        // The animation starts out looping. The player has to start it again without the loop, as
        // checked below, or it would have no end at which to hide the object.
        if (!c.current.empty()) skeleton->PlayLoop(c.current);
        auto* player = &o.AddComponent<game::PlayAndDisable>();
        player->setAnimationName(c.animationName);
        // Hidden first, so that an active object after the call proves that the call showed it.
        o.SetActive(false);

        player->PlayAnimationAndDisable();
        // With nothing to play there is no completion to wait for, so the object must be hidden
        // again by the call itself, with the missing name in the log.
        if (c.framesShown == 0) {
            EXPECT_FALSE(o.activeSelf()) << c.name;
            EXPECT_TRUE(log.Contains("dance")) << c.name;
            continue;
        }
        EXPECT_TRUE(o.activeSelf()) << c.name;
        EXPECT_EQ(skeleton->AnimationName(), c.played) << c.name;
        EXPECT_FALSE(skeleton->state().GetCurrent(0)->loop()) << c.name;
        // Leaves two frames of tolerance on either side: for 25 frames the object must still be
        // shown after 23 and be hidden after 23 + 4 = 27.
        for (int i = 0; i < c.framesShown - 2; ++i) eng.Tick(0.02f);
        EXPECT_TRUE(o.activeSelf()) << c.name << ": hidden before the end";
        for (int i = 0; i < 4; ++i) eng.Tick(0.02f);
        EXPECT_FALSE(o.activeSelf()) << c.name << ": still shown after the end";

        // It can be played again.
        player->PlayAnimationAndDisable();
        EXPECT_TRUE(o.activeSelf()) << c.name;
    }
}

// A scene's effect object usually starts hidden, so its skeleton has not been built when the
// first call comes: the call shows it, which builds it, and plays.
TEST(PlayAndDisableTest, PlaysAnEffectWhoseSceneObjectStartsHidden) {
    engine::Engine eng;
    eng.LoadSceneFromJson("Effects", R"({ "scene": "Effects", "objects": [
        { "id": 1, "name": "Sparkle", "active": false, "components": [
            { "type": "SkeletonAnimation", "fields": { "skeleton": "Effects/sparkle", "animationName": "sparkle" } },
            { "type": "PlayAndDisable", "fields": { "_animationName": "sparkle" } } ] } ] })",
                          "effects.json");
    engine::GameObject* o = eng.activeScene().Find("Sparkle");
    ASSERT_NE(o, nullptr);
    auto* player = o->GetComponent<game::PlayAndDisable>();
    ASSERT_NE(player, nullptr);

    player->PlayAnimationAndDisable();
    ASSERT_TRUE(o->activeSelf());
    EXPECT_EQ(o->GetComponent<engine::SkeletonAnimation>()->AnimationName(), "sparkle");
    // Stops as soon as the object is hidden; the limit of 50 frames, or 1 s, keeps the test from
    // hanging if that does not happen.
    for (int i = 0; i < 50 && o->activeSelf(); ++i) eng.Tick(0.02f);
    EXPECT_FALSE(o->activeSelf()) << "still shown after the effect";
}

}  // namespace
