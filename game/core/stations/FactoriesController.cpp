#include "game/core/stations/FactoriesController.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/SavedValues.h"
#include "game/config/FactorySettings.h"
#include "game/core/orders/Resource.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/common/ScalableCurrencyFieldTraits.h"

namespace game {

REGISTER_COMPONENT(FactoriesController, engine::Component);

void FactoriesController::Fields(engine::FieldVisitor& v, FactoriesController& self) {
    v("_gemsCountForFactoryHandlersUpgrade", self._gemsCountForFactoryHandlersUpgrade);
    v("_factoryHandlers", self._factoryHandlers);
}

void FactoriesController::ApplyFactoriesSettings(const std::vector<FactorySettings>& settings) {
    for (const FactorySettings& entry : settings) {
        FactoryHandler* handler = GetFactoryOfType(entry.type);
        if (!handler)
            throw std::invalid_argument("FactoriesController on '" + gameObject().name() +
                                        "': the level settings configure a " + std::string(ToString(entry.type)) +
                                        " line, but the restaurant has no line of that item");
        if (entry.stars.empty())
            throw std::invalid_argument("FactoriesController on '" + gameObject().name() + "': the " +
                                        std::string(ToString(entry.type)) +
                                        " line's settings need at least one level in 'stars'");
        handler->ApplySettings(entry);
        handler->Load();
    }
}

FactoryHandler* FactoriesController::GetFactoryOfType(EResourceType type) const {
    const auto found = std::find_if(_factoryHandlers.begin(), _factoryHandlers.end(),
                                    [type](const FactoryHandler* h) { return h->producedResource().type() == type; });
    return found != _factoryHandlers.end() ? *found : nullptr;
}

Factory* FactoriesController::GetFirstFreeFactoryOfType(EResourceType type) const {
    const FactoryHandler* handler = GetFactoryOfType(type);
    return handler ? handler->GetFirstFreeFactory() : nullptr;
}

int FactoriesController::GetFactoriesMaxLevel() const {
    return _factoryHandlers.empty() ? 0 : _factoryHandlers.front()->maxLevel();
}

// ---- orderable items --------------------------------------------------------------------

bool FactoriesController::IsAvaliable(const FactoryHandler* handler) const {
    return std::any_of(_avaliables.begin(), _avaliables.end(), [handler](const auto& e) { return e.first == handler; });
}

void FactoriesController::CheckAvaliables() {
    for (FactoryHandler* handler : _factoryHandlers)
        if (!IsAvaliable(handler) && handler->GetAvaliableFactoriesCount() > 0)
            _avaliables.emplace_back(handler, &handler->producedResource());
    if (!_avaliables.empty() || _factoryHandlers.empty()) return;
    // Nothing can be made yet (the first station still waits in its box): the cheapest line's
    // item is orderable already, and its customers wait for it. Ties go to the earlier line.
    FactoryHandler* cheapest = _factoryHandlers.front();
    for (FactoryHandler* handler : _factoryHandlers)
        if (handler->openPrice() < cheapest->openPrice()) cheapest = handler;
    _avaliables.emplace_back(cheapest, &cheapest->producedResource());
}

std::vector<Resource*> FactoriesController::GetAvaliableResources() {
    CheckAvaliables();
    std::vector<Resource*> resources;
    resources.reserve(_avaliables.size());
    for (const auto& [handler, resource] : _avaliables) resources.push_back(resource);
    return resources;
}

// ---- multipliers ------------------------------------------------------------------------

void FactoriesController::MultiplyFactoryHandlerProductionTime(EResourceType type, float multiplier) {
    if (FactoryHandler* handler = GetFactoryOfType(type)) handler->MultiplyProductionTime(multiplier);
}

void FactoriesController::MultiplyFactoryHandlerResourcePrice(EResourceType type, float multiplier) {
    if (FactoryHandler* handler = GetFactoryOfType(type)) handler->MultiplyResourcePrice(multiplier);
}

void FactoriesController::MultiplyAllFactoriesResourcePrice(float multiplier, bool includeUnavaliable) {
    for (FactoryHandler* handler : _factoryHandlers)
        if (includeUnavaliable || handler->status() != EFactoryHandlerStatus::unavaliable)
            handler->MultiplyResourcePrice(multiplier);
}

// ---- level progress ---------------------------------------------------------------------

void FactoriesController::ComputeProgressStep() {
    int total = 0;
    int done = 0;
    for (const FactoryHandler* handler : _factoryHandlers) {
        total += handler->maxLevel() - handler->startLevel();
        done += handler->level() - handler->startLevel();
    }
    if (total <= 0) {
        // No line can be upgraded at all: the restaurant is complete as it is. The step stays 0,
        // so it is worked out again at the next load instead of storing a division by zero.
        _updateProgressStep = 0.0f;
        _currUpdateProgress = 1.0f;
        return;
    }
    _updateProgressStep = 1.0f / static_cast<float>(total);
    _currUpdateProgress = _updateProgressStep * static_cast<float>(done);
}

void FactoriesController::CheckHandlerProgress(FactoryHandler* handler) {
    if (!IsAvaliable(handler)) _avaliables.emplace_back(handler, &handler->producedResource());
    if (handler->level() == handler->maxLevel()) _maxLevelFactories += 1;
    _currUpdateProgress += _updateProgressStep;
    OnNeedToSave.Invoke();
    OnAnyFactoryUpgraded.Invoke(_currUpdateProgress);
    CheckAllFactoriesProgress();
}

void FactoriesController::CheckAllFactoriesProgress() {
    if (_maxLevelFactories >= static_cast<int>(_factoryHandlers.size())) OnAllFactoriesReachedMaxLevel.Invoke();
}

void FactoriesController::ForwardFactoryVacant(Factory* factory, Resource* resource) {
    OnAnyFactoryVacant.Invoke(factory, resource);
}

void FactoriesController::ForwardFactoryOpened(Factory* factory, Resource* resource) {
    OnAnyFactoryOpened.Invoke(_currUpdateProgress, factory, resource);
}

// ---- saved state ------------------------------------------------------------------------

void FactoriesController::Load() {
    const engine::KeyValueStore& store = engine().store();
    // Read first: working out the step below saves all three keys. The lines are loaded
    // already. A missing count, or one above the number of lines, is the count the lines show:
    // a line at its maximum is never upgraded again, so a count lost or reset to 0 would keep
    // the player in this restaurant for good.
    const int atMax =
        static_cast<int>(std::count_if(_factoryHandlers.begin(), _factoryHandlers.end(),
                                       [](const FactoryHandler* h) { return h->level() >= h->maxLevel(); }));
    _maxLevelFactories = SavedValues::ReadInt(store, _maxLevelFactoriesCountPrefName, atMax, 0,
                                              static_cast<int>(_factoryHandlers.size()));

    // A step is one over the number of upgrades, so at most 1; 0 means "work it out".
    _updateProgressStep = SavedValues::ReadFloat(store, _updateProgressStepPrefName, 0.0f, 0.0f, 1.0f);
    if (_updateProgressStep != 0.0f) {
        // A share of all upgrades; the float sum of the steps may pass 1 by a rounding error.
        constexpr float kMaxProgress = 1.001f;
        const std::optional<float> progress =
            SavedValues::TryReadFloat(store, _updateProgressPrefName, 0.0f, kMaxProgress);
        // A progress the game could not have written is worked out again from the lines' levels.
        if (progress || !store.HasKey(_updateProgressPrefName)) _currUpdateProgress = progress.value_or(0.0f);
        else _updateProgressStep = 0.0f;
    }
    if (_updateProgressStep == 0.0f) {
        ComputeProgressStep();
        OnNeedToSave.Invoke();
    }
    CheckAllFactoriesProgress();
}

void FactoriesController::Save() { OnNeedToSave.Invoke(); }

void FactoriesController::SaveInternal() {
    engine::KeyValueStore& store = engine().store();
    engine::KeyValueStore::Transaction transaction(store);
    store.SetFloat(_updateProgressStepPrefName, _updateProgressStep);
    store.SetFloat(_updateProgressPrefName, _currUpdateProgress);
    store.SetInt(_maxLevelFactoriesCountPrefName, _maxLevelFactories);
    transaction.Commit();
}

void FactoriesController::ResetSaveables() {
    engine::KeyValueStore& store = engine().store();
    {
        engine::KeyValueStore::Transaction transaction(store);
        store.DeleteKey(_updateProgressStepPrefName);
        store.DeleteKey(_updateProgressPrefName);
        store.DeleteKey(_maxLevelFactoriesCountPrefName);
        for (FactoryHandler* handler : _factoryHandlers) handler->ResetSaveables();
        transaction.Commit();
    }
    OnNeedToSave.Clear();
}

// ---- lifecycle --------------------------------------------------------------------------

void FactoriesController::Start() {
    OnNeedToSave.Clear();
    _saving = OnNeedToSave.Connect(this, &FactoriesController::SaveInternal);
    for (FactoryHandler* handler : _factoryHandlers) {
        _subscriptions.push_back(
            handler->OnFactoryHandlerUpgrade.Connect(this, &FactoriesController::CheckHandlerProgress));
        _subscriptions.push_back(handler->OnAnyFactoryVacant.Connect(this, &FactoriesController::ForwardFactoryVacant));
        _subscriptions.push_back(handler->OnAnyFactoryOpened.Connect(this, &FactoriesController::ForwardFactoryOpened));
    }
    CheckAvaliables();
    Load();
    OnAnyFactoryUpgraded.Invoke(_currUpdateProgress);
    gemsCountForFactoryHandlersUpgrade = _gemsCountForFactoryHandlersUpgrade;
}

void FactoriesController::OnDestroy() {
    _subscriptions.clear();  // to the lines, before the last save
    OnNeedToSave.Invoke();
}

}  // namespace game
