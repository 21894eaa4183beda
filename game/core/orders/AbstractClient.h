#pragma once
// The base of Client, the customer. The clients controller moves customers in and out and the
// workers serve them; a customer itself keeps its state and the point where a worker serves it,
// reports the end of each walk, receives items and speaks (its voice) when a worker arrives and
// when it gets its item.
#include "engine/core/Event.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/BaseCharacter.h"
#include "game/core/orders/EClientState.h"

namespace game {

class IPlayableAudioSource;
class Resource;
class WayPoint;

class AbstractClient : public BaseCharacter {
public:
    // One item has been handed over.
    engine::Event<Resource*, AbstractClient*> OnPartOfOrderDelivered;
    // A walk has ended.
    engine::Event<AbstractClient*> OnClientReachedPathEnd;
    // The speech bubble must be redrawn.
    engine::Event<> OnClientUIUpdate;

    // Set by the clients controller.
    EClientState state = EClientState::unavaliable;
    // Where a worker stands to serve this customer; none when not at a waiting place.
    WayPoint* workerApproach = nullptr;

    // Once per customer: the walking speed, and the voice follows the sound setting from now on.
    void Initialize(float speed);
    // Shown holding the item, says thanks, then tells the order flow.
    void RecieveOrder(Resource* resource);
    void UpdateBubble() { OnClientUIUpdate.Invoke(); }
    void GiveVoice();
    void ToggleSound(bool isMuted);

    static void Fields(engine::FieldVisitor& v, AbstractClient& self);

protected:
    void Awake() override;

private:
    void ProceedPathEndReached(WayPoint* wayPoint);

    IPlayableAudioSource* _voiceSoundAudioSource = nullptr;
    engine::Subscription _pathEndReached;
    // To a static event: also dropped for a customer freed without its hooks.
    engine::Subscription _soundToggled;
};

}  // namespace game
