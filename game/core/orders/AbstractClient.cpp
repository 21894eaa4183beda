/*
 * Connects a customer's walking, voice and order events. The end of a walk is passed on with the
 * customer attached, so one listener can serve many customers. A worker's delivery arrives through
 * RecieveOrder, which updates the customer before telling listeners.
 */
#include "game/core/orders/AbstractClient.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/core/orders/Resource.h"
#include "game/common/AudioEvents.h"
#include "game/common/IPlayableAudioSource.h"

namespace game {

REGISTER_COMPONENT(AbstractClient, BaseCharacter);

void AbstractClient::Fields(engine::FieldVisitor& v, AbstractClient& self) {
    v("_voiceSoundAudioSource", self._voiceSoundAudioSource);
}

void AbstractClient::Initialize(float speed) {
    SetMovingSpeed(speed);
    // A repeated call still changes the speed but adds no second sound subscription.
    if (_soundToggled.Connected()) return;
    _soundToggled = AudioEvents::OnSoundToggled.Connect(this, &AbstractClient::ToggleSound);
}

void AbstractClient::RecieveOrder(Resource* resource) {
    // A null resource is accepted: no item name is chosen, and the listeners below receive the
    // null as well.
    SetIdleAnimation(resource ? std::string(ToString(resource->type())) : std::string());
    GiveVoice();
    OnPartOfOrderDelivered.Invoke(resource, this);
    OnClientUIUpdate.Invoke();
}

void AbstractClient::GiveVoice() {
    if (_voiceSoundAudioSource) _voiceSoundAudioSource->Play();
}

void AbstractClient::ToggleSound(bool isMuted) {
    if (_voiceSoundAudioSource) _voiceSoundAudioSource->SetMute(isMuted);
}

void AbstractClient::ProceedPathEndReached(WayPoint*) { OnClientReachedPathEnd.Invoke(this); }

// Subscribed as soon as the customer exists, so that no walk can end unheard.
void AbstractClient::Awake() {
    _pathEndReached = OnPathEndReached.Connect(this, &AbstractClient::ProceedPathEndReached);
}

}  // namespace game
