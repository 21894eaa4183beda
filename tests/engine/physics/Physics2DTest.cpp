/*
 * Places box and circle colliders in a real engine and asks which of them lie under a world point.
 * The queries take the engine, so objects created through the fixture are found without further
 * registration or a tick. The tests cover the order of hits, the states that hide a collider, and
 * how position, parent, offset, scale and rotation shape the tested area. The last test loads the
 * same colliders from scene JSON and checks the error for a bad field.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Vec2;

// gtest builds a new fixture for each test, so every test starts with its own engine and no
// objects left from another.
class Physics2DTest : public ::testing::Test {
protected:
    // The position is local: with a parent it is relative to that parent. The size is in local
    // units too, before any scale. Creation order is significant, because it settles ties in
    // depth.
    BoxCollider2D& Box(const char* name, engine::Vec3 position, Vec2 size = {1, 1}, GameObject* parent = nullptr) {
        GameObject& o = eng.CreateObject(name, parent);
        o.transform().localPosition = position;
        auto& box = o.AddComponent<BoxCollider2D>();
        box.setSize(size);
        return box;
    }
    // Keeps the order in which RaycastAll reports the hits, front first, so comparing the names
    // also checks the sorting.
    std::vector<std::string> HitNames(Vec2 point) {
        std::vector<std::string> names;
        for (const auto& hit : Physics2D::RaycastAll(eng, point)) names.push_back(hit.object->name());
        return names;
    }
    engine::Engine eng;
};

// Counter spans x from -0.3 to 0.7 and Chair from -0.7 to 0.3, so both contain the point at the
// same z of 0. Chair was created later and is reported first; Station at -1 and Floor at 5 are
// placed by depth alone, whatever their creation order.
TEST_F(Physics2DTest, FrontmostBySmallestZThenLaterInSceneOrder) {
    Box("Floor", {0, 0, 5});
    Box("Station", {0, 0, -1});
    Box("Counter", {0.2f, 0, 0});
    Box("Chair", {-0.2f, 0, 0});
    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"Station", "Chair", "Counter", "Floor"}));
    const auto hit = Physics2D::Raycast(eng, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "Station");
    EXPECT_FLOAT_EQ(hit.depth, -1.0f);
    // The single-hit queries must agree with the front of the full list, down to the same
    // collider.
    EXPECT_EQ(Physics2D::OverlapPoint(eng, {0, 0}), hit.collider);
    EXPECT_EQ(Physics2D::OverlapPointAll(eng, {0, 0}).size(), 4u);
    EXPECT_FALSE(Physics2D::Raycast(eng, {3, 3})) << "nothing there";
    EXPECT_EQ(Physics2D::OverlapPoint(eng, {3, 3}), nullptr);
}

TEST_F(Physics2DTest, WorldDepthIncludesTheParents) {
    GameObject& near = eng.CreateObject("Near");
    near.transform().localPosition = {0, 0, -2};
    // The parent's -2 plus the local 0.5 gives -1.5, in front of the sibling's -1. Sorting by
    // local z would compare 0.5 with -1 and reverse the two.
    Box("Child", {0, 0, 0.5f}, {1, 1}, &near);  // world z -1.5
    Box("Sibling", {0, 0, -1});
    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"Child", "Sibling"}));
}

// Three ways to be left out: the object itself is inactive, the collider is disabled, or a parent
// is inactive. The excluded boxes lie in front of Open, so one let through by mistake would show
// up first in the list.
TEST_F(Physics2DTest, InactiveObjectsAndDisabledCollidersAreIgnored) {
    Box("Hidden", {0, 0, -3}).gameObject().SetActive(false);
    Box("Off", {0, 0, -2}).setEnabled(false);
    GameObject& closed = eng.CreateObject("Closed");
    closed.SetActive(false);
    Box("InClosed", {0, 0, -1}, {1, 1}, &closed);
    Box("Open", {0, 0, 0});
    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"Open"}));
    // Reactivating the parent is enough to bring the child back, as the child's own active flag
    // was never cleared.
    closed.SetActive(true);
    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"InClosed", "Open"}));
}

TEST_F(Physics2DTest, ChildColliderReportsItsOwnObject) {
    GameObject& station = eng.CreateObject("Station");
    station.transform().localPosition = {4, 0, 0};
    // World centre (4, 0.5) with size 1 covers y from 0 to 1, so 0.9 hits and -0.1 misses,
    // although the latter is closer to the station's origin.
    Box("Clickable", {0, 0.5f, 0}, {1, 1}, &station);
    const auto hit = Physics2D::Raycast(eng, {4, 0.9f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "Clickable");
    EXPECT_EQ(hit.object->parent(), &station) << "the caller walks up to the parent's behaviour";
    EXPECT_FALSE(Physics2D::Raycast(eng, {4, -0.1f})) << "the child's box sits above the parent's origin";
}

// The offset is scaled along with the size: 0.1 times 3 moves the centre to x 10.3, and the width
// of 3 then covers 8.8 to 11.8. The height stays 1, so y runs from -0.5 to 0.5.
TEST_F(Physics2DTest, BoxFollowsOffsetScaleAndRotation) {
    BoxCollider2D& box = Box("Wide", {10, 0, 0});
    box.gameObject().transform().localScale = {3, 1, 1};
    box.setOffset({0.1f, 0});  // 0.3 world units right once scaled
    struct Probe {
        Vec2 point;
        bool inside;
    };
    // The probes sit 0.05 to either side of the left and right edges and 0.01 to either side of
    // the top one, so an offset left unscaled would fail them. The corner probe requires a point
    // on the boundary to count as inside.
    const std::vector<Probe> probes = {
        {{10.3f, 0}, true},  {{11.75f, 0}, true}, {{11.85f, 0}, false}, {{8.85f, 0}, true},
        {{8.75f, 0}, false}, {{10, 0.49f}, true}, {{10, 0.51f}, false}, {{11.8f, 0.5f}, true} /* corner */,
    };
    for (const Probe& p : probes) EXPECT_EQ(box.OverlapPoint(p.point), p.inside) << p.point.x << ", " << p.point.y;

    GameObject& turned = eng.CreateObject("Turned");
    turned.transform().localRotation = 90;
    turned.transform().localScale = {2, 2, 1};
    // The bar takes both scale and rotation from its parent: 2 by 0.5 doubled is 4 by 1, and the
    // quarter turn leaves x within 0.5 and y within 2 of the origin. Without the turn (1.9, 0)
    // would be inside.
    auto& tall = Box("Bar", {0, 0, 0}, {2, 0.5f}, &turned);  // 4 × 1 world units, lying along y
    EXPECT_TRUE(tall.OverlapPoint({0, 1.9f}));
    EXPECT_TRUE(tall.OverlapPoint({-0.45f, -1.9f}));
    EXPECT_FALSE(tall.OverlapPoint({1.9f, 0}));
    EXPECT_FALSE(tall.OverlapPoint({0, 2.1f}));

    // The zero scale removes the offset as well, so the probe at x 10 is exactly on the collapsed
    // centre and must still miss.
    box.gameObject().transform().localScale = {0, 1, 1};
    EXPECT_FALSE(box.OverlapPoint({10, 0})) << "a box scaled to nothing has no area";
}

