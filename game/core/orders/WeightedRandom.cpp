/*
 * Sets up the two random streams; the draw source is kept by pointer and must outlive this object.
 */
#include "game/core/orders/WeightedRandom.h"

namespace game {

WeightedRandom::WeightedRandom(engine::RandomSource& drawSource, std::uint64_t chanceSeed)
    : _drawSource(&drawSource), _chanceSource(chanceSeed) {}

bool WeightedRandom::WeightedRandomFunc(float weight) { return _chanceSource.NextDouble() < weight; }

}  // namespace game
