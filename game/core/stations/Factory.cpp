/*
 * Runs one station by keeping two things in step: a status that the line reads, and a state
 * machine that shows and times the work. OpenFactory and StartCreatingResource set the status
 * first and then request a state. The machine answers through StateChanged, which frees the
 * station and raises the events the line listens to. Without a machine the status still changes,
 * but nothing is shown or timed.
 */
#include "game/core/stations/Factory.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/common/PlayerAction.h"
#include "game/common/AudioEvents.h"
#include "game/common/IAudioSource.h"
#include "game/world/StateController.h"

namespace game {

REGISTER_COMPONENT(Factory, BaseObject);

void Factory::Fields(engine::FieldVisitor& v, Factory& self) {
    v("_stateController", self._stateController);
    v("_workingStateAudio", self._workingStateAudio);
    v.method("OpenFactory", &Factory::OpenFactory);
}

void Factory::Initialize() {
    if (_soundToggled.Connected()) return;
    _soundToggled = AudioEvents::OnSoundToggled.Connect(this, &Factory::ToggleSound);
}

void Factory::ToggleSound(bool isMuted) {
    if (_workingStateAudio) _workingStateAudio->SetMute(isMuted);
}

unsigned Factory::CurrentState() const { return _stateController ? _stateController->currentState() : 0u; }

void Factory::OpenFactory() {
    _status = EFactoryStatus::idling;
    // While unpacking (state 2) only the status changes: requesting idle here would cut the
    // unpacking short, and the machine moves on by itself.
    if (!_stateController || CurrentState() == _firstAvaliableState) return;
    _stateController->ChangeState(_idleState);
    _stateController->SetCustomStartState(_idleState);
}

void Factory::Occupy() { _status = EFactoryStatus::unavaliable; }

void Factory::StartCreatingResource() {
    _status = EFactoryStatus::working;
    if (_stateController) _stateController->ChangeState(_workingState);
}

float Factory::GetProductionTime() const {
    // With four states the last index is 3, so 4 <= 4 returns 0 instead of asking for a state that
    // does not exist.
    if (!_stateController || _stateController->statesCount() <= _workingState) return 0.0f;
    return _stateController->GetStateDuration(_workingState);
}

void Factory::SetProductionTime(float newTime) {
    if (_stateController) _stateController->SetStateDuration(_workingState, newTime);
}

void Factory::MultiplyProductionTime(float multipler) {
    if (_stateController) _stateController->MultiplyStateDuration(_workingState, multipler);
}

void Factory::OnMouseClick() {
    if (_stateController && CurrentState() == _boxState) {
        // Whatever the unpacked station sets going is saved as one commit.
        PlayerAction action(engine());
        _stateController->ChangeState(-1);
        return;
    }
    OnFactoryMouseClick.Invoke();
}

void Factory::Start() {
    if (!_stateController || _stateChanged.Connected()) return;
    _stateChanged = _stateController->OnStateChanged.Connect(this, &Factory::StateChanged);
}

void Factory::StateChanged() {
    // Without a machine CurrentState gives 0, which matches no case, so the ready case can use the
    // pointer unchecked.
    switch (CurrentState()) {
        case _firstAvaliableState:
            // The state is still 2, so this only sets idling; subscribers then find the station
            // free.
            OpenFactory();
            OnBecameFirstAvaliable.Invoke(this);
            break;
        case _readyState:
            _stateController->ChangeState(-1);
            // Free before telling anyone, so a subscriber may hand the station out at once.
            _status = EFactoryStatus::idling;
            OnResourceReady.Invoke(this);
            break;
        default: break;
    }
}

void Factory::Destroy() {
    _stateChanged.Reset();
    _soundToggled.Reset();
}

void Factory::OnDestroy() { Destroy(); }

}  // namespace game
