/*
 * Runs animation entries on tracks and reports their starts, loops and ends. Calls that set or
 * clear entries, and Update, first change the tracks and put events in one pending list; Drain
 * then invokes the listeners. Listeners therefore see settled tracks and may call back into the
 * state, with the outermost Drain delivering whatever they cause. Update moves time forward and
 * hands over to queued entries, while Apply only reads the current entries to pose a skeleton.
 */
#include "engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/animation/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // The other methods dereference the data without checking it.
    if (!_data) throw std::invalid_argument("an animation state needs skeleton data");
}

bool AnimationState::CheckTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error("Skeleton '" + _data->name() + "': track " + std::to_string(track) + " is outside 0.." +
               std::to_string(kMaxTracks - 1));
    return false;
}

const Animation* AnimationState::Lookup(std::string_view name) const {
    const Animation* a = _data->FindAnimation(name);
    if (!a) Log::Error("Skeleton '" + _data->name() + "': no animation named \"" + std::string(name) + "\"");
    return a;
}

const Animation& AnimationState::Own(const Animation& animation) const {
    // An animation of other data would key bones and slots by indices this skeleton does not have.
    const auto& all = _data->animations();
    // Compares addresses against the vector's contiguous storage, so even an identical copy of an
    // animation is refused.
    if (all.empty() || &animation < all.data() || &animation >= all.data() + all.size())
        throw std::invalid_argument("animation \"" + animation.name() + "\" is not one of skeleton '" + _data->name() +
                                    "'");
    return animation;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    // Callers run CheckTrack first, since a negative index would convert to a huge size. Growing
    // can move the tracks, so a Track reference taken earlier must not be used after this.
    if (static_cast<std::size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<std::size_t>(track) + 1);
    return _tracks[static_cast<std::size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!CheckTrack(track)) return nullptr;
    const Animation* a = Lookup(name);
    return a ? SetAnimation(track, *a, loop) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    if (!CheckTrack(track)) return nullptr;
    // Own may throw, so the entry is made before the track is touched.
    auto entry = std::make_shared<TrackEntry>(Own(animation), track, loop);
    Track& t = TrackAt(track);
    EndQueue(t);
    SetCurrent(t, entry);
    // Listeners run before the entry is returned. One of them may already have replaced it, and
    // listeners the caller adds to the entry afterwards miss the events raised here.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!CheckTrack(track)) return nullptr;
    const Animation* a = Lookup(name);
    return a ? AddAnimation(track, *a, loop, delay) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const Animation& animation, bool loop,
                                                         float delay) {
    if (!CheckTrack(track)) return nullptr;
    Track& t = TrackAt(track);
    if (!t.current) return SetAnimation(track, animation, loop);
    auto entry = std::make_shared<TrackEntry>(Own(animation), track, loop);
    const TrackEntry& previous = t.queue.empty() ? *t.current : *t.queue.back();
    double start = delay;
    if (delay <= 0.0f) {
        const double d = previous.animation().duration();
        double end = d;
        // The next loop boundary after the previous entry's present time: duration 2 at track time
        // 4.5 gives (2 + 1) * 2 = 6, and a delay of -0.1 then starts the new entry at 5.9.
        if (previous._loop && d > 0.0) end = (std::floor(previous._trackTime / d) + 1.0) * d;
        start = std::max(0.0, end + delay);
    }
    // Measured on the previous entry's clock, so that entry's time scale also stretches or
    // shortens the wait.
    entry->_delay = start;
    t.queue.push_back(std::move(entry));
    ++_version;
    return t.queue.back();
}

void AnimationState::ClearTrack(int track) {
    if (!CheckTrack(track) || static_cast<std::size_t>(track) >= _tracks.size()) return;
    Track& t = _tracks[static_cast<std::size_t>(track)];
    EndQueue(t);
    SetCurrent(t, nullptr);
    Drain();
}

void AnimationState::ClearTracks() {
    for (Track& t : _tracks) {
        EndQueue(t);
        SetCurrent(t, nullptr);
    }
    // Drained once all tracks are cleared, so the first listener already finds every one of them
    // empty.
    Drain();
}

// Asked every step by the characters: no shared copy (and its atomic count) for a look.
TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<std::size_t>(track)].current.get();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrentShared(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<std::size_t>(track)].current;
}

std::size_t AnimationState::QueuedCount(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return 0;
    return _tracks[static_cast<std::size_t>(track)].queue.size();
}

