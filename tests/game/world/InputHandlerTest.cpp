#include "game/world/InputHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/BaseObject.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A placed object that records its taps in a shared log, so the order against
// OnObjectClicked is visible.
class TappableObject : public game::BaseObject {
public:
    void OnMouseClick() override {
        if (log) log->push_back("tap " + gameObject().name());
    }
    std::vector<std::string>* log = nullptr;
};
REGISTER_COMPONENT(TappableObject, game::BaseObject);

// Keeps its object across scene loads from inside a level's systems object, as the currency
// controller does.
class KeptAcrossLoads : public engine::Component {
protected:
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};
REGISTER_COMPONENT(KeptAcrossLoads, engine::Component);

class InputHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The camera looks at (10, 0) so that screen and world coordinates differ.
        GameObject& cameraObject = eng.CreateObject("Main Camera");
        cameraObject.setPosition({10.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        handler = &eng.CreateObject("Input").AddComponent<game::InputHandler>();
        game::InputHandler::OnObjectClicked += engine::Delegate<game::BaseObject*>(this, &InputHandlerTest::Clicked);
        game::InputHandler::OnEmptyClick += engine::Delegate<>(this, &InputHandlerTest::EmptyClick);
        eng.Tick(0.02f);
    }
    void TearDown() override {
        game::InputHandler::OnObjectClicked -= engine::Delegate<game::BaseObject*>(this, &InputHandlerTest::Clicked);
        game::InputHandler::OnEmptyClick -= engine::Delegate<>(this, &InputHandlerTest::EmptyClick);
    }

    void Clicked(game::BaseObject* object) { log.push_back("clicked " + object->gameObject().name()); }
    void EmptyClick() { log.push_back("empty"); }

    // A 1×1 box collider at `position`, with a tappable object on it unless `tappable` is false.
    GameObject& Box(const std::string& name, Vec3 position, GameObject* parent = nullptr, bool tappable = true) {
        GameObject& object = eng.CreateObject(name, parent);
        object.transform().localPosition = position;
        object.AddComponent<engine::BoxCollider2D>();
        if (tappable) Tappable(object);
        return object;
    }
    TappableObject& Tappable(GameObject& object) {
        auto& tappable = object.AddComponent<TappableObject>();
        tappable.log = &log;
        return tappable;
    }
    Vec2 ScreenOf(Vec2 world) const {
        const SDL_FPoint s = camera->View(540.0f, 960.0f).WorldToScreen(SDL_FPoint{world.x, world.y});
        return {s.x, s.y};
    }
    // The pointer goes down over a world point and the frame runs.
    void TapAt(Vec2 world) {
        eng.input().PointerDown(ScreenOf(world));
        eng.Tick(0.02f);
        eng.input().PointerUp(ScreenOf(world));
        eng.Tick(0.02f);
    }

    // A restaurant whose camera looks at its station at (x, 0); with `systems` also the
    // level's systems object: something kept across loads, then the input handler.
    void LoadLevel(const std::string& name, int x, bool systems) {
        const std::string at = "[" + std::to_string(x) + ", 0, ";
        std::string objects = R"({ "id": 1, "name": "Main Camera", "transform": { "position": )" + at +
                              R"(-10] }, "components": [ { "type": "Camera" } ] },
            { "id": 5, "name": "Station )" +
                              name + R"(", "transform": { "position": )" + at + R"(0] },
              "components": [ { "type": "BoxCollider2D" }, { "type": "TappableObject" } ] })";
        if (systems)
            objects += R"(, { "id": 2, "name": "Systems", "children": [3, 4] },
                { "id": 3, "name": "Currency", "components": [ { "type": "KeptAcrossLoads" } ] },
                { "id": 4, "name": "Input", "components": [
                  { "type": "InputHandler", "fields": { "_camera": { "ref": 1, "component": "Camera" } } } ] })";
        eng.LoadSceneFromJson(name, R"({ "scene": ")" + name + R"(", "objects": [ )" + objects + " ] }",
                              name + ".json");
        eng.activeScene().Find("Station " + name)->GetComponent<TappableObject>()->log = &log;
        eng.Tick(0.02f);
    }
    // A tap in the middle of the screen, where each level's camera looks.
    void TapCentre() {
        eng.input().PointerDown({270.0f, 480.0f});
        eng.Tick(0.02f);
        eng.input().PointerUp({270.0f, 480.0f});
        eng.Tick(0.02f);
    }

    engine::Engine eng;
    engine::Camera* camera = nullptr;
    game::InputHandler* handler = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputHandlerTest, TapRunsTheObjectsHookThenRaisesObjectClicked) {
    Box("Station", {10.0f, 1.0f, 0.0f});
    TapAt({10.2f, 1.1f});
    EXPECT_EQ(log, (std::vector<std::string>{"tap Station", "clicked Station"}));
}

TEST_F(InputHandlerTest, TapReachesTheFrontmostObject) {
    Box("Floor", {10.0f, 0.0f, 1.0f});
    Box("Counter", {10.0f, 0.0f, -0.5f});
    Box("Chair", {10.0f, 0.0f, 0.2f});
    TapAt({10.0f, 0.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"tap Counter", "clicked Counter"}));
}

