#pragma once
// The pile of coins a satisfied customer may leave at its waiting place, collected with a tap.
// Every waiting place has one, hidden until a tip is left there. The clients controller shows
// it, or adds to it while it is still showing; a tap hides it and, through the clients
// controller, credits its value. Its value is not cleared when picked: a hidden tip is always
// given a fresh value before it is shown again.
#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "game/core/orders/TipCurrency.h"
#include "game/world/BaseObject.h"

namespace game {

class Tip : public BaseObject {
public:
    // Any tip has just been shown (not raised when a showing tip grows).
    static inline engine::SessionEvent<Tip*> OnAnyTipShowed;
    // This tip has been tapped; it is hidden already and its value is the full amount.
    engine::Event<Tip*> OnTipPicked;

    // Index of the waiting place the tip belongs to.
    int waitingPositionIdx() const { return _waitingPositionIdx; }
    const TipCurrency& value() const { return _value; }
    // Whether the tip is showing (its object is active).
    bool active() const;

    void SetPositionIndex(int idx) { _waitingPositionIdx = idx; }
    void Initialize(const TipCurrency& tip) { _value = tip; }
    // Adds to the amount; the currency stays.
    void IncreaseValue(const ScalableCurrency& value);
    // Switches the tip's object on, then raises OnAnyTipShowed.
    void ShowTip();
    // The tap: the revenue sound, the tip hides, then OnTipPicked.
    void OnMouseClick() override;

private:
    // Given at run time by the clients controller; the look is the object's other components.
    int _waitingPositionIdx = 0;
    TipCurrency _value;
};

}  // namespace game
