/*
 * Checks a mover that either turns its object about an axis or carries it to a target point.
 * Switching the object on, or calling StartMoving, chooses a step from the move type, and the
 * engine's frames then run that step until it clears itself. Rotation goes by speed per frame,
 * whatever the frame length, while movement goes by speed per second. The tests therefore set the
 * fields first, activate the object next and run frames last.
 */
#include "game/ui/BasicMovements.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using game::BasicMovements;
using Axis = BasicMovements::Axis;
using Direction = BasicMovements::Direction;
using MoveType = BasicMovements::MoveType;

class BasicMovementsTest : public ::testing::Test {
protected:
    // A mover set up while its object is inactive, so that switching it on chooses the step
    // the way a scene object does when it is enabled.
    BasicMovements& Mover(float rotation = 0.0f, engine::Vec3 scale = {1.0f, 1.0f, 1.0f}) {
        // A test may call this more than once; earlier movers stay in the engine and go on moving
        // beside the new one.
        engine::GameObject& o = eng.CreateObject("Mover");
        o.SetActive(false);
        o.transform().localRotation = rotation;
        o.transform().localScale = scale;
        return o.AddComponent<BasicMovements>();
    }
    // The length of a frame matters only to tests that move towards a target; for rotation just
    // the count does.
    void Frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) eng.Tick(seconds);
    }

    engine::Engine eng;
};

// A turn about x or y cannot be seen on a flat object, so it appears as the cosine of the angle on
// the other axis' scale. About y, three frames of 20 make 60 degrees, and a starting width of 2
// becomes 2 * 0.5 = 1. About x, three frames of 40 make 120 degrees, and the height becomes -0.5,
// which is a mirrored image.
TEST_F(BasicMovementsTest, FreeRotationTurnsBySpeedEachFrameAndShowsTiltsAsScale) {
    struct Case {
        const char* name;
        Axis axis;
        Direction direction;
        float speed;
        engine::Vec3 startScale;
        float rotation, scaleX, scaleY;
    };
    const std::vector<Case> cases{
        {"about z, left is counter-clockwise", Axis::z, Direction::left, 10.0f, {1, 1, 1}, 30.0f, 1.0f, 1.0f},
        {"about z, right is clockwise", Axis::z, Direction::right, 10.0f, {1, 1, 1}, -30.0f, 1.0f, 1.0f},
        {"about y, from the starting scale", Axis::y, Direction::left, 20.0f, {2, 3, 1}, 0.0f, 1.0f, 3.0f},
        {"about x", Axis::x, Direction::right, 40.0f, {1, 1, 1}, 0.0f, 1.0f, -0.5f},
    };
    for (const Case& c : cases) {
        BasicMovements& m = Mover(0.0f, c.startScale);
        m.axis = c.axis;
        m.direction = c.direction;
        m.setSpeed(c.speed);
        m.gameObject().SetActive(true);
        Frames(3);
        const engine::Transform& t = m.transform();
        EXPECT_NEAR(t.localRotation, c.rotation, 1e-3f) << c.name;
        EXPECT_NEAR(t.localScale.x, c.scaleX, 1e-4f) << c.name;
        EXPECT_NEAR(t.localScale.y, c.scaleY, 1e-4f) << c.name;
        EXPECT_TRUE(m.isMoving()) << c.name;
    }
}

TEST_F(BasicMovementsTest, RotationStartingAtItsLeftLimitTurnsRightFirstThenSwingsBack) {
    // A speed that does not divide the swing: the last step of each swing lands on the limit.
    BasicMovements& m = Mover(30.0f);
    m.axis = Axis::z;
    m.direction = Direction::left;
    m.setSpeed(7.0f);
    // The left limit comes first and is the larger angle, since left turns counter-clockwise. The
    // limits sit in z to match the axis being turned.
    m.setConstraints({0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -30.0f});
    m.gameObject().SetActive(true);

    std::vector<float> seen;
    // The swing is 60 degrees, so at 7 a frame it takes eight full steps and a last one of 4.
    // Forty frames are enough to reach the right limit and return to the left one.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        seen.push_back(m.transform().localRotation);
    }
    // The first frame finds it at the left limit and only reverses; then it heads right.
    EXPECT_NEAR(seen[0], 30.0f, 1e-3f);
    EXPECT_NEAR(seen[1], 23.0f, 1e-3f);
    const auto lowest = std::min_element(seen.begin(), seen.end());
    EXPECT_NEAR(*lowest, -30.0f, 1e-3f);
    // A step that ran past the limit before turning back would show up here.
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 30.0f + 1e-3f);
    // ...and after the right limit it comes back up to the left one.
    ASSERT_NE(lowest, seen.end() - 1);
    EXPECT_GT(seen.back(), *lowest);
    EXPECT_NEAR(*std::max_element(lowest, seen.end()), 30.0f, 1e-3f);
}

