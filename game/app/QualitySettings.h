#pragma once
// The graphics quality level in force, 0 (lowest) to 2 (highest). The renderer reads it;
// QualityCheck picks it from the measured frame rate. One setting for the whole process, as
// on the phone platforms.
#include "engine/core/Event.h"

namespace game {

class QualitySettings {
public:
    QualitySettings() = delete;

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 2;

    static int qualityLevel() { return _level; }
    // Clamped to kLowest..kHighest; raises OnQualityLevelChanged when the level changes.
    static void SetQualityLevel(int level);
    static inline engine::Event<int> OnQualityLevelChanged;

private:
    static inline int _level = kHighest;
};

}  // namespace game
