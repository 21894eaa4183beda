/*
 * Checks the angle, product, Euler and flattening maths of the quaternion against values worked
 * out by hand. Each test is a table of named cases run through one loop, and the name goes into
 * the failure text. The axis constants serve both as axes to turn about and as the vectors being
 * turned, so an expected result is usually just another axis.
 */
#include "engine/scene/Quaternion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vec3;

constexpr Vec3 kX{1.0f, 0.0f, 0.0f};
constexpr Vec3 kY{0.0f, 1.0f, 0.0f};
constexpr Vec3 kZ{0.0f, 0.0f, 1.0f};

Quaternion Turn(Vec3 axis, float degrees) { return Quaternion::AxisAngle(axis, degrees); }
// Negating all four components leaves the orientation as it was, so the angle between q and this
// must come out as 0.
Quaternion Negated(const Quaternion& q) { return {-q.w, -q.x, -q.y, -q.z}; }

// Compares within a tolerance, because sines and cosines of angles such as 45 degrees are rounded
// in a float.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(QuaternionTest, AngleBetweenTwoOrientationsIsTheSmallestTurnInDegrees) {
    struct Case {
        const char* name;
        Quaternion a, b;
        float degrees;
    };
    // The turns from -170 to 170 are 340 degrees apart, so the short way is 360 - 340 = 20. For
    // quarter turns about x and y the four-component dot product is cos 45 * cos 45 = 0.5, and 2 *
    // acos(0.5) = 120.
    const std::vector<Case> cases{
        {"same", Quaternion::Identity(), Quaternion::Identity(), 0.0f},
        {"quarter about z", Quaternion::Identity(), Turn(kZ, 90.0f), 90.0f},
        {"both sides of zero", Turn(kX, 30.0f), Turn(kX, -30.0f), 60.0f},
        {"half a turn", Turn(kY, 180.0f), Quaternion::Identity(), 180.0f},
        {"the long way round is the short way", Turn(kZ, -170.0f), Turn(kZ, 170.0f), 20.0f},
        {"q and -q are one orientation", Turn(kZ, 40.0f), Negated(Turn(kZ, 40.0f)), 0.0f},
        {"a hair's breadth", Turn(kZ, 0.05f), Quaternion::Identity(), 0.05f},
        {"different axes", Turn(kX, 90.0f), Turn(kY, 90.0f), 120.0f},
    };
    for (const Case& c : cases) {
        // At 0.05 degrees the cosine of the half angle is about 1 - 9.5e-8, within two float steps
        // of 1, so an arc cosine of a float alone would miss this tolerance.
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-3f) << c.name;
        EXPECT_NEAR(Quaternion::Angle(c.b, c.a), c.degrees, 1e-3f) << c.name << " (swapped)";
    }
}

TEST(QuaternionTest, ProductTurnsByTheRightFactorFirst) {
    struct Case {
        const char* name;
        Quaternion q;
        Vec3 v, expected;
    };
    // In "x then z" the turn about x takes y to z, which the turn about z leaves alone; swapped, y
    // goes to -x and stays there. The last two Euler cases together fix the order as z, then x,
    // then y.
    const std::vector<Case> cases{
        {"a turn about z", Turn(kZ, 90.0f), kX, kY},
        {"x then z", Turn(kZ, 90.0f) * Turn(kX, 90.0f), kY, kZ},
        {"z then x", Turn(kX, 90.0f) * Turn(kZ, 90.0f), kY, Vec3{-1.0f, 0.0f, 0.0f}},
        {"two turns about one axis add up", Turn(kZ, 30.0f) * Turn(kZ, 60.0f), kX, kY},
        {"a non-unit axis is only a direction", Turn(Vec3{0.0f, 0.0f, 5.0f}, 90.0f), kX, kY},
        {"a zero axis is no turn", Turn(Vec3{}, 90.0f), kX, kX},
        {"Euler: z alone", Quaternion::FromEuler({0.0f, 0.0f, 90.0f}), kX, kY},
        {"Euler: x before y", Quaternion::FromEuler({90.0f, 90.0f, 0.0f}), kY, kX},
        {"Euler: z before x", Quaternion::FromEuler({90.0f, 0.0f, 90.0f}), kX, kZ},
    };
    for (const Case& c : cases) ExpectNear(c.q.Rotate(c.v), c.expected, c.name);
}

TEST(QuaternionTest, FlattenShowsTheTwistAsRotationAndTiltsAsForeshortening) {
    struct Case {
        const char* name;
        Quaternion q;
        Quaternion::Flat expected;
    };
    // A spin about y narrows the x scale by its cosine: cos 60 = 0.5. A negative scale means the
    // back is showing, as with cos 120 = -0.5 about x. Rotation is wrapped, so 200 becomes 200 -
    // 360 = -160. Half a turn about y could also be written as rotation 180 with the y scale at
    // -1; the table settles on rotation 0 with the x scale at -1.
    const std::vector<Case> cases{
        {"none", Quaternion::Identity(), {0.0f, 1.0f, 1.0f}},
        {"twist", Turn(kZ, 30.0f), {30.0f, 1.0f, 1.0f}},
        {"twist past half a turn", Turn(kZ, 200.0f), {-160.0f, 1.0f, 1.0f}},
        {"spin about y", Turn(kY, 60.0f), {0.0f, 0.5f, 1.0f}},
        {"spin about x, back showing", Turn(kX, 120.0f), {0.0f, 1.0f, -0.5f}},
        {"edge on", Turn(kY, 90.0f), {0.0f, 0.0f, 1.0f}},
        {"twist, then a spin in its own space", Turn(kZ, 30.0f) * Turn(kY, 60.0f), {30.0f, 0.5f, 1.0f}},
        {"half a turn about y", Turn(kY, 180.0f), {0.0f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Quaternion::Flat flat = c.q.Flatten();
        EXPECT_NEAR(flat.rotation, c.expected.rotation, 1e-3f) << c.name;
        EXPECT_NEAR(flat.scaleX, c.expected.scaleX, 1e-5f) << c.name;
        EXPECT_NEAR(flat.scaleY, c.expected.scaleY, 1e-5f) << c.name;
    }
}

}  // namespace
