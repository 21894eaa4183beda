#pragma once
// A place where a finished item can be put down for later delivery. It keeps the list of items
// put down; the order flow picks the first holder that is free.
#include <vector>

#include "game/core/stations/EResourceHolderStatus.h"
#include "game/world/BaseObject.h"

namespace game {

class Resource;

class ResourceHolder : public BaseObject {
public:
    EResourceHolderStatus status() const { return _status; }
    // The items put down here, in the order they came; they are the lines' shared instances.
    const std::vector<Resource*>& resources() const { return _resources; }

    void SetResource(Resource* resource);
    // Removes the first entry equal to `resource` (same type and price); nothing if none is.
    void RemoveResource(const Resource* resource);

private:
    EResourceHolderStatus _status = EResourceHolderStatus::free;
    std::vector<Resource*> _resources;
};

}  // namespace game
