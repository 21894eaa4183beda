/*
 * Pays off a customer's order one delivered unit at a time.
 */
#include "game/core/orders/Order.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

Order::Order(int id, AbstractClient* client, Content resources)
    : _id(id), _client(client), _content(std::move(resources)) {}

void Order::AcceptResource(Resource* resource) {
    const auto entry = _content.find(resource);
    if (entry == _content.end()) {
        const std::string name = resource ? resource->ToString() : std::string();
        throw std::runtime_error("No " + name + " resource in " + std::to_string(_id) + " order.");
    }
    // A count of 2 becomes 1, then 0, which erases the entry and may leave the order empty.
    if (--entry->second <= 0) _content.erase(entry);
}

}  // namespace game