TEST_F(BasicMovementsTest, MovingTowardsATargetArrivesWithoutOvershootThenClearsTheStep) {
    engine::GameObject& target = eng.CreateObject("Target");
    target.setPosition({3.0f, 4.0f, 7.0f});
    BasicMovements& m = Mover();
    m.gameObject().setPosition({0.0f, 0.0f, -2.0f});
    m.moveType = MoveType::movePosition;
    // The target has to be set before the object is switched on, because without one no movement
    // step is chosen.
    m.targetPoint = &target;
    m.setSpeed(5.0f);
    m.gameObject().SetActive(true);
    ASSERT_TRUE(m.isMoving());

    // Five units at five per second in frames of 0.1 s: ten frames, never past the target.
    float previous = 5.0f;
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.1f);
        const engine::Vec3 p = m.gameObject().position();
        // Both depths are set to zero, so only the flat distance counts: 3 across and 4 up make 5.
        // The target's depth of 7 would otherwise keep the mover from ever seeming to arrive.
        const float left = engine::Vec3::Distance({p.x, p.y, 0.0f}, {3.0f, 4.0f, 0.0f});
        EXPECT_LT(left, previous) << "frame " << i;
        previous = left;
    }
    EXPECT_LE(previous, 0.01f);
    EXPECT_FLOAT_EQ(m.gameObject().position().z, -2.0f);  // the depth is its own
    // Arriving does not end the movement by itself; the next frame finds the mover at its target
    // and clears the step.
    Frames(1, 0.1f);
    EXPECT_FALSE(m.isMoving());

    // Once stopped it stays put even when the target moves on.
    target.setPosition({-3.0f, 0.0f, 0.0f});
    // With no step left, the target's new place is not followed.
    Frames(3, 0.1f);
    EXPECT_NEAR(m.gameObject().position().x, 3.0f, 0.01f);
}

TEST_F(BasicMovementsTest, MovementWithoutATargetKeepsTheStepItHad) {
    BasicMovements& m = Mover();
    m.moveType = MoveType::movePosition;
    m.gameObject().SetActive(true);
    // There was no earlier step to keep, so the mover stays idle.
    EXPECT_FALSE(m.isMoving());

    m.moveType = MoveType::rotation;
    m.axis = Axis::z;
    m.setSpeed(5.0f);
    m.StartMoving();
    m.moveType = MoveType::movePosition;
    // The switch to movement fails for want of a target and leaves the rotation step running,
    // which is why two frames at speed 5 still turn it by 10.
    m.StartMoving();
    ASSERT_TRUE(m.isMoving());
    Frames(2);
    EXPECT_NEAR(m.transform().localRotation, 10.0f, 1e-3f);
}

TEST_F(BasicMovementsTest, MoveImmediateJumpsToTheTargetKeepingItsDepth) {
    engine::GameObject& target = eng.CreateObject("Target");
    target.setPosition({1.5f, -2.0f, 4.0f});
    BasicMovements& m = Mover();
    // Otherwise switching the object on would choose a step of its own, and the idle check at the
    // end would mean nothing.
    m.setMoveOnStart(false);
    m.gameObject().SetActive(true);
    m.MoveImmediate();  // no target yet: nothing happens
    EXPECT_EQ(m.gameObject().position(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
    m.targetPoint = &target;
    m.MoveImmediate();
    // x and y are taken from the target while z stays at the mover's 0, not the target's 4.
    EXPECT_EQ(m.gameObject().position(), (engine::Vec3{1.5f, -2.0f, 0.0f}));
    EXPECT_FALSE(m.isMoving());
}

TEST_F(BasicMovementsTest, SceneFieldsReadByNameAndBadLimitsNameTheField) {
    eng.LoadSceneFromJson("Movers", R"({ "scene": "Movers", "objects": [
      { "id": 1, "name": "Sign", "components": [ { "type": "BasicMovements", "fields": {
          "moveType": "rotation", "direction": "right", "axis": "z", "_speed": 4,
          "_leftConstraint": [0, 0, 10], "_rightConstraint": [0, 0, -10] } } ] } ] })",
                          "Movers.json");
    auto* m = eng.FindObjectOfType<BasicMovements>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->direction, Direction::right);
    EXPECT_EQ(m->axis, Axis::z);
    Frames(1);
    // Right turns clockwise, so one frame at speed 4 gives -4, still inside the limits of 10 and
    // -10.
    EXPECT_NEAR(m->transform().localRotation, -4.0f, 1e-3f);

    try {
        // A limit needs three numbers. The error must name both the scene file and the field, so
        // that a broken scene can be traced from the message alone.
        eng.LoadSceneFromJson("Bad", R"({ "scene": "Bad", "objects": [
          { "id": 1, "name": "Sign", "components": [ { "type": "BasicMovements", "fields": {
              "_leftConstraint": [0, 10] } } ] } ] })",
                              "Bad.json");
        FAIL() << "a limit with two numbers was accepted";
    } catch (const engine::SerializationError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("_leftConstraint"), std::string::npos) << message;
    }
}

}  // namespace
