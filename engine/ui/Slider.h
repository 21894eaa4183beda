#pragma once
// A value between a minimum and a maximum (0 and 1 unless authored), shown by a fill and
// optionally a handle, and set by pressing and dragging along it while it is usable.
// A fill whose image is filled shows the value as its fill amount; any other fill is
// stretched over that part of its parent (the fill area) by its anchors. The handle is
// pinned at the value along its parent.
// Every change of the value raises onValueChanged and runs the configured actions; an
// action without an argument of its own receives the new value.
#include <array>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { leftToRight, rightToLeft, bottomToTop, topToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::string_view, 4> kNames{"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
};

class Slider : public Selectable {
public:
    static void Fields(FieldVisitor& v, Slider& self);

    float value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers); raises onValueChanged when the
    // value changes.
    void setValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    // The range; the value is clamped into it without notice.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return _wholeNumbers; }
    void setWholeNumbers(bool on);
    // The value as a fraction of the range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);
    SliderDirection direction() const { return _direction; }
    void setDirection(SliderDirection d);

    RectTransform* fillRect() const { return _fillRect; }
    void setFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return _handleRect; }
    void setHandleRect(RectTransform* handle);

    Event<float> onValueChanged;
    ActionList& onValueChangedActions() { return _onValueChanged; }

    void HandlePointerDown(const PointerEvent& e) override;
    void HandleDrag(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    bool horizontal() const;
    bool reversed() const;

    RectTransform* _fillRect = nullptr;
    RectTransform* _handleRect = nullptr;
    SliderDirection _direction = SliderDirection::leftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    ActionList _onValueChanged;
};

}  // namespace engine
