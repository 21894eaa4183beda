#pragma once
// An icon slot of a speech bubble: a picture and, in a small badge, how many. A negative
// amount hides the badge (the count label's parent), so the heart of a finished order stands
// alone.
//   { "type": "IconAmountHandler", "fields": { "_icon": {"ref": 8, "component": "Image"},
//                                               "_amountText": {"ref": 10, "component": "Text"} } }
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/IIconAmountHandler.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class IconAmountHandler : public engine::Component, public IIconAmountHandler {
public:
    // `spritePath` names the sprite among the game's resources ("Sprites/ResourceIcons/coffee").
    void Set(const std::string& spritePath, int amount) override;

    engine::UiImage* icon() const { return _icon; }
    void setIcon(engine::UiImage* icon) { _icon = icon; }
    engine::Text* amountText() const { return _amountText; }
    void setAmountText(engine::Text* text) { _amountText = text; }

    static void Fields(engine::FieldVisitor& v, IconAmountHandler& self);

private:
    // The object shown or hidden with the count: the label's parent (its badge), or the label
    // itself when it has none.
    engine::GameObject& AmountHolder() const;

    engine::UiImage* _icon = nullptr;
    engine::Text* _amountText = nullptr;
};

}  // namespace game
