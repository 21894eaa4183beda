#pragma once
// One food station: the placed object where a chef prepares one item. Its line (FactoryHandler)
// opens it, sets its production time and listens to it; the station keeps the status the order
// flow reads and shows itself through a timed state machine whose working state lasts exactly
// the production time.
//
// The authored states must follow these indices:
//   1 box          a newly delivered station waits in it; a tap moves to the next state
//   2 unpacking    entering it opens the station; it must move on to the idle look by itself,
//                  after a duration (at once would skip the opening, see the state machine)
//   3 idle         an open, free station
//   4 working      lasts the production time, then moves on to 5 by itself
//   5 ready        entering it frees the station; its successor is requested at once
#include "engine/core/Event.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/stations/EFactoryStatus.h"
#include "game/world/BaseObject.h"

namespace game {

class IAudioSource;
class StateController;

class Factory : public BaseObject {
public:
    static constexpr int _boxState = 1;
    static constexpr int _firstAvaliableState = 2;
    static constexpr int _idleState = 3;
    static constexpr int _workingState = 4;
    static constexpr int _readyState = 5;

    Factory() = default;

    // A tap on an unpacked station (the line opens or closes its bubble on it).
    engine::Event<> OnFactoryMouseClick;
    // An item is finished; the station is already idling when subscribers run.
    engine::Event<Factory*> OnResourceReady;
    // A newly delivered station has just been unpacked.
    engine::Event<Factory*> OnBecameFirstAvaliable;

    EFactoryStatus status() const { return _status; }
    StateController* stateController() const { return _stateController; }

    // Follows the game's sound setting from now on. Called by the line when it loads.
    void Initialize();
    void ToggleSound(bool isMuted);

    // Status idling. Outside the unpacking state the station also shows its idle look, and a
    // state machine that has not started yet comes up idle.
    void OpenFactory();
    // Reserved by a chef on the way: not handed out again.
    void Occupy();
    // Status working; the working state times the item.
    void StartCreatingResource();

    // The duration of the working state (0 for a station without one).
    float GetProductionTime() const;
    // Both do nothing on a station with fewer than five states.
    void SetProductionTime(float newTime);
    void MultiplyProductionTime(float multipler);

    // In the box state a tap unpacks (one player action: what it saves is one commit);
    // otherwise it is passed on as OnFactoryMouseClick.
    void OnMouseClick() override;

    // Drops the subscriptions to the state machine and the sound setting. Called by the line
    // when it is destroyed.
    void Destroy();

    static void Fields(engine::FieldVisitor& v, Factory& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StateChanged();
    unsigned CurrentState() const;

    EFactoryStatus _status = EFactoryStatus::unavaliable;
    StateController* _stateController = nullptr;
    IAudioSource* _workingStateAudio = nullptr;
    engine::Subscription _stateChanged;
    // To a static event: also dropped for a station freed without its hooks (never active).
    engine::Subscription _soundToggled;
};

}  // namespace game
