#pragma once
// The game's own check of a save at launch, handed to the engine's backups: a save that fails
// it is replaced by the newest backup that passes (engine/store/StoreBackups).
//
// It fails only on what the game can never have written, whatever the restaurant: a saved
// restaurant whose scene does not exist, a balance, price or income that is no amount or is
// negative, a count, level or order number below zero, a line status outside its states, a
// speed, time or price factor that is not a positive finite number, a level progress outside
// 0..1, a switch (music, sound, language) other than 0 or 1, or one of these saved with another
// type. Ranges that depend on the restaurant's settings are left to the checked reads when the
// restaurant loads: a save this strict check passes is one the game can play.
#include <optional>
#include <string>

#include "engine/store/StoreBackups.h"

namespace engine {
class KeyValueStore;
class ResourceStore;
}  // namespace engine

namespace game {

class SavedGameCheck {
public:
    // Why `store` cannot be played (names the first bad key and how many there are), or nothing.
    // Each bad value is also logged as the checked reads log it.
    static std::optional<std::string> Check(const engine::KeyValueStore& store, const engine::ResourceStore& resources);

    // The check for StoreBackups; `resources` must outlive it.
    static engine::StoreBackups::ConsistencyCheck For(const engine::ResourceStore& resources);
};

}  // namespace game
