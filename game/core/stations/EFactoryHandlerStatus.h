#pragma once
// The status of a station line. It is also the index of the line's look in its state machine,
// so the values never change.
namespace game {

enum class EFactoryHandlerStatus : int {
    unavaliable = 0,  // not offered yet
    avaliable = 1,    // offered for purchase
    opened = 2,       // bought; its stations work
};

}  // namespace game
