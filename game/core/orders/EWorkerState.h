#pragma once
// What a chef or waiter is doing. The last two values are in the opposite order of the matching
// ETaskStatus values; the numbers never change.

namespace game {

enum class EWorkerState : int {
    unavaliable = 0,           // not hired yet, or hired and its arrival not finished
    idling = 1,                // free: the workers controller may give it a stage
    takingOrder = 2,           // walking to a customer to take the order
    assembling = 3,            // walking to a station or making the item there
    deliveringToEndPoint = 4,  // carrying the item to the customer
    deliveringFromHolder = 5,  // walking to a resource holder
};

}  // namespace game
