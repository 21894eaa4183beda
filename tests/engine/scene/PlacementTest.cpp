#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

bool Same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// The object's chain of parents built again from nothing, so nothing is kept from before: its
// answers are worked out afresh.
GameObject& FreshChain(engine::Scene& scene, const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.insert(chain.begin(), o);
    GameObject* made = &scene.CreateRoot("fresh");
    made->setLocalTransform(chain.front()->transform());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        made = &made->CreateChild("fresh");
        made->setLocalTransform(chain[i]->transform());
    }
    return *made;
}

// Objects keep their world position and mapping until they or a parent move, by whatever way:
// the setters, setPosition, a transform written through a reference taken long before, a new
// parent. Every answer must be the one worked out afresh, to the bit.
TEST(PlacementTest, KeptPlacementsFollowEveryWayOfMoving) {
    engine::Engine eng;
    engine::Scene& scene = eng.activeScene();
    engine::Engine freshEngine;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_int_distribution<int> pick(0, 5);

    std::vector<GameObject*> objects;
    GameObject& root = scene.CreateRoot("root");
    objects.push_back(&root);
    for (int i = 1; i < 6; ++i) objects.push_back(&objects[static_cast<std::size_t>(i - 1) / 2]->CreateChild("o"));
    std::vector<Transform*> held;  // references handed out and written later

    const auto check = [&](int step) {
        for (GameObject* o : objects) {
            engine::Scene& fresh = freshEngine.activeScene();
            const GameObject& f = FreshChain(fresh, *o);
            const Vec3 local{0.5f, -1.25f, 2.0f};
            EXPECT_TRUE(Same(o->position(), f.position())) << "step " << step;
            EXPECT_TRUE(Same(o->TransformPoint(local), f.TransformPoint(local))) << "step " << step;
            EXPECT_TRUE(Same(o->InverseTransformPoint(local), f.InverseTransformPoint(local))) << "step " << step;
        }
    };
    for (int step = 0; step < 400; ++step) {
        GameObject& o = *objects[static_cast<std::size_t>(pick(random))];
        switch (step % 7) {
            case 0: o.setLocalPosition({value(random), value(random), value(random)}); break;
            case 1: o.setLocalScale({value(random), value(random), 1.0f}); break;
            case 2: o.setLocalRotation(random() % 3 == 0 ? 0.0f : value(random) * 30.0f); break;
            case 3: o.setPosition({value(random), value(random), value(random)}); break;
            case 4: held.push_back(&o.transform()); break;
            case 5:
                if (!held.empty()) {
                    Transform& t = *held[random() % held.size()];
                    t.localPosition.y += 0.5f;
                    t.localScale.x = value(random);
                }
                break;
            case 6: {
                // A new parent that is not the object itself nor below it.
                GameObject& to = *objects[static_cast<std::size_t>(pick(random))];
                bool below = false;
                for (const GameObject* p = &to; p; p = p->parent()) below = below || p == &o;
                if (!below && &o != &root) o.SetParent(&to);
                break;
            }
        }
        check(step);
        // Ask twice: the second answer comes from what was kept.
        check(step);
    }
}

TEST(PlacementTest, SameValuesKeepThePlaceAndAParentsMoveReachesItsChildren) {
    engine::Engine eng;
    GameObject& parent = eng.activeScene().CreateRoot("parent");
    GameObject& child = parent.CreateChild("child");
    parent.setLocalPosition({1, 2, 3});
    const auto stamp = engine::placementChanges;
    parent.setLocalPosition({1, 2, 3});
    child.setLocalScale({1, 1, 1});
    EXPECT_TRUE(child.UnmovedSince(stamp));
    parent.setLocalRotation(10.0f);
    EXPECT_FALSE(child.UnmovedSince(stamp));
    // A transform handed out for writing is compared with what it was.
    const auto later = engine::placementChanges;
    Transform& t = parent.transform();
    EXPECT_TRUE(child.UnmovedSince(later));
    t.localScale.y = 2.0f;
    EXPECT_FALSE(child.UnmovedSince(later));
}

}  // namespace
