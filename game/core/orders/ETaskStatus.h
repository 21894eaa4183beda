#pragma once
// The stage a task has reached on its way from the customer's order to the delivered item.

namespace game {

enum class ETaskStatus : int {
    pending = 0,               // created; nobody has taken the customer's order yet
    orderTaken = 1,            // a worker has taken the order; the item must now be made
    assembling = 2,            // a chef has a station and is on the way to it or making the item
    deliveringFromHolder = 3,  // the item goes through a resource holder
    deliveringToEndPoint = 4,  // the item is being carried to the customer
    done = 5,                  // the customer has received the item
};

}  // namespace game
