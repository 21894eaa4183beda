/*
 * Keeps put-down items in arrival order and takes them out by equality instead of by pointer,
 * without deleting them.
 */
#include "game/core/stations/ResourceHolder.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "game/core/orders/Resource.h"

namespace game {

REGISTER_COMPONENT(ResourceHolder, BaseObject);

void ResourceHolder::SetResource(Resource* resource) { _resources.push_back(resource); }

void ResourceHolder::RemoveResource(const Resource* resource) {
    // Two equal items need two calls: each call erases just the earliest match.
    const auto found = std::find_if(_resources.begin(), _resources.end(),
                                    [resource](const Resource* held) { return Resource::Equals(held, resource); });
    if (found != _resources.end()) _resources.erase(found);
}

}  // namespace game
