#include "game/ui/ActiveIdleHandler.h"

#include <gtest/gtest.h>

#include "../../engine/animation/TestSkeletons.h"
#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"

namespace {

// The test rig's "spin" (1 s) stands in for the idle and "wave" (0.5 s) for its variation.
class ActiveIdleHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& o = eng.CreateObject("Cook");
        skeleton = &o.AddComponent<engine::SkeletonAnimation>();
        skeleton->SetSkeletonData(engine::test::Rig());
        handler = &o.AddComponent<game::ActiveIdleHandler>();
        handler->setNames("spin", "wave");
        handler->setOffset(0.1f);
    }
    // One frame of one fixed step.
    void Step() { eng.Tick(0.02f); }
    template <class Predicate>
    int StepsUntil(Predicate done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    engine::Engine eng;
    engine::SkeletonAnimation* skeleton = nullptr;
    game::ActiveIdleHandler* handler = nullptr;
};

TEST_F(ActiveIdleHandlerTest, PlaysTheVariationAfterTheOffsetAndLoopsTheIdleAgainWhenItCompletes) {
    Step();
    EXPECT_EQ(skeleton->AnimationName(), "spin");
    EXPECT_TRUE(skeleton->state().GetCurrent(0)->loop());

    // 0.1 s of fixed steps of 0.02 s: not before the fifth step has counted down.
    const int steps = StepsUntil([&] { return skeleton->AnimationName() == "wave"; }, 20);
    ASSERT_GT(steps, 0) << "the variation never played";
    EXPECT_GE(steps, 5);
    EXPECT_FALSE(skeleton->state().GetCurrent(0)->loop());

    // The variation plays to its end (0.5 s), then the idle loops with a fresh offset.
    const int back = StepsUntil([&] { return skeleton->AnimationName() == "spin"; }, 60);
    ASSERT_GT(back, 0) << "the idle never came back";
    EXPECT_GE(back, 24);
    EXPECT_TRUE(skeleton->state().GetCurrent(0)->loop());
    EXPECT_GT(handler->timer(), 0.0f);

    // And again after another offset.
    EXPECT_GT(StepsUntil([&] { return skeleton->AnimationName() == "wave"; }, 20), 0);
}

TEST_F(ActiveIdleHandlerTest, AVariationReplacedBeforeItsEndIsLetGoAndTheCountStartsAfresh) {
    ASSERT_GT(StepsUntil([&] { return skeleton->AnimationName() == "wave"; }, 20), 0);
    skeleton->PlayLoop("spin");  // something else takes over the skeleton
    EXPECT_GT(handler->timer(), 0.0f);
    Step();
    EXPECT_EQ(skeleton->AnimationName(), "spin");
    EXPECT_GT(StepsUntil([&] { return skeleton->AnimationName() == "wave"; }, 20), 0);
}

}  // namespace
