/*
 * Alternates a looping idle animation with a one-shot variation on the same skeleton. Start begins
 * the idle and sets a countdown; FixedUpdate runs it down, then swaps the variation in and
 * subscribes to that track's Complete and End. Either event drops the subscriptions and restarts
 * the countdown, and completion also brings the idle back.
 */
#include "game/ui/ActiveIdleHandler.h"

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

REGISTER_COMPONENT(ActiveIdleHandler, engine::Component);

void ActiveIdleHandler::Fields(engine::FieldVisitor& v, ActiveIdleHandler& self) {
    v("_idleName", self._idleName);
    v("_activeIdleName", self._activeIdleName);
    v("_offset", self._offset);
}

void ActiveIdleHandler::Start() {
    _skeleton = GetComponent<engine::SkeletonAnimation>();
    if (!_skeleton) {
        engine::Log::Warning("ActiveIdleHandler on '" + gameObject().name() + "': no SkeletonAnimation on the object");
        return;
    }
    PlayIdle();
    _timer = _offset;
}

void ActiveIdleHandler::FixedUpdate() {
    if (!_skeleton || !_skeleton->valid()) return;
    // The timer keeps falling while the variation plays, so the name check stops it being
    // restarted at each step. With an offset of 2 and steps of 0.5, the fifth step finds 0 and
    // plays it.
    if (_timer <= 0.0f && _skeleton->AnimationName() != _activeIdleName) {
        StopListening();
        _skeleton->setLoop(false);
        _skeleton->SetAnimationName(_activeIdleName);
        if (auto entry = _skeleton->state().GetCurrentShared(0); entry && entry->animationName() == _activeIdleName) {
            _listened = std::move(entry);
            _complete = _listened->Complete.Connect(this, &ActiveIdleHandler::OnActiveIdleComplete);
            _end = _listened->End.Connect(this, &ActiveIdleHandler::OnActiveIdleEnd);
        } else {
            // An unknown name (logged by the skeleton): try again after another offset.
            _timer = _offset;
        }
    }
    _timer -= engine().time().deltaTime();
}

void ActiveIdleHandler::OnActiveIdleComplete(engine::TrackEntry&) {
    // Disconnected first, so the track change made by PlayIdle cannot also reach OnActiveIdleEnd.
    StopListening();
    PlayIdle();
    _timer = _offset;
}

void ActiveIdleHandler::OnActiveIdleEnd(engine::TrackEntry&) {
    // The idle is not started here: whatever replaced the variation keeps playing.
    StopListening();
    _timer = _offset;
}

void ActiveIdleHandler::StopListening() {
    _complete.Reset();
    _end.Reset();
    _listened.reset();
}

void ActiveIdleHandler::PlayIdle() {
    _skeleton->setLoop(true);
    _skeleton->SetAnimationName(_idleName);
}

void ActiveIdleHandler::OnDestroy() { StopListening(); }

}  // namespace game