TEST_F(InputHandlerTest, ChildColliderReachesItsParentButNotItsGrandparent) {
    GameObject& line = Box("Line", {10.0f, 3.0f, 0.0f});
    line.GetComponent<engine::BoxCollider2D>()->setSize({0.1f, 0.1f});
    Box("Picture", {0.0f, -1.0f, 0.0f}, &line, /*tappable=*/false);  // world (10, 2)

    GameObject& holder = eng.CreateObject("Holder");
    holder.transform().localPosition = {14.0f, 0.0f, 0.0f};
    Tappable(holder);
    GameObject& frame = eng.CreateObject("Frame", &holder);
    Box("Deep picture", {0.0f, 0.0f, 0.0f}, &frame, /*tappable=*/false);  // world (14, 0)

    TapAt({10.0f, 2.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"tap Line", "clicked Line"}));
    log.clear();
    TapAt({14.0f, 0.0f});
    EXPECT_TRUE(log.empty()) << "a grandparent is not searched, and a hit is not an empty tap";
}

TEST_F(InputHandlerTest, TapOnNothingRaisesEmptyClick) {
    Box("Station", {10.0f, 1.0f, 0.0f});
    GameObject& hidden = Box("Hidden", {12.0f, 0.0f, 0.0f});
    hidden.SetActive(false);
    TapAt({8.0f, -3.0f});
    TapAt({12.0f, 0.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "empty"})) << "a switched-off object takes no taps";
}

TEST_F(InputHandlerTest, HoldingThePointerTapsOnceInTheFrameItWentDown) {
    Box("Station", {10.0f, 1.0f, 0.0f});
    eng.input().PointerDown(ScreenOf({10.0f, 1.0f}));
    for (int frame = 0; frame < 5; ++frame) eng.Tick(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"tap Station", "clicked Station"}));
    EXPECT_TRUE(eng.input().pointerHeld());
}

TEST_F(InputHandlerTest, TapTakenByTheInterfaceDoesNotReachTheWorld) {
    Box("Station", {10.0f, 1.0f, 0.0f});
    // A button over the upper half of the screen.
    std::vector<Vec2> asked;
    handler->setInterfaceHitTest([&asked](Vec2 screen) {
        asked.push_back(screen);
        return screen.y < 480.0f;
    });
    TapAt({10.0f, 1.0f});  // above the centre: on the button
    TapAt({8.0f, -3.0f});  // below: nothing there
    EXPECT_EQ(log, (std::vector<std::string>{"empty"}));
    ASSERT_EQ(asked.size(), 2u) << "asked once per tap, not while the pointer is up";
    EXPECT_EQ(asked[0], ScreenOf({10.0f, 1.0f}));
}

TEST_F(InputHandlerTest, ColliderWithoutPlacedObjectIsNeitherAClickNorEmpty) {
    Box("Wall", {10.0f, 0.0f, 0.0f}, nullptr, /*tappable=*/false);
    TapAt({10.0f, 0.0f});
    EXPECT_TRUE(log.empty());
}

// The scene's first camera looks at the origin; the handler is given the second one, which
// looks at (-20, 0), where the station is.
TEST_F(InputHandlerTest, AuthoredCameraIsUsedInsteadOfTheScenesFirst) {
    eng.LoadSceneFromJson("Taps", R"({ "scene": "Taps", "objects": [
        { "id": 1, "name": "Main Camera", "transform": { "position": [0, 0, -10] },
          "components": [ { "type": "Camera" } ] },
        { "id": 2, "name": "Side Camera", "transform": { "position": [-20, 0, -10] },
          "components": [ { "type": "Camera" } ] },
        { "id": 3, "name": "Input", "components": [
          { "type": "InputHandler", "fields": { "_camera": { "ref": 2, "component": "Camera" } } } ] },
        { "id": 4, "name": "Station", "transform": { "position": [-20, 0, 0] },
          "components": [ { "type": "BoxCollider2D" }, { "type": "TappableObject" } ] }
    ] })",
                          "taps test");
    eng.activeScene().Find("Station")->GetComponent<TappableObject>()->log = &log;
    eng.Tick(0.02f);
    eng.input().PointerDown({270.0f, 480.0f});  // the centre of the screen
    eng.Tick(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"tap Station", "clicked Station"}));
}

// Moving out: the next restaurant replaces the level while its currency object lives on. Only
// that object may survive; the old level's input handler, with the old camera, must not.
TEST_F(InputHandlerTest, AfterMovingOutTapsGoThroughTheNewLevelsCameraOnce) {
    LoadLevel("A", 0, true);
    TapCentre();
    EXPECT_EQ(log, (std::vector<std::string>{"tap Station A", "clicked Station A"}));
    log.clear();
    LoadLevel("B", 30, true);
    TapCentre();
    EXPECT_EQ(log, (std::vector<std::string>{"tap Station B", "clicked Station B"}));
    std::vector<std::string> kept;
    for (const auto& root : eng.persistentScene().roots()) kept.push_back(root->name());
    EXPECT_EQ(kept, (std::vector<std::string>{"Currency", "Currency"})) << "one per level, no systems object";
    EXPECT_EQ(eng.FindObjectsOfType<game::InputHandler>().size(), 1u);
}

// A handler that is itself kept across loads taps through the camera of the scene in front:
// the one it was authored with went with the old scene.
TEST_F(InputHandlerTest, AHandlerKeptAcrossLoadsTapsThroughTheNextScenesCamera) {
    LoadLevel("A", 0, true);
    eng.DontDestroyOnLoad(*eng.activeScene().Find("Systems/Input"));
    LoadLevel("B", 30, false);
    TapCentre();
    EXPECT_EQ(log, (std::vector<std::string>{"tap Station B", "clicked Station B"}));
}

}  // namespace
