#pragma once
// One animation playing (or queued) on a track of an AnimationState. Its handle stays valid
// as long as someone holds it; once the entry has ended it is never applied again.
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Event.h"

namespace engine {

class TrackEntry {
public:
    TrackEntry(const Animation& animation, int trackIndex, bool loop)
        : _animation(&animation), _track(trackIndex), _loop(loop) {}
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    const Animation& animation() const { return *_animation; }
    const std::string& animationName() const { return _animation->name(); }
    int trackIndex() const { return _track; }

    bool loop() const { return _loop; }
    // Takes effect from the next update: a once entry that has already finished stays finished.
    void setLoop(bool loop) { _loop = loop; }
    // Multiplies the state's time for this entry; negative values count as 0 (held).
    float timeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // Seconds this entry has played, not wrapped.
    double trackTime() const { return _trackTime; }
    // The time in the animation the pose is taken at: wrapped while looping, held at the end once finished.
    float animationTime() const;
    // For a queued entry: the previous entry's track time at which this one starts.
    double delay() const { return _delay; }
    // Whether the animation has reached its end at least once.
    bool isComplete() const;
    // Whether the entry has stopped being current (replaced or cleared).
    bool ended() const { return _ended; }

    // Raised each time the animation reaches its end: every loop, or once for a once entry.
    Event<TrackEntry&> Complete;
    // Raised when the entry stops being current.
    Event<TrackEntry&> End;

private:
    friend class AnimationState;

    const Animation* _animation;
    int _track;
    bool _loop;
    float _timeScale = 1.0f;
    double _trackTime = 0.0;
    double _delay = 0.0;
    bool _completeRaised = false;  // a once entry raises Complete a single time
    bool _ended = false;
    bool _endedByListener = false;
};

}  // namespace engine
