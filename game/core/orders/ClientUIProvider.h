#pragma once
// The speech bubble above a customer: the icons of the ordered items while the order is open,
// a heart once the order is complete and the customer is about to leave, nothing otherwise.
// It redraws whenever the customer raises OnClientUIUpdate: when a worker has taken the order,
// when an item is handed over and when the customer leaves.
//
// Scene fields: "_client" (AbstractClient), "_bubble" (the object shown or hidden as a whole),
// "_iconsContainer" (the icon row, an ILayoutElement) and "_icons" (IIconAmountHandler slots,
// at least one). Icons are named by path: the configuration's item-sprite folder, '/', and the
// item type's name or "heart".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class GameObject;
}

namespace game {

class AbstractClient;
class IIconAmountHandler;
class ILayoutElement;

class ClientUIProvider : public engine::Component {
public:
    static constexpr std::string_view _heartIconName = "heart";

    void SetBubble();

    // For bubbles built in code; scenes author the same fields. Takes effect when it starts.
    void setClient(AbstractClient* client) { _client = client; }
    void setBubble(engine::GameObject* bubble) { _bubble = bubble; }
    void setIconsContainer(ILayoutElement* container) { _iconsContainer = container; }
    void setIcons(std::vector<IIconAmountHandler*> icons) { _icons = std::move(icons); }

    static void Fields(engine::FieldVisitor& v, ClientUIProvider& self);

protected:
    void Start() override;

private:
    void ShowIcon(std::size_t slot, const std::string& spritePath, int amount);
    void HideIconsFrom(std::size_t slot);
    void SetBubbleShown(bool shown);

    AbstractClient* _client = nullptr;
    engine::GameObject* _bubble = nullptr;
    ILayoutElement* _iconsContainer = nullptr;
    std::vector<IIconAmountHandler*> _icons;
    engine::Subscription _clientUIUpdate;
};

}  // namespace game
