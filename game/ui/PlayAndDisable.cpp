/*
 * Shows a skeleton, plays one animation on track 0 and waits for that track entry's Complete
 * signal to switch the object off. The entry and the subscription to it are dropped together: on
 * completion, before a replay and on destruction.
 */
#include "game/ui/PlayAndDisable.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

REGISTER_COMPONENT(PlayAndDisable, engine::Component);

void PlayAndDisable::Fields(engine::FieldVisitor& v, PlayAndDisable& self) {
    v("_animationName", self._animationName);
    v.method("PlayAnimationAndDisable", &PlayAndDisable::PlayAnimationAndDisable);
}

void PlayAndDisable::PlayAnimationAndDisable() {
    auto* skeleton = GetComponent<engine::SkeletonAnimation>();
    // A skeleton of a scene object that starts hidden is built when the object first shows.
    if (skeleton && !skeleton->valid()) skeleton->gameObject().SetActive(true);
    if (!skeleton || !skeleton->valid()) {
        engine::Log::Error("PlayAndDisable on '" + gameObject().name() + "': no skeleton to play");
        gameObject().SetActive(false);
        return;
    }
    // The name found here is kept, so later plays repeat this animation even if the skeleton's
    // current one has changed since.
    if (_animationName.empty()) _animationName = skeleton->AnimationName();
    // Let go of the earlier play first, so that its completion cannot hide the object during the
    // new one.
    StopListening();
    skeleton->gameObject().SetActive(true);
    _listened = skeleton->state().SetAnimation(0, _animationName, false);
    if (!_listened) {
        skeleton->gameObject().SetActive(false);
        return;
    }
    _complete = _listened->Complete.Connect(this, &PlayAndDisable::OnComplete);
}

void PlayAndDisable::OnComplete(engine::TrackEntry&) {
    StopListening();
    gameObject().SetActive(false);
}

void PlayAndDisable::StopListening() {
    _complete.Reset();
    _listened.reset();
}

void PlayAndDisable::OnDestroy() { StopListening(); }

}  // namespace game
