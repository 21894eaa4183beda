// The press effect: pressing plays the curve on the button's scale, releasing plays it back.
#include "game/ui/ButtonAnimationHandler.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

namespace {

using engine::AnimationCurve;
using engine::Vec3;

// Puts one button on the test canvas with a curve that shrinks it from 1 to 0.8 in 0.1 s, reading
// the handler's fields straight from JSON instead of from a scene. The fields are filled before
// the first frame runs.
class ButtonAnimationHandlerTest : public ui_test::UiTest {
protected:
    ButtonAnimationHandlerTest() {
        button = &MakeButton(*canvasObject, "Button", {0, 0});
        engine::FieldVisitor::Mode read = engine::FieldVisitor::Mode::Read;
        nlohmann::json fields = nlohmann::json::parse(R"({"_curve": {"keys": [[0, 1], [0.1, 0.8]]}})");
        engine::FieldVisitor v(read, fields, nullptr, nullptr, "test");
        auto& handler = button->gameObject().AddComponent<game::ButtonAnimationHandler>();
        game::ButtonAnimationHandler::Fields(v, handler);
        eng.Tick(0.02f);
    }
    Vec3 Scale() const { return button->transform().localScale; }
    // Three times the length of the curve, so an animation that was started has ended by then.
    void Settle() { eng.RunFor(0.3, 0.02f); }

    engine::Button* button = nullptr;
    const engine::Vec2 centre = Screen({0, 0});
};

TEST_F(ButtonAnimationHandlerTest, PressingShrinksAndReleasingRestores) {
    Press(centre);
    eng.Tick(0.02f);
    EXPECT_LT(Scale().x, 1.0f);
    // z keeps 1 during the animation and joins the other two only at its end.
    EXPECT_EQ(Scale().z, 1.0f);
    Settle();
    EXPECT_EQ(Scale(), (Vec3{0.8f, 0.8f, 0.8f}));
    Release(centre);
    eng.Tick(0.02f);
    EXPECT_GT(Scale().x, 0.8f);
    Settle();
    EXPECT_EQ(Scale(), (Vec3{1, 1, 1}));
}

TEST_F(ButtonAnimationHandlerTest, AButtonThatCannotBeUsedDoesNotMove) {
    // The press is refused, so the release has nothing to play back either.
    button->setInteractable(false);
    Press(centre);
    Settle();
    Release(centre);
    Settle();
    EXPECT_EQ(Scale(), (Vec3{1, 1, 1}));
}

TEST_F(ButtonAnimationHandlerTest, AButtonTurnedOffWhileHeldStillSpringsBack) {
    Press(centre);
    Settle();
    // Turned off after the press has played. Refusing the release as well would leave the button
    // stuck at 0.8.
    button->setInteractable(false);
    Release(centre);
    Settle();
    EXPECT_EQ(Scale(), (Vec3{1, 1, 1}));
}

TEST_F(ButtonAnimationHandlerTest, AButtonHiddenMidAnimationComesBackAtRest) {
    // A click that closes the button's window stops the release animation where it is.
    button->onClick += engine::Delegate<>::FromCallable([this] { button->gameObject().SetActive(false); });
    Tap(centre);
    button->gameObject().SetActive(true);
    // No frame runs after the button is shown again, so its scale has to be restored by the
    // switching itself and not by an animation.
    EXPECT_EQ(Scale(), (Vec3{1, 1, 1}));
}

}  // namespace
