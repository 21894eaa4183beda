/*
 * Checks BaseCharacter in small scenes by advancing the game in fixed steps and observing
 * position, animation, skin and depth. A test builds its points and edges, LoadWith adds the
 * character, subscribes to its end of walk and lets it start, and GoTo followed by Walk or
 * WalkUntilEnd drives the movement. The fixture's frame counter and list of ends tell on which
 * step a walk ended, where, and whether it ended more than once. The sorting tests load their
 * scenes directly, because the order of the objects in the scene is part of what they check.
 */
#include "game/core/orders/BaseCharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CharacterTestScene.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSortable.h"

namespace characters_test {
namespace {

using game::BaseCharacter;
using game::WayPoint;

// A character standing on its start point, with every end of walk counted.
class BaseCharacterTest : public CharacterFixture {
protected:
    // The scene is taken by value, so the character can be added to a copy. Points and edges have
    // to be in it already, since it is loaded here.
    void LoadWith(CharacterScene scene, const CharacterSetup& setup) {
        scene.Character(setup);
        Load(scene);
        character = &Get<BaseCharacter>(setup.name);
        character->OnPathEndReached += engine::Delegate<WayPoint*>::FromCallable([this](WayPoint* point) {
            ends.push_back(point);
            endFrames.push_back(frame);
        });
        // This step is taken before the counter is reset, so the start-up does not count towards
        // the length of a walk.
        Step();  // the character starts on its point
        frame = 0;
    }
    // Frames counted from the last reset of `frame`.
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step runs, so an end raised during the first step is recorded as
            // frame 1.
            ++frame;
            Step();
        }
    }
    // The limit is compared with the running frame counter, not with the steps taken by this call,
    // so several walks in one test share it. If no end comes, the loop stops at the limit and
    // returns it, which fails a step count instead of hanging the test.
    int WalkUntilEnd(int limit = 2000) {
        // Waits for one end more than there were on entry, so it also works for the second walk of
        // a test.
        const std::size_t before = ends.size();
        while (ends.size() == before && frame < limit) Walk(1);
        return frame;
    }
    engine::Vec3 position() const { return character->gameObject().position(); }
    std::string playing() const { return character->skeleton()->AnimationName(); }

    BaseCharacter* character = nullptr;
    std::vector<WayPoint*> ends;
    std::vector<int> endFrames;
    int frame = 0;
};

// ---- walking ----------------------------------------------------------------------------

struct WalkCase {
    // Becomes part of the generated test name, so it has to be unique and made of letters and
    // digits.
    std::string name;
    std::vector<std::tuple<std::string, float, float>> points;  // the chain, walked from the first
    float speed;
    bool toEnd;
    // Differs from the last point of the chain when the walk is to stop one point short.
    std::string arrivesAt;
    // One step consumes the start point, then each segment takes its moves plus one step to
    // consume the point reached, and one more step ends the walk.
    int expectedSteps;
};

class WalkingSteps : public BaseCharacterTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkingSteps, TakeTheExpectedFixedStepsAndEndOnce) {
    const WalkCase& c = GetParam();
    CharacterScene scene;
    for (const auto& [name, x, y] : c.points) scene.Point(name, x, y);
    // Links each point to the one before it, which leaves a single route from the first to the
    // last.
    for (std::size_t i = 1; i < c.points.size(); ++i)
        scene.Edge(std::get<0>(c.points[i - 1]), std::get<0>(c.points[i]));
    const auto& [startName, startX, startY] = c.points.front();
    LoadWith(scene, CharacterSetup("Walker").On(startName, startX, startY).Speed(c.speed));

    // The target is the last point in either mode; toEnd alone decides whether the character
    // reaches it or stops at the point before.
    character->GoTo(&Point(std::get<0>(c.points.back())), c.toEnd);
    EXPECT_TRUE(character->walking());
    EXPECT_EQ(WalkUntilEnd(), c.expectedSteps);
    // Thirty further steps would bring out a second end event or a character that drifts on after
    // arriving.
    Walk(30);

    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], &Point(c.arrivesAt));
    EXPECT_EQ(character->currentWayPoint(), &Point(c.arrivesAt));
    const engine::Vec3 target = Point(c.arrivesAt).gameObject().position();
    EXPECT_NEAR(position().x, target.x, 1e-4f);
    EXPECT_NEAR(position().y, target.y, 1e-4f);
    EXPECT_FLOAT_EQ(position().z, -0.5f) << "walking keeps the character's own depth";
    EXPECT_FALSE(character->walking());
    EXPECT_EQ(playing(), "idle");
}

