#pragma once
// A headless engine with a screen canvas and an event system, helpers that build interface
// elements in code and taps driven through the engine's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace ui_test {

// Records configured calls made from scene data.
class UiTestProbe : public engine::Component {
public:
    std::vector<std::string> calls;
    static void Fields(engine::FieldVisitor& v, UiTestProbe&) {
        v.method("Hit", &UiTestProbe::Hit);
        v.method("TakeInt", &UiTestProbe::TakeInt);
        v.method("TakeFloat", &UiTestProbe::TakeFloat);
    }
    void Hit() { calls.push_back("Hit"); }
    void TakeInt(int n) { calls.push_back("int " + std::to_string(n)); }
    void TakeFloat(float f) { calls.push_back("float " + std::to_string(f)); }
};

struct Placement {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 sizeDelta{100.0f, 100.0f};
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        eng.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        canvasObject = &eng.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    engine::GameObject& Element(engine::GameObject& parent, const std::string& name, const Placement& p = {}) {
        engine::GameObject& o = eng.CreateObject(name, &parent);
        auto& r = o.AddComponent<engine::RectTransform>();
        r.setAnchors(p.anchorMin, p.anchorMax);
        r.setPivot(p.pivot);
        r.setSizeDelta(p.sizeDelta);
        r.setAnchoredPosition(p.position);
        return o;
    }
    // A button with an image, centred at `centre` (canvas space, y up) on `parent`.
    engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, engine::Vec2 centre,
                               engine::Vec2 size = {100.0f, 60.0f}) {
        engine::GameObject& o = Element(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size});
        o.AddComponent<engine::UiImage>().setSprite("UI/Default/Button");
        return o.AddComponent<engine::Button>();
    }

    // Screen points are logical pixels with y down; the centre of the screen is (270, 480).
    static engine::Vec2 Screen(engine::Vec2 canvasPoint) { return {270.0f + canvasPoint.x, 480.0f - canvasPoint.y}; }

    void Press(engine::Vec2 screen) {
        eng.input().PointerDown(screen);
        eng.Tick(0.02f);
    }
    void Release(engine::Vec2 screen) {
        eng.input().PointerUp(screen);
        eng.Tick(0.02f);
    }
    void Tap(engine::Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    void TapCanvas(engine::Vec2 canvasPoint) { Tap(Screen(canvasPoint)); }

    engine::Engine eng;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
