#pragma once
// The game's drawn art besides emoji: floor, walls, counters, tables and interface panels,
// painted once at start from clean shapes and registered under the sprite paths scenes use.
namespace engine {
class Graphics;
}

namespace game {

class GameArt {
public:
    static void Register(engine::Graphics& graphics);
};

}  // namespace game
