/*
 * Draws a customer's bubble afresh on each update event instead of tracking changes. Start hides
 * the bubble and connects SetBubble, which looks up the customer's order each time and falls back
 * on the customer's state when there is none. The icon slots are reused between drawings, so each
 * drawing fills slots from the front and switches off the rest.
 */
#include "game/core/orders/ClientUIProvider.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigSetter.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/IIconAmountHandler.h"
#include "game/core/orders/ILayoutElement.h"
#include "game/core/orders/Order.h"
#include "game/core/orders/TaskManager.h"

namespace game {

REGISTER_COMPONENT(ClientUIProvider, engine::Component);

void ClientUIProvider::Fields(engine::FieldVisitor& v, ClientUIProvider& self) {
    v("_client", self._client);
    v("_bubble", self._bubble);
    v("_iconsContainer", self._iconsContainer);
    v("_icons", self._icons);
}

void ClientUIProvider::SetBubble() {
    if (!_client) return;
    const std::string& folder = ConfigSetter::config(engine().resources()).pathToResourceSprites();
    const Order* order = TaskManager::GetOrderByClient(_client);
    if (!order) {
        // The state alone separates a leaving customer from one just served, so it has to be set
        // before the update is raised.
        if (_client->state == EClientState::unavaliable) {
            SetBubbleShown(false);
            return;
        }
        // Standing at the place without an order: it has just been completed.
        ShowIcon(0, folder + "/" + std::string(_heartIconName), -1);
        HideIconsFrom(1);
        SetBubbleShown(true);
        return;
    }
    std::size_t slot = 0;
    // Each item type takes one slot. With three types and two slots the first two are shown and
    // the third is dropped with a warning.
    for (const auto& [resource, count] : order->content()) {
        if (slot >= _icons.size()) {
            engine::Log::Warning("ClientUIProvider on '" + gameObject().name() +
                                 "': " + std::to_string(order->content().size()) + " ordered items but only " +
                                 std::to_string(_icons.size()) + " icon slots (_icons)");
            break;
        }
        ShowIcon(slot, folder + "/" + std::string(ToString(resource->type())), count);
        ++slot;
    }
    HideIconsFrom(slot);
    if (_iconsContainer)
        _iconsContainer->setPreferredWidth(order->content().size() == 1 ? _iconsContainer->minWidth() : -1.0f);
    SetBubbleShown(true);
}

// An index past the end or an empty slot is skipped silently.
void ClientUIProvider::ShowIcon(std::size_t slot, const std::string& spritePath, int amount) {
    if (slot >= _icons.size() || !_icons[slot]) return;
    _icons[slot]->Set(spritePath, amount);
    // The slot is known only by its interface; the cast reaches its game object, and a slot that
    // is no component is filled but not switched on.
    if (auto* component = dynamic_cast<engine::Component*>(_icons[slot])) component->gameObject().SetActive(true);
}

void ClientUIProvider::HideIconsFrom(std::size_t slot) {
    for (std::size_t i = slot; i < _icons.size(); ++i)
        if (auto* component = dynamic_cast<engine::Component*>(_icons[i])) component->gameObject().SetActive(false);
}

void ClientUIProvider::SetBubbleShown(bool shown) {
    if (_bubble) _bubble->SetActive(shown);
}

void ClientUIProvider::Start() {
    SetBubbleShown(false);
    if (!_client) {
        engine::Log::Error("ClientUIProvider on '" + gameObject().name() + "' has no customer (_client)");
        return;
    }
    _clientUIUpdate = _client->OnClientUIUpdate.Connect(this, &ClientUIProvider::SetBubble);
}

}  // namespace game
