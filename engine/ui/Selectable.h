#pragma once
// The base of the widgets a player works (buttons, sliders, drop-downs): whether it can be
// used now, and the look of its target graphic in each state. A widget is usable when it is
// interactable, active and enabled and every canvas group above it allows interaction.
// The look: with a colour tint, the target graphic is tinted by the state's colour; with a
// sprite swap, a target image shows the state's sprite where one is set. Disabled wins over
// pressed. The target graphic is on the widget's object or below it; it reads the look when
// it is drawn, so the look always matches the state.
//
// OnPointerDown and OnPointerUp are raised for every press and release on the widget, usable
// or not, so press animations can decide for themselves.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Graphic;

enum class SelectableTransition { none, colorTint, spriteSwap };
enum class SelectionState { normal, pressed, disabled };

template <>
struct EnumNames<SelectableTransition> {
    static constexpr std::array<std::string_view, 3> kNames{"none", "colorTint", "spriteSwap"};
};

class Selectable : public Component, public IPointerHandler {
public:
    static void Fields(FieldVisitor& v, Selectable& self);

    bool interactable() const { return _interactable; }
    void setInteractable(bool on);
    // Usable right now (see the class comment).
    bool IsInteractable() const;
    SelectionState state() const;
    bool pressed() const { return _pressed; }

    // The graphic that shows the state: the authored one, else the first on this object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    SelectableTransition transition() const { return _transition; }
    void setTransition(SelectableTransition t) { _transition = t; }
    const Color& normalColor() const { return _normalColor; }
    void setNormalColor(const Color& c) { _normalColor = c; }
    const Color& pressedColor() const { return _pressedColor; }
    void setPressedColor(const Color& c) { _pressedColor = c; }
    const Color& disabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color& c) { _disabledColor = c; }
    const std::string& pressedSprite() const { return _pressedSprite; }
    void setPressedSprite(std::string name) { _pressedSprite = std::move(name); }
    const std::string& disabledSprite() const { return _disabledSprite; }
    void setDisabledSprite(std::string name) { _disabledSprite = std::move(name); }

    // The tint and sprite (empty: the graphic's own) the target graphic shows now.
    struct Look {
        Color tint;
        std::string_view sprite;
    };
    Look look() const;

    Event<> OnPointerDown;
    Event<> OnPointerUp;

    void HandlePointerDown(const PointerEvent& e) override;
    void HandlePointerUp(const PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    bool _interactable = true;
    Graphic* _targetGraphic = nullptr;
    SelectableTransition _transition = SelectableTransition::colorTint;
    Color _normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string _pressedSprite;
    std::string _disabledSprite;

    bool _pressed = false;
};

}  // namespace engine
