#pragma once
// The neighbours of one walk-graph point, as stored in the graph's adjacency.
#include <vector>

#include "engine/scene/FieldVisitor.h"

namespace game {

class WayPoint;

class ListWrapper {
public:
    std::vector<WayPoint*> list;

    static void Fields(engine::FieldVisitor& v, ListWrapper& self);
};

}  // namespace game