// With unequal scales of 2 and 1 the radius follows the 2 in both directions. An ellipse would
// reach only 0.5 upwards and miss (2, 0.95). The probe at (2.75, 0.75) is about 1.06 from the
// centre, inside the circle's bounding square but outside the circle.
TEST_F(Physics2DTest, CircleStaysRoundUnderScale) {
    GameObject& o = eng.CreateObject("Tip");
    o.transform().localScale = {2, 1, 1};
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.setRadius(0.5f);
    circle.setOffset({1, 0});  // world centre (2, 0), world radius 1
    EXPECT_TRUE(circle.OverlapPoint({2, 0.95f}));
    EXPECT_TRUE(circle.OverlapPoint({2.95f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({3.05f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({2.75f, 0.75f}));
    EXPECT_EQ(Physics2D::OverlapPoint(eng, {2, 0.95f}), &circle);
}

// Kept is created first yet wins the tie, so objects marked to survive loads come after the active
// scene's objects in the order.
TEST_F(Physics2DTest, ObjectsThatSurviveLoadsAreHitToo) {
    BoxCollider2D& kept = Box("Kept", {0, 0, 0});
    eng.DontDestroyOnLoad(kept.gameObject());
    Box("Level", {0, 0, 0});
    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"Kept", "Level"})) << "equal depth: the later one wins";
}

TEST_F(Physics2DTest, SceneFields) {
    // Station's box covers x 0 to 2 and y 1 to 2 once its offset is added, and Tip's circle is
    // centred at (-2.5, 0) with radius 0.25. The probes below lie near the rims, so a field that
    // kept its default would likely show.
    eng.LoadSceneFromJson("Level", R"({ "objects": [
        { "id": 1, "name": "Station", "transform": { "position": [1, 1, 0] },
          "components": [ { "type": "BoxCollider2D", "fields": { "offset": [0, 0.5], "size": [2, 1] } } ] },
        { "id": 2, "name": "Tip", "transform": { "position": [-3, 0, -1] },
          "components": [ { "type": "CircleCollider2D", "fields": { "offset": [0.5, 0], "radius": 0.25 } } ] } ] })",
                          "scenes/Level.json");
    auto* box = eng.activeScene().Find("Station")->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), (Vec2{2, 1}));
    EXPECT_EQ(box->offset(), (Vec2{0, 0.5f}));
    EXPECT_EQ(Physics2D::Raycast(eng, {1.9f, 1.9f}).object->name(), "Station");
    EXPECT_EQ(Physics2D::Raycast(eng, {-2.5f, 0.2f}).object->name(), "Tip");
    EXPECT_NE(eng.activeScene().Find("Station")->GetComponent("Collider2D"), nullptr) << "found by its base type name";

    try {
        // The size is a text where a pair of numbers belongs. The load has to throw, and the
        // message must name both the field and the object so that the scene can be corrected.
        eng.LoadSceneFromJson("Bad", R"({ "objects": [ { "id": 3, "name": "Box", "components": [
            { "type": "BoxCollider2D", "fields": { "size": "big" } } ] } ] })",
                              "scenes/Bad.json");
        ADD_FAILURE() << "loaded";
    } catch (const engine::SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'size'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'Box'"), std::string::npos) << e.what();
    }
}

}  // namespace
