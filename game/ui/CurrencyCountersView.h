#pragma once
// The coin and gem counters of the screen's top bar. Each amount label sits inside its
// counter (the label's parent, with the currency icon), so showing or hiding a currency
// shows or hides the whole counter.
//   { "type": "CurrencyCountersView", "fields": { "_coinsText": {"ref": 40, "component": "Text"},
//     "_gemsText": {"ref": 44, "component": "Text"} } }
#include "engine/scene/FieldVisitor.h"
#include "game/economy/CurrencyControllerUIProvider.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CurrencyCountersView : public CurrencyControllerUIProvider {
public:
    void ShowCurrencyCounter(ECurrencyType type) override;
    void HideCurrencyCounter(ECurrencyType type) override;

    void setTexts(engine::Text* coinsText, engine::Text* gemsText) {
        _coinsText = coinsText;
        _gemsText = gemsText;
    }

    static void Fields(engine::FieldVisitor& v, CurrencyCountersView& self);

protected:
    void ShowAmount(ECurrencyType type, const ScalableCurrency& amount) override;

private:
    engine::Text* TextOf(ECurrencyType type) const;
    // The counter of `type`: its label's parent (the label itself when it has none).
    engine::GameObject* CounterOf(ECurrencyType type) const;
    void SetCounterActive(ECurrencyType type, bool active);

    engine::Text* _coinsText = nullptr;
    engine::Text* _gemsText = nullptr;
};

}  // namespace game
