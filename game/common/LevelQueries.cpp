/*
 * Throws for a question without an answer; Ask relies on this never returning.
 */
#include "game/common/LevelQueries.h"

#include <stdexcept>
#include <string>

namespace game {

void LevelQueries::Unanswered(const char* question) {
    throw std::logic_error(std::string("Nothing in the game answers the ") + question + " question.");
}

}  // namespace game
