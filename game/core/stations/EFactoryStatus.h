#pragma once
// The status of one food station; the order flow reads it to find a free station.
namespace game {

enum class EFactoryStatus : int {
    unavaliable = 0,  // not opened yet, still in its delivery box, or reserved by a chef on the way
    idling = 1,       // open and free: the only status in which a station is handed out
    working = 2,      // producing an item
};

}  // namespace game
