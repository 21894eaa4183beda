#pragma once
// What one customer wants: the items still owed and how many of each. Complete when empty.
#include <unordered_map>

#include "game/core/orders/Resource.h"

namespace game {

class AbstractClient;

class Order {
public:
    // Keyed by the station lines' shared Resource instances, compared by value.
    using Content = std::unordered_map<Resource*, int, Resource::PtrHash, Resource::PtrEqual>;

    Order(int id, AbstractClient* client, Content resources);

    int id() const { return _id; }
    void setId(int id) { _id = id; }
    AbstractClient* client() const { return _client; }
    void setClient(AbstractClient* client) { _client = client; }
    Content& content() { return _content; }
    const Content& content() const { return _content; }
    void setContent(Content content) { _content = std::move(content); }

    // One unit of `resource` has been delivered: its count drops by one and the entry goes at 0.
    // An item that is not in the order throws std::runtime_error "No {resource} resource in {id}
    // order." and leaves the order unchanged.
    void AcceptResource(Resource* resource);

private:
    int _id;
    AbstractClient* _client;
    Content _content;
};

}  // namespace game
