#pragma once
// Something a character walks up to: it names the walk-graph points at which a character
// stands to use it, the first one being the main one.
#include <vector>

namespace game {

class WayPoint;

class IPathBindable {
public:
    virtual ~IPathBindable() = default;
    virtual const std::vector<WayPoint*>& connectedWayPoints() const = 0;
};

}  // namespace game
