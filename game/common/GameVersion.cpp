/*
 * Returns a string literal, so the pointer stays valid throughout the run.
 */
#include "game/common/GameVersion.h"

namespace game {
const char* GameVersion() { return "0.1.0"; }
}
