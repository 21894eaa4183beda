#pragma once
// Plays animations of one skeleton on numbered tracks. Each track has a current entry and a
// queue; a later track's keys override an earlier track's where both key the same property.
// Time advances only through Update. Events are raised after the state has changed, from
// Update or from the call that caused them, entry listeners before state listeners; a
// listener may set, add or clear animations (its changes raise their events after the ones
// already pending). Completes still pending for an entry that a listener has ended are dropped.
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/SkeletonData.h"
#include "engine/animation/TrackEntry.h"
#include "engine/core/Event.h"

namespace engine {

class Skeleton;

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *_data; }

    // Replaces the track's current entry (raising its End) and drops its queue; the animation
    // starts from its beginning even when it was already playing. An unknown name or a track
    // outside 0..kMaxTracks-1 is logged and returns null, leaving the track as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // `animation` must be one of this state's data.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const Animation& animation, bool loop);

    // Queues an animation after the track's last entry. A positive `delay` is the previous
    // entry's track time at which it starts; zero or less counts from the end of the previous
    // animation (for a looping one: the end of the loop under way when the call is made, or of
    // its first loop when it is itself queued), so -0.1 starts it a tenth of a second early.
    // On an empty track it starts at once, as SetAnimation would.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const Animation& animation, bool loop, float delay);

    // Ends the track's current entry and drops its queue; the track then leaves the pose alone.
    void ClearTrack(int track);
    void ClearTracks();

    // The track's current entry, or null.
    TrackEntry* GetCurrent(int track) const;
    std::shared_ptr<TrackEntry> GetCurrentShared(int track) const;
    std::size_t QueuedCount(int track) const;

    // Advances every track by `deltaSeconds` (negative counts as 0), starting queued entries
    // on time, then raises the events that resulted.
    void Update(float deltaSeconds);
    // Poses the skeleton's bones and slots from the current entries, track 0 first.
    void Apply(Skeleton& skeleton) const;

    // Changes whenever the pose the state produces may have changed.
    std::uint64_t version() const { return _version; }

    Event<TrackEntry&> Start;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&> End;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    enum class EventKind { Start, Complete, End };
    struct Pending {
        EventKind kind;
        std::shared_ptr<TrackEntry> entry;
    };

    bool CheckTrack(int track) const;
    const Animation* Lookup(std::string_view name) const;
    const Animation& Own(const Animation& animation) const;
    Track& TrackAt(int track);
    void SetCurrent(Track& track, std::shared_ptr<TrackEntry> entry);
    void EndQueue(Track& track);
    void UpdateTrack(Track& track, double delta);
    void Advance(const std::shared_ptr<TrackEntry>& entry, double step);
    void Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry);
    void Drain();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    std::deque<Pending> _pending;
    bool _draining = false;
    std::uint64_t _version = 0;
};

}  // namespace engine
