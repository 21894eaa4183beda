#pragma once
// The upgrades window's card: the one-shot upgrade card with its title and body in the player's
// language, filled again at every language change.
//   { "type": "AffectorCard", "fields": { "_icon": {"ref": 3, "component": "Image"}, "_subIcon": ...,
//     "_title": {"ref": 5, "component": "Text"}, "_body": ..., "_price": ..., "_buyButton": ... } }
#include "engine/scene/FieldVisitor.h"
#include "game/ui/ILocalizable.h"
#include "game/upgrades/AffectorUIProvider.h"

namespace game {

class AffectorCard : public AffectorUIProvider, public ILocalizable {
public:
    // The title and the body from the table, when the card has both ids.
    void Localize() override;

    static void Fields(engine::FieldVisitor& v, AffectorCard& self);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
