/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "game/app/GameVersion.h"

namespace game {
const char* GameVersion() { return "0.1.0"; }
}
