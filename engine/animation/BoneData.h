#pragma once
// One bone of a skeleton in its setup pose, relative to its parent bone (the root bone: to the
// skeleton's origin, which is its object's position).
#include <string>

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always listed before its children; -1 for the root
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
    float length = 0.0f;  // along the bone's x axis; for tools and for placing things at its tip
};

}  // namespace engine