// At speed 1 a segment of length 1 takes 50 moves, so one move covers 0.02. At half speed the same
// segment takes 100 moves, which gives 1 + (100 + 1) + 1 = 103 steps. At speed 100 a full move
// would cover 2 units, twice the segment, so the move has to be cut off at the point.
INSTANTIATE_TEST_SUITE_P(
    BaseCharacter, WalkingSteps,
    ::testing::Values(
        // 1 + (50 moves + 1) + 1: a path of two points needs more than one step.
        WalkCase{"TwoPointsSlow", {{"A", 0.0f, 0.0f}, {"B", 1.0f, 0.0f}}, 1.0f, true, "B", 53},
        WalkCase{"TwoPointsHalfSpeed", {{"A", 0.0f, 0.0f}, {"B", 1.0f, 0.0f}}, 0.5f, true, "B", 103},
        // One move covers the segment without overshooting: 1 + (1 + 1) + 1.
        WalkCase{"TwoPointsFast", {{"A", 0.0f, 0.0f}, {"B", 1.0f, 0.0f}}, 100.0f, true, "B", 4},
        // 1 + (25 + 1) + (15 + 1) + 1.
        WalkCase{"AroundACorner", {{"A", 0.0f, 0.0f}, {"B", 0.5f, 0.0f}, {"C", 0.5f, -0.3f}}, 1.0f, true, "C", 44},
        // Stops one point short: 1 + (25 + 1) + 1.
        WalkCase{"OnePointShort", {{"A", 0.0f, 0.0f}, {"B", 0.5f, 0.0f}, {"C", 0.5f, -0.3f}}, 1.0f, false, "B", 28},
        // Points that coincide are still consumed one per step: 1 + (0 + 1) + (25 + 1) + 1.
        WalkCase{"CoincidingPoints", {{"A", 0.0f, 0.0f}, {"A2", 0.0f, 0.0f}, {"B", 0.5f, 0.0f}}, 1.0f, true, "B", 29}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

class GoToCurrentPoint : public BaseCharacterTest, public ::testing::WithParamInterface<bool> {};

// Walking to the point the character stands on counts as arrived, with or without `toEnd`: the
// end event follows on the next fixed step, so a caller waiting for it is never left hanging.
TEST_P(GoToCurrentPoint, EndsOnTheNextFixedStep) {
    LoadWith(CharacterScene().Point("A", 1.0f, 2.0f).Point("B", 3.0f, 2.0f).Edge("A", "B"),
             CharacterSetup("Walker").On("A", 1.0f, 2.0f));
    character->GoTo(&Point("A"), GetParam());
    EXPECT_TRUE(ends.empty()) << "not inside GoTo";
    Walk(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], &Point("A"));
    Walk(20);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(character->currentWayPoint(), &Point("A"));
    EXPECT_FLOAT_EQ(position().x, 1.0f);
    EXPECT_FLOAT_EQ(position().y, 2.0f);
}

// Runs the test once with false and once with true, named OneShort and ToEnd.
INSTANTIATE_TEST_SUITE_P(BaseCharacter, GoToCurrentPoint, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ToEnd" : "OneShort"; });

TEST_F(BaseCharacterTest, UnreachableTargetLeavesItStandingWithoutAnEnd) {
    // No edge leads to the island, so no path to it exists from either of the other points.
    LoadWith(CharacterScene().Point("A", 0.0f, 0.0f).Point("B", 1.0f, 0.0f).Point("Island", 5.0f, 5.0f).Edge("A", "B"),
             CharacterSetup("Walker").On("A", 0.0f, 0.0f));
    character->GoTo(&Point("B"), true);
    Walk(10);
    const engine::Vec3 midway = position();
    // Makes sure the character is really under way; otherwise standing still afterwards would
    // prove nothing.
    ASSERT_GT(midway.x, 0.05f);
    // A new walk with no way there replaces the walk under way: the character stops.
    character->GoTo(&Point("Island"), true);
    Walk(100);
    // A walk that cannot start raises no end event, so code that waits for one has to allow for an
    // unreachable target.
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(character->walking());
    EXPECT_FLOAT_EQ(position().x, midway.x);
}

TEST_F(BaseCharacterTest, NewWalkReplacesThePathFromTheLastPointPassed) {
    // B and C lie on opposite sides of A and are linked only through it, so any way from one to
    // the other passes A.
    LoadWith(CharacterScene()
                 .Point("A", 0.0f, 0.0f)
                 .Point("B", 1.0f, 0.0f)
                 .Point("C", -1.0f, 0.0f)
                 .Edge("A", "B")
                 .Edge("A", "C"),
             CharacterSetup("Walker").On("A", 0.0f, 0.0f));
    character->GoTo(&Point("B"), true);
    Walk(10);
    ASSERT_GT(position().x, 0.1f);
    character->GoTo(&Point("C"), true);
    // Back through A (consumed on arrival, not at once), then on to C.
    WalkUntilEnd();
    // The walk to B was replaced before it was finished and must not report an end, so the only
    // one is that of C.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], &Point("C"));
    EXPECT_NEAR(position().x, -1.0f, 1e-4f);
}

TEST_F(BaseCharacterTest, SetPositionMovesAtOnceAndKeepsTheDepth) {
    LoadWith(CharacterScene().Point("A", 0.0f, 0.0f).Point("B", 4.0f, -3.0f).Edge("A", "B"),
             CharacterSetup("Walker").On("A", 0.0f, 0.0f).Depth(-1.25f));
    // No step follows before the checks, so both the position and the current point have to change
    // inside the call.
    character->SetPosition(&Point("B"));
    EXPECT_EQ(character->currentWayPoint(), &Point("B"));
    EXPECT_FLOAT_EQ(position().x, 4.0f);
    EXPECT_FLOAT_EQ(position().y, -3.0f);
    EXPECT_FLOAT_EQ(position().z, -1.25f);
}

// ---- animations -------------------------------------------------------------------------

TEST_F(BaseCharacterTest, WalkingAnimationFollowsTheDirectionAndTheModifier) {
    // Right lies at the same height as A and Up lies above it, which gives one level walk and one
    // upward walk. The way back from Right to A uses the same edge in the other direction.
    LoadWith(CharacterScene()
                 .Point("A", 0.0f, 0.0f)
                 .Point("Up", 0.0f, 1.0f)
                 .Point("Right", 1.0f, 0.0f)
                 .Edge("A", "Up")
                 .Edge("A", "Right"),
             CharacterSetup("Walker").On("A", 0.0f, 0.0f));
    // Exactly level counts as walking down.
    character->GoTo(&Point("Right"), true);
    // The first step only consumes the start point, so a few are taken to have the character
    // moving when the animation is read.
    Walk(3);
    EXPECT_EQ(playing(), "walk_down");
    WalkUntilEnd();
    EXPECT_EQ(playing(), "idle");

    character->setAnimationModifier("coffee");
    character->GoTo(&Point("A"), true);
    Walk(3);
    EXPECT_EQ(playing(), "walk_down_coffee");
    WalkUntilEnd();
    EXPECT_EQ(playing(), "idle_coffee");
    character->GoTo(&Point("Up"), true);
    Walk(3);
    EXPECT_EQ(playing(), "walk_up") << "walking up never carries the modifier";
    WalkUntilEnd();
    // The modifier was left out while walking up but not forgotten, so it returns with the idle
    // animation.
    EXPECT_EQ(playing(), "idle_coffee");
}

TEST_F(BaseCharacterTest, AnAnimationSetAgainKeepsRunning) {
    LoadWith(CharacterScene().Point("A", 0.0f, 0.0f).Point("B", 2.0f, 0.0f).Edge("A", "B"),
             CharacterSetup("Walker").On("A", 0.0f, 0.0f));
    character->GoTo(&Point("B"), true);
    Walk(3);
    // The entry is remembered by address. Starting the animation anew on each step would replace
    // the entry or set its time back, and the walk would appear frozen on its first frames.
    const engine::TrackEntry* entry = character->skeleton()->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    const double before = entry->trackTime();
    Walk(10);
    EXPECT_EQ(character->skeleton()->state().GetCurrent(0), entry);
    EXPECT_GT(entry->trackTime(), before);
    EXPECT_TRUE(entry->loop());
}

TEST_F(BaseCharacterTest, IdleAndWorkingNamesJoinTheModifier) {
    LoadWith(CharacterScene(), CharacterSetup("Walker"));
    struct Case {
        std::string modifierBefore;
        bool interact;
        std::string angle, modifier, expected, modifierAfter;
    };
    // An empty modifier argument falls back on the stored one, so idle with coffee stored gives
    // idle_coffee. An argument that is not empty is used and also stored, which is why the last
    // column holds coffee after such a call.
    const std::vector<Case> cases = {
        {"", false, "", "", "idle", ""},
        {"", false, "", "coffee", "idle_coffee", "coffee"},
        {"coffee", false, "", "", "idle_coffee", "coffee"},
        {"", true, "left", "", "work_left", ""},
        {"", true, "left", "coffee", "work_left_coffee", "coffee"},
        {"coffee", true, "up", "", "work_up_coffee", "coffee"},
    };
    for (const Case& c : cases) {
        // The same character serves all cases, so the stored modifier is set on every turn. Here
        // an empty text does clear it, unlike an empty argument to the calls below: the third case
        // leaves coffee behind, and the fourth still expects plain work_left.
        character->setAnimationModifier(c.modifierBefore);
        if (c.interact) character->SetInteractAnimation(c.angle, c.modifier);
        else character->SetIdleAnimation(c.modifier);
        EXPECT_EQ(character->currentAnimation(), c.expected) << c.expected;
        EXPECT_EQ(character->animationModifier(), c.modifierAfter) << c.expected;
    }
    character->setAnimationModifier("coffee");
    character->ResetAnimationModifier();
    character->SetIdleAnimation();
    EXPECT_EQ(playing(), "idle");
}

TEST_F(BaseCharacterTest, RandomSkinIsNeverTheDefaultOne) {
    LoadWith(CharacterScene(), CharacterSetup("Walker"));
    std::set<std::string> worn;
    // With an even draw among three skins, the chance that one of them is missing after 200 draws
    // is about 2 in 10 to the power of 35, so the exact comparison below does not fail by bad
    // luck.
    for (int i = 0; i < 200; ++i) {
        character->SetRandomSkeletonSkin();
        ASSERT_NE(character->skeleton()->skin(), nullptr);
        worn.insert(character->skeleton()->skin()->name());
    }
    EXPECT_EQ(worn, (std::set<std::string>{"blue", "green", "red"}));
}

TEST_F(BaseCharacterTest, RandomSkinWithOnlyTheDefaultSkinChangesNothing) {
    LoadWith(CharacterScene(), CharacterSetup("Walker"));
    // Swaps in a skeleton without extra skins, so there is nothing to draw from. The call has to
    // return with the skin still unset and leave a log entry.
    character->skeleton()->SetSkeletonData(TestSkeleton({}));
    engine::LogCapture log;
    character->SetRandomSkeletonSkin();
    EXPECT_EQ(character->skeleton()->skin(), nullptr);
    EXPECT_TRUE(log.Contains("no skin besides the default one"));
}

// ---- runtime depth sorting --------------------------------------------------------------

struct Other {
    // The foot line is y minus yOffset: an object at y 1 with an offset of 2 has its foot line at
    // -1 and so counts as lower than the character at 0.
    std::string name;
    float y, z;
    int layer = 0;
    float yOffset = 0.0f;
    bool active = true;
};

// The lists before and after fix the position of the character among the sortables, because the
// search takes its start candidate from that order.
struct SortCase {
    std::string name;
    std::vector<Other> before;  // listed before the character
    std::vector<Other> after;   // listed after it
    std::string closest;        // "" for none
    float expectedZ;
};

class RuntimeSorting : public BaseCharacterTest, public ::testing::WithParamInterface<SortCase> {};

// The character stands at y 0 (foot line 0) at depth -0.5.
TEST_P(RuntimeSorting, PlacesTheCharacterAgainstTheNearestOfItsLayer) {
    const SortCase& c = GetParam();
    CharacterScene scene;
    const auto add = [&scene](const Other& o) { scene.Sortable(o.name, 0.0f, o.y, o.z, o.layer, o.yOffset, o.active); };
    for (const Other& o : c.before) add(o);
    scene.Character(CharacterSetup("Walker").Sorted());
    for (const Other& o : c.after) add(o);
    Load(scene);
    // LoadWith is not used, as it would take a step and sort the character before FindClosest is
    // called at the original depth.
    character = &Get<BaseCharacter>("Walker");

    game::ZSortable* closest = character->FindClosest();
    EXPECT_EQ(closest ? closest->gameObject().name() : std::string(), c.closest);
    Step(3);  // every fixed step sorts; the result stays put
    EXPECT_NEAR(position().z, c.expectedZ, 1e-5f);
    EXPECT_FLOAT_EQ(position().y, 0.0f);
}

// A smaller z is drawn in front, and the character is placed 0.01 away from the closest object:
// behind a lower one, so -0.3 gives -0.29, and in front of a higher one, so -0.3 gives -0.31. A
// foot line only 0.005 away is within the tolerance and leaves the depth at -0.5. Such an object
// can still be returned when it is the start candidate, but the scan passes over it in favour of
// one farther away.
INSTANTIATE_TEST_SUITE_P(
    BaseCharacter, RuntimeSorting,
    ::testing::Values(
        SortCase{"LowerObjectDrawsInFrontOfIt", {}, {{"Low", -1.0f, -0.3f}}, "Low", -0.29f},
        SortCase{"HigherObjectIsBehindIt", {}, {{"High", 1.0f, -0.3f}}, "High", -0.31f},
        SortCase{"FootLineWithinTheToleranceChangesNothing", {}, {{"Level", 0.005f, -0.3f}}, "Level", -0.5f},
        SortCase{"FootPointLoweredByTheOffset", {}, {{"Tall", 1.0f, -0.3f, 0, 2.0f}}, "Tall", -0.29f},
        SortCase{"NearestOfSeveral", {}, {{"Far", 3.0f, -0.1f}, {"Near", -1.0f, -0.7f}}, "Near", -0.69f},
        SortCase{"CharacterNotFirstInTheList", {{"Far", 3.0f, -0.1f}}, {{"Near", -1.0f, -0.7f}}, "Near", -0.69f},
        SortCase{
            "WithinToleranceNeverChosenByTheScan", {}, {{"Far", 2.0f, -0.2f}, {"Level", 0.005f, -0.9f}}, "Far", -0.21f},
        SortCase{"InactiveSkipped", {}, {{"Far", 3.0f, -0.1f}, {"Hidden", 1.0f, -0.7f, 0, 0.0f, false}}, "Far", -0.11f},
        SortCase{"OtherLayerOnly", {}, {{"Shelf", 1.0f, -2.3f, 1}}, "", -0.5f},
        // The start candidate skips the layer check; a same-layer entry farther than it does
        // not replace it, and then there is no answer.
        SortCase{"OtherLayerStartNotBeaten", {}, {{"Shelf", 0.5f, -2.3f, 1}, {"Wall", 4.0f, -0.2f}}, "", -0.5f},
        SortCase{"OtherLayerStartBeaten", {}, {{"Shelf", 0.5f, -2.3f, 1}, {"Table", 0.3f, -0.2f}}, "Table", -0.21f}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.name; });

TEST_F(BaseCharacterTest, TwoCharactersLevelWithEachOtherKeepTheirDepths) {
    CharacterScene scene;
    // The foot lines differ by 0.004, which is within the tolerance. Without it each character
    // would place itself relative to the other on every step, and their depths would keep
    // shifting.
    scene.Character(CharacterSetup("First").At(0.0f, 0.0f, -0.4f).Sorted());
    scene.Character(CharacterSetup("Second").At(0.0f, 0.004f, -0.6f).Sorted());
    Load(scene);
    Step(5);
    EXPECT_FLOAT_EQ(Object("First").position().z, -0.4f);
    EXPECT_FLOAT_EQ(Object("Second").position().z, -0.6f);
}

}  // namespace
}  // namespace characters_test
