#pragma once
// The press effect of a button: pressing plays _curve on the button's scale, releasing plays
// it backwards. A button that cannot be used does not react to a press.
//   { "type": "ButtonAnimationHandler", "fields": { "_button": {"ref": 7, "component": "Button"},
//                                                   "_curve": { "keys": [[0, 1], [0.08, 0.92]] } } }
// Without _button it works the button on its own object.
#include <optional>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/BasicAnimations.h"

namespace engine {
class Button;
}

namespace game {

class ButtonAnimationHandler : public engine::Component {
public:
    static void Fields(engine::FieldVisitor& v, ButtonAnimationHandler& self);

    engine::Button* button() const { return _button; }
    const engine::AnimationCurve& curve() const { return _curve; }

    void OnPointerDown();
    void OnPointerUp();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Play(bool flip);

    engine::Button* _button = nullptr;
    engine::AnimationCurve _curve;
    std::optional<BasicAnimations> _basicAnimations;
    engine::Subscription _pointerDown;
    engine::Subscription _pointerUp;
    // A press was played and its release not yet: the button is off its resting scale.
    bool _pressedLook = false;
    // The button's scale has been animated since it was last put at rest.
    bool _animated = false;
};

}  // namespace game
