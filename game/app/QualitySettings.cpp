/*
 * Stores the clamped level before raising the event, so listeners read the new value.
 */
#include "game/app/QualitySettings.h"

#include <algorithm>

namespace game {

void QualitySettings::SetQualityLevel(int level) {
    level = std::clamp(level, kLowest, kHighest);
    if (level == _level) return;
    _level = level;
    OnQualityLevelChanged.Invoke(level);
}

}  // namespace game