void AnimationState::SetCurrent(Track& track, std::shared_ptr<TrackEntry> entry) {
    if (track.current) {
        track.current->_ended = true;
        // Ended by a listener: Completes it had pending no longer apply.
        track.current->_endedByListener = _draining;
        // Queued ahead of the replacement's Start, so listeners hear the old entry end before the
        // new one starts.
        Queue(EventKind::End, track.current);
    }
    track.current = std::move(entry);
    if (track.current) Queue(EventKind::Start, track.current);
    ++_version;
}

// Queued entries that never started just go: nothing listened for them yet.
void AnimationState::EndQueue(Track& track) {
    for (auto& e : track.queue) e->_ended = true;
    track.queue.clear();
}

void AnimationState::Update(float deltaSeconds) {
    const double delta = std::max(0.0, static_cast<double>(deltaSeconds));
    // No listener runs during this loop. One that set an animation on a new track could resize the
    // vector being walked.
    for (Track& t : _tracks) UpdateTrack(t, delta);
    ++_version;
    Drain();
}

void AnimationState::UpdateTrack(Track& track, double delta) {
    // Each further turn takes one entry off the queue, so a long step can pass through several
    // short entries and still finish.
    while (track.current) {
        // Not a copy: the entry stays held by track.current until SetCurrent below, after its last use,
        // and events queued for it hold their own share.
        const std::shared_ptr<TrackEntry>& entry = track.current;
        // A negative time scale counts as 0, which holds the entry where it is.
        const double scale = std::max(0.0f, entry->_timeScale);
        const double step = delta * scale;
        if (!track.queue.empty()) {
            auto next = track.queue.front();
            if (entry->_trackTime + step >= next->_delay) {
                // Play the current entry up to the start of the next, then hand the rest of
                // the time to the next one.
                const double part = std::max(0.0, next->_delay - entry->_trackTime);
                Advance(entry, part);
                // Converts the time used back to unscaled seconds. At track time 0.9 with scale 2,
                // delta 0.2 and a next start at 1.0, part is 0.1 and the next entry receives 0.2 -
                // 0.1 / 2 = 0.15.
                delta = scale > 0.0 ? std::max(0.0, delta - part / scale) : delta;
                track.queue.pop_front();
                SetCurrent(track, next);
                continue;
            }
        }
        Advance(entry, step);
        return;
    }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, double step) {
    const double before = entry->_trackTime;
    entry->_trackTime += step;
    const double d = entry->animation().duration();
    if (entry->_loop) {
        if (d > 0.0) {
            // Every loop boundary crossed counts, however long the step.
            const auto loops = static_cast<long long>(std::floor(entry->_trackTime / d) - std::floor(before / d));
            for (long long i = 0; i < loops; ++i) Queue(EventKind::Complete, entry);
        } else if (step > 0.0) {
            Queue(EventKind::Complete, entry);  // an empty loop completes on every update
        }
    } else if (!entry->_completeRaised && entry->_trackTime >= d) {
        // Track time keeps running past the end, so without this flag each later update would
        // raise Complete again.
        entry->_completeRaised = true;
        Queue(EventKind::Complete, entry);
    }
}

void AnimationState::Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry) {
    // The shared pointer keeps an entry alive until its listeners have run, even if its track has
    // let go of it.
    _pending.push_back(Pending{kind, entry});
}

void AnimationState::Drain() {
    if (_draining) return;  // the outer drain reaches events queued by listeners
    _draining = true;
    // Clears the flag even when a listener throws. Left set, it would make every later Drain
    // return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_draining};
    while (!_pending.empty()) {
        // Taken off the list before its listeners run, so an event whose listener throws is not
        // raised a second time.
        Pending p = std::move(_pending.front());
        _pending.pop_front();
        TrackEntry& e = *p.entry;
        switch (p.kind) {
            case EventKind::Start: Start.Invoke(e); break;
            case EventKind::Complete:
                // Only Completes are dropped; the End still goes out. An entry that finished and
                // was succeeded by a queued one within an ordinary Update keeps its Complete.
                if (e._endedByListener) break;
                e.Complete.Invoke(e);
                Complete.Invoke(e);
                break;
            case EventKind::End:
                e.End.Invoke(e);
                End.Invoke(e);
                break;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Animation::Apply writes values based on the setup pose instead of adding to the current
    // ones, so track order alone decides which track wins.
    for (const Track& t : _tracks)
        if (t.current) t.current->animation().Apply(skeleton, t.current->animationTime());
}

}  // namespace engine
