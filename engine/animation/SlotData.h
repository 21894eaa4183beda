#pragma once
// A place on a bone where one attachment at a time is drawn. Slots are drawn in the order the
// skeleton lists them, the first one at the back.
#include <string>

#include "engine/animation/Rgba.h"

namespace engine {

struct SlotData {
    std::string name;
    int bone = 0;            // index of the bone it follows
    std::string attachment;  // shown in the setup pose; empty: nothing
    Rgba color;              // tint in the setup pose
};

}  // namespace engine
