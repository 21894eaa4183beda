/*
 * Checks that a tap on an interface panel does not raise the world's empty-click event, while a
 * tap beside it does. The fixture sets up the input handler, the gate next to the event system,
 * and a panel on a canvas; TapAt sends taps through the engine's input and a delegate counts the
 * events.
 */
#include "game/ui/UiInputGate.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/world/InputHandler.h"

namespace {

// A panel over the lower half of the screen; the upper half shows the bare restaurant.
class UiInputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng.CreateObject("Main Camera").AddComponent<engine::Camera>();
        eng.CreateObject("Input").AddComponent<game::InputHandler>();
        engine::GameObject& events = eng.CreateObject("Event System");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<game::UiInputGate>();
        engine::GameObject& canvas = eng.CreateObject("Interface");
        canvas.AddComponent<engine::Canvas>();
        panel = &eng.CreateObject("Panel", &canvas);
        auto& rect = panel->AddComponent<engine::RectTransform>();
        // Anchors measure up from the bottom and tap positions down from the top, so y 800 hits
        // the panel and y 200 misses it.
        rect.setAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
        rect.setSizeDelta({0.0f, 0.0f});
        panel->AddComponent<engine::UiImage>();
        game::InputHandler::OnEmptyClick += counter;
        eng.Tick(0.02f);
    }
    // The event is static and outlives the fixture, so a delegate left in it would point at a
    // destroyed object.
    void TearDown() override { game::InputHandler::OnEmptyClick -= counter; }

    // Press and release each get their own frame.
    void TapAt(engine::Vec2 screen) {
        eng.input().PointerDown(screen);
        eng.Tick(0.02f);
        eng.input().PointerUp(screen);
        eng.Tick(0.02f);
    }

    engine::Engine eng;
    engine::GameObject* panel = nullptr;
    int emptyTaps = 0;
    engine::Delegate<> counter = engine::Delegate<>::FromCallable([this] { ++emptyTaps; });
};

TEST_F(UiInputGateTest, TapsOnAWidgetStayOffTheWorldAndOthersReachIt) {
    TapAt({270.0f, 800.0f});  // on the panel
    EXPECT_EQ(emptyTaps, 0);
    TapAt({270.0f, 200.0f});  // above it
    EXPECT_EQ(emptyTaps, 1);

    panel->SetActive(false);
    TapAt({270.0f, 800.0f});
    EXPECT_EQ(emptyTaps, 2);
}

}  // namespace
