/*
 * Checks depth sorting end to end: scenes are built as JSON, loaded into a live Engine, and the
 * resulting world z values compared with worked-out numbers. SortScene does the building; a test
 * then calls FindSortables to fill the sorter's list and Sort to order it by foot line (y minus
 * yOffset, highest first) and assign depths, where smaller z is nearer. Sort works on the list as
 * it stands, so finding must come first. Later tests cover reloading, refused layer values and a
 * randomized comparison of two searches for the closest object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneSerializer.h"
#include "game/world/BaseObject.h"
#include "game/world/IRuntimeLayerSortable.h"
#include "game/world/ZSortable.h"
#include "game/world/ZSorter.h"

namespace world_test {

// A moving object that wants to know its sorter, like the characters.
class RuntimeSortable : public game::ZSortable, public game::IRuntimeLayerSortable {
public:
    game::ZSorter* zSorter() const override { return _sorter; }
    void setZSorter(game::ZSorter* sorter) override { _sorter = sorter; }

private:
    // Not owned. Null means that no Sort has handed over its sorter yet.
    game::ZSorter* _sorter = nullptr;
};
// Makes the type name usable in scene JSON, where SortableAt::type picks it; yOffset and _layer
// load as for a plain ZSortable.
REGISTER_COMPONENT(RuntimeSortable, game::ZSortable);

}  // namespace world_test

namespace {

using nlohmann::json;

// Tests fill this by position, so the field order matters: {"Tall", 0, 5, 4} means x 0, y 5,
// yOffset 4. A field inserted in the middle would shift the existing initializers.
struct SortableAt {
    std::string name;
    float x = 0.0f, y = 0.0f;
    float yOffset = 0.0f;
    int layer = 0;
    const char* type = "ZSortable";
    float z = 0.0f;
};

// A scene with a ZSorter (id 1) and one object per sortable (ids from 2), loaded live.
class SortScene {
public:
    explicit SortScene(const std::vector<SortableAt>& items, float thickness = 1.0f) {
        json objects = json::array();
        // In nlohmann's brace syntax a list of string-keyed pairs becomes an object, and one more
        // pair of braces wraps it in an array, so components is an array of one here.
        objects.push_back({{"id", 1},
                           {"name", "Sorter"},
                           {"components", {{{"type", "ZSorter"}, {"fields", {{"layerThickness", thickness}}}}}}});
        int id = 2;
        for (const SortableAt& s : items)
            objects.push_back(
                {{"id", id++},
                 {"name", s.name},
                 {"transform", {{"position", {s.x, s.y, s.z}}}},
                 {"components", {{{"type", s.type}, {"fields", {{"yOffset", s.yOffset}, {"_layer", s.layer}}}}}}});
        eng.LoadSceneFromJson("Z", json{{"scene", "Z"}, {"objects", objects}}.dump(), "Z.json");
        sorter = eng.FindObjectOfType<game::ZSorter>();
    }
    engine::GameObject& Object(const std::string& name) { return *eng.activeScene().Find(name); }
    float Z(const std::string& name) { return Object(name).position().z; }
    // After Sort the list runs from the highest foot line to the lowest across all layers; layers
    // show in the depths, not in this order.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const game::ZSortable* s : sorter->sortables()) names.push_back(s->gameObject().name());
        return names;
    }

    engine::Engine eng;
    game::ZSorter* sorter = nullptr;
};

TEST(ZSorterTest, DepthsWithinALayerFollowTheFootLine) {
    SortScene scene({{"Top", 0, 3}, {"Bottom", 0, 1}, {"Middle", 0, 2}});
    scene.sorter->FindSortables();
    scene.sorter->Sort();
    EXPECT_EQ(scene.Order(), (std::vector<std::string>{"Top", "Middle", "Bottom"}));
    // The layer's first object sits at -0.05, and the remaining 0.95 of thickness 1 is shared
    // among the three in steps of 0.95 / 3, giving about -0.05, -0.367 and -0.683.
    EXPECT_FLOAT_EQ(scene.Z("Top"), -0.05f);
    EXPECT_FLOAT_EQ(scene.Z("Middle"), -0.05f - 0.95f / 3.0f);
    EXPECT_FLOAT_EQ(scene.Z("Bottom"), -0.05f - 2.0f * 0.95f / 3.0f);
}

TEST(ZSorterTest, LayerDepths) {
    struct Case {
        float thickness;
        int layer;
        float expectedZ;
    };
    // The first depth of a layer is -layer * (thickness + 1) - 0.05, which leaves a gap of 1
    // between layers. Thickness 0.5 and layer 3 give -3 * 1.5 - 0.05 = -4.55.
    const std::vector<Case> cases = {
        {1.0f, 0, -0.05f}, {1.0f, 2, -4.05f}, {1.0f, 5, -10.05f}, {2.0f, 1, -3.05f}, {0.5f, 3, -4.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("thickness " + std::to_string(c.thickness) + ", layer " + std::to_string(c.layer));
        SortScene scene({{"Only", 1, 1, 0, c.layer}}, c.thickness);
        scene.sorter->FindSortables();
        scene.sorter->Sort();
        EXPECT_FLOAT_EQ(scene.Z("Only"), c.expectedZ);
        EXPECT_FLOAT_EQ(scene.Object("Only").position().x, 1.0f);
        EXPECT_FLOAT_EQ(scene.Object("Only").position().y, 1.0f);
    }
}

TEST(ZSorterTest, EveryLayerLiesInFrontOfTheLayersBelow) {
    // Many objects per layer, low and high on the screen: the layer decides first.
    std::vector<SortableAt> items;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> y(-10.0f, 10.0f);
    // i % 6 spreads the 60 objects evenly, ten to each of the layers 0 to 5.
    for (int i = 0; i < 60; ++i) items.push_back({"S" + std::to_string(i), 0, y(rng), 0, i % 6});
    for (float thickness : {1.0f, 0.3f, 3.0f}) {
        SCOPED_TRACE(thickness);
        SortScene scene(items, thickness);
        scene.sorter->FindSortables();
        scene.sorter->Sort();
        const auto& list = scene.sorter->sortables();
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1]->footLine(), list[i]->footLine());
        for (const game::ZSortable* a : list)
            for (const game::ZSortable* b : list) {
                // The double loop meets a pair in both orders, so testing one direction per rule
                // is enough. Equal foot lines within one layer are left unchecked.
                const float za = a->gameObject().position().z, zb = b->gameObject().position().z;
                if (a->layer() > b->layer()) {
                    EXPECT_LT(za, zb);
                } else if (a->layer() == b->layer() && a->footLine() < b->footLine()) {
                    EXPECT_LT(za, zb);
                }
            }
    }
}

TEST(ZSorterTest, TheFootLineIsLoweredByTheOffset) {
    // The foot lines are 5 - 4 = 1 for Tall and 2 - 0 = 2 for Short, so Tall sorts later although
    // its y is higher.
    SortScene scene({{"Tall", 0, 5, 4}, {"Short", 0, 2, 0}});
    scene.sorter->FindSortables();
    scene.sorter->Sort();
    EXPECT_EQ(scene.Order(), (std::vector<std::string>{"Short", "Tall"}));
    EXPECT_LT(scene.Z("Tall"), scene.Z("Short"));  // its feet are lower: nearer
}

// The foot line is worked out without the whole world position: it must still be exactly the
// position's y minus the offset, under moved, scaled and rotated parents.
TEST(ZSorterTest, TheFootLineFollowsTheWorldPositionUnderParents) {
    struct Case {
        const char* name;
        float outerRotation, innerScaleY;
    };
    // Rotation makes the world y depend on x as well, so a shortcut that only adds and scales y
    // would fail the last case.
    for (const Case& c : {Case{"plain", 0.0f, 1.0f}, Case{"scaled", 0.0f, 0.37f}, Case{"rotated", 33.0f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        engine::Engine eng;
        engine::GameObject& outer = eng.CreateObject("Room");
        outer.setLocalPosition({2.5f, -3.25f, -1});
        outer.transform().localRotation = c.outerRotation;
        outer.transform().localScale = {1.1f, 0.9f, 1};
        engine::GameObject& inner = outer.CreateChild("Corner");
        inner.setLocalPosition({0.3f, 1.7f, 0});
        inner.transform().localScale = {1, c.innerScaleY, 1};
        engine::GameObject& table = inner.CreateChild("Table");
        table.setLocalPosition({1.3f, 0.45f, 0});
        auto& sortable = table.AddComponent<game::ZSortable>();
        sortable.yOffset = 0.6f;
        // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ: both ways of computing must agree to the
        // last bit, or objects on one level could swap places.
        EXPECT_EQ(sortable.footLine(), table.position().y - 0.6f);
        EXPECT_EQ(outer.AddComponent<game::ZSortable>().footLine(), outer.position().y);
    }
}

TEST(ZSorterTest, ThicknessWithoutRoomLeavesDepthsUnchanged) {
    // The first object already lies 0.05 deep in its layer, so a thickness must exceed 0.05; the
    // value 0.05 itself counts as no room.
    for (float thickness : {0.0f, -1.0f, 0.05f, 0.02f}) {
        SCOPED_TRACE(thickness);
        SortScene scene({{"A", 0, 3, 0, 0, "ZSortable", 0.7f}, {"B", 0, 1, 0, 1, "ZSortable", -0.3f}}, thickness);
        scene.sorter->FindSortables();
        engine::LogCapture log;
        scene.sorter->Sort();
        EXPECT_FLOAT_EQ(scene.Z("A"), 0.7f);
        EXPECT_FLOAT_EQ(scene.Z("B"), -0.3f);
        // Zero and negative values pass without this message; 0.05 and 0.02 must log one that
        // names the field.
        EXPECT_EQ(log.Contains("layerThickness"), thickness > 0.0f);
    }
}

TEST(ZSorterTest, SortingSetsWorldDepthUnderAParent) {
    SortScene scene({{"Lone", 0, 0}});
    engine::GameObject& parent = scene.eng.CreateObject("Room");
    parent.setLocalPosition({2, 3, -1});
    engine::GameObject& child = parent.CreateChild("Table");
    child.setLocalPosition({1, 1, 0});
    child.AddComponent<game::BaseObject>();
    scene.sorter->FindSortables();
    scene.sorter->Sort();
    EXPECT_FLOAT_EQ(child.position().z, -0.05f);  // the top one of layer 0
    // Room's z of -1 is taken out of the local value: -0.05 - (-1) = 0.95. Table's world y of 3 +
    // 1 = 4 puts it ahead of Lone at 0.
    EXPECT_FLOAT_EQ(child.localPosition().z, 0.95f);
    EXPECT_EQ(child.position().x, 3.0f);
    EXPECT_EQ(child.position().y, 4.0f);
}

TEST(ZSorterTest, RuntimeSortablesLearnTheirSorter) {
    SortScene scene({{"Chef", 0, 1, 0, 1, "RuntimeSortable"}, {"Table", 0, 2}});
    auto* chef = scene.Object("Chef").GetComponent<world_test::RuntimeSortable>();
    ASSERT_NE(chef, nullptr);
    scene.sorter->FindSortables();
    // Finding alone does not introduce the sorter; Sort does.
    EXPECT_EQ(chef->zSorter(), nullptr);
    scene.sorter->Sort();
    EXPECT_EQ(chef->zSorter(), scene.sorter);
    EXPECT_FLOAT_EQ(scene.Z("Chef"), -2.05f);
}

TEST(ZSorterTest, FindSortablesTakesTheWholeSceneInactiveIncluded) {
    SortScene scene({{"A", 0, 0}, {"Hidden", 0, 1}});
    // Hidden is switched off itself, Nested below is off through its parent; both must still be
    // found.
    scene.Object("Hidden").SetActive(false);
    engine::GameObject& parent = scene.eng.CreateObject("Room");
    parent.SetActive(false);
    parent.CreateChild("Nested").AddComponent<game::BaseObject>();
    engine::GameObject& survivor = scene.eng.CreateObject("Survivor");  // another scene's
    survivor.AddComponent<game::ZSortable>();
    scene.eng.DontDestroyOnLoad(survivor);

    scene.sorter->FindSortables();
    std::vector<std::string> names = scene.Order();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Hidden", "Nested"}));

    scene.sorter->FindSortables();  // found afresh, not appended
    EXPECT_EQ(scene.sorter->sortables().size(), 3u);
}

TEST(ZSorterTest, AddedSortablesAreListedOnce) {
    SortScene scene({{"A", 0, 0}});
    auto& walker = scene.eng.CreateObject("Walker").AddComponent<game::ZSortable>();
    scene.sorter->AddSortable(walker);
    scene.sorter->AddSortable(walker);
    // A was loaded but FindSortables has not run, so the list holds Walker alone.
    EXPECT_EQ(scene.sorter->sortables().size(), 1u);
    EXPECT_TRUE(scene.sorter->RemoveSortable(walker));
    EXPECT_FALSE(scene.sorter->RemoveSortable(walker));
}

TEST(ZSorterTest, SortedSceneReloadsWithItsListAndDepths) {
    // The foot lines are 3, 0.5 and 2, so the list order is A, C, B although C lies in layer 4.
    SortScene scene({{"A", 0, 3, 0, 0}, {"B", 1, 1, 0.5f, 0}, {"C", 2, 2, 0, 4}}, 1.5f);
    scene.sorter->FindSortables();
    scene.sorter->Sort();
    const std::vector<std::string> order = scene.Order();
    const json written = engine::SceneSerializer::Write(scene.eng.activeScene());

    engine::Engine reloaded;
    reloaded.LoadSceneFromJson("Z", written.dump(2), "Z.json");
    auto* sorter = reloaded.FindObjectOfType<game::ZSorter>();
    ASSERT_NE(sorter, nullptr);
    EXPECT_FLOAT_EQ(sorter->layerThickness, 1.5f);
    std::vector<std::string> names;
    for (const game::ZSortable* s : sorter->sortables()) names.push_back(s->gameObject().name());
    EXPECT_EQ(names, order);
    // Exact equality: writing and reading must not lose a bit of the depths.
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(reloaded.activeScene().Find(name)->position().z, scene.Z(name)) << name;
    auto* c = reloaded.activeScene().Find("C")->GetComponent<game::ZSortable>();
    EXPECT_EQ(c->layer(), game::EZSortingLayer::layer4);
}

TEST(ZSorterTest, ALayerOutsideTheSixIsABadFile) {
    // The nearest values outside the valid range 0 to 5.
    for (int layer : {-1, 6}) {
        engine::Engine eng;
        const json doc = {{"scene", "Z"},
                          {"objects",
                           {{{"id", 7},
                             {"name", "Lamp"},
                             {"components", {{{"type", "BaseObject"}, {"fields", {{"_layer", layer}}}}}}}}}};
        try {
            eng.LoadSceneFromJson("Z", doc.dump(), "Z.json");
            // Reached when nothing was thrown; without it an accepted layer would pass the test.
            ADD_FAILURE() << "layer " << layer << " was accepted";
        } catch (const engine::SerializationError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Z.json"), std::string::npos) << message;
            EXPECT_NE(message.find("Lamp"), std::string::npos) << message;
            EXPECT_NE(message.find("_layer"), std::string::npos) << message;
        }
    }
}

}  // namespace

namespace {

// The table search against the plain scan over random restaurants: characters and standing
// objects on a coarse grid of foot lines (level, within the tolerance, mirrored on both sides),
// characters moving between searches, standing objects moving between steps, objects switched
// on and off and taken off and back onto the list. Any other answer is a fault.
TEST(ZSorterTest, TheTableSearchFindsWhatTheScanFinds) {
    std::mt19937 random(20261224u);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Nine rows from -2 to 2 in steps of 0.5, plus a small nudge: pick(9) = 6 with the nudge -0.01
    // gives 0.99. So few rows make level and almost level foot lines frequent.
    const auto gridY = [&]() {
        static constexpr float kNudges[] = {0.0f, 0.0f, 0.005f, -0.01f, 0.02f};
        return static_cast<float>(pick(9) - 4) * 0.5f + kNudges[pick(5)];
    };
    for (int restaurant = 0; restaurant < 40; ++restaurant) {
        std::vector<SortableAt> items;
        const int count = 2 + pick(16);
        for (int i = 0; i < count; ++i) {
            SortableAt s{"S" + std::to_string(i), 0.0f, gridY(), pick(3) == 0 ? 0.5f : 0.0f, pick(3)};
            if (pick(2) == 0) s.type = "RuntimeSortable";
            items.push_back(s);
        }
        SortScene scene(items);
        scene.sorter->FindSortables();
        std::vector<game::ZSortable*> all = scene.sorter->sortables();
        // The copy keeps all objects for the whole run while the sorter's list loses and regains
        // members. Taking them off and adding them back shuffled keeps the searches from relying
        // on the order FindSortables left.
        std::shuffle(all.begin(), all.end(), random);
        for (game::ZSortable* s : all) scene.sorter->RemoveSortable(*s);
        for (game::ZSortable* s : all) scene.sorter->AddSortable(*s);

        for (int round = 0; round < 60; ++round) {
            game::ZSortable* changed = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
            engine::GameObject& object = changed->gameObject();
            const bool moving = dynamic_cast<world_test::RuntimeSortable*>(changed) != nullptr;
            // Draws 0 and 1 change which objects are active or listed. Draw 2 ticks and then falls
            // into the move, and 3 and 4 go straight to it, where characters always move and
            // standing objects one time in three.
            switch (pick(5)) {
                case 0: object.SetActive(!object.activeSelf()); break;
                case 1:
                    if (!scene.sorter->RemoveSortable(*changed)) scene.sorter->AddSortable(*changed);
                    break;
                case 2: scene.eng.Tick(0.02f); [[fallthrough]];  // standing objects move between steps
                default:
                    if (moving || pick(3) == 0) {
                        // A standing object gets a tick before it moves, whereas a RuntimeSortable
                        // may move between two searches without one.
                        if (!moving) scene.eng.Tick(0.02f);
                        object.setPosition({0.0f, gridY(), 0.0f});
                    }
            }
            for (game::ZSortable* self : all) {
                const float own = pick(4) == 0 ? gridY() : self->footLine();
                // The start value -99 lies far outside the grid. The feet are compared when the
                // scan found an object, so the value is not judged otherwise.
                float fastFoot = -99.0f, scanFoot = -99.0f;
                const game::ZSortable* fast = scene.sorter->FindClosest(*self, own, fastFoot);
                const game::ZSortable* scan = scene.sorter->FindClosestByScan(*self, own, scanFoot);
                ASSERT_EQ(fast, scan) << "restaurant " << restaurant << " round " << round << " self "
                                      << self->gameObject().name() << " own " << own << ": "
                                      << (fast ? fast->gameObject().name() : "none") << " instead of "
                                      << (scan ? scan->gameObject().name() : "none");
                if (scan) {
                    ASSERT_EQ(fastFoot, scanFoot);
                }
            }
        }
    }
}

}  // namespace
