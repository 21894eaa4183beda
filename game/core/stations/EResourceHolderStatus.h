#pragma once
// Whether a resource holder can take an item.
namespace game {

enum class EResourceHolderStatus : int {
    free = 0,
    occupied = 1,
};

}  // namespace game
