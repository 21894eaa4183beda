/*
 * Turns an entry's unwrapped play time into a pose time and a finished test.
 */
#include "engine/animation/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TrackEntry::animationTime() const {
    const double duration = _animation->duration();
    if (duration <= 0.0) return 0.0f;
    // With a duration of 1.2, a track time of 3.0 gives 0.6.
    if (_loop) return static_cast<float>(std::fmod(_trackTime, duration));
    return static_cast<float>(std::min(_trackTime, duration));
}

bool TrackEntry::isComplete() const { return _trackTime >= _animation->duration(); }

}  // namespace engine
