#pragma once
// Where a customer is in its visit; the numbers never change.

namespace game {

enum class EClientState : int {
    unavaliable = 0,  // walking in, walking out or idle in the pool
    pending = 1,      // standing at its waiting place
};

}  // namespace game
