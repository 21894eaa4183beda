#pragma once
// The game's art, handed to the engine's renderer at start under the sprite paths scenes use:
// emoji for the items, characters and interface icons, and floor, walls, counters, tables and
// interface panels painted once from clean shapes.
#include <vector>

namespace engine {
class Graphics;
struct EmojiEntry;
}

namespace game {

class GameArt {
public:
    // Registers the emoji table, then paints and registers the drawn art.
    static void Register(engine::Graphics& graphics);

    // The emoji art: food items, heart, coin, gem, star and box under "Sprites/ResourceIcons/",
    // cook, waiter and customer skins under "Sprites/Characters/", interface icons under
    // "Sprites/UI/".
    static std::vector<engine::EmojiEntry> EmojiTable();
};

}  // namespace game
