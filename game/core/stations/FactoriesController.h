#pragma once
// The one object of a restaurant that knows all its station lines. It applies the level's
// station settings to the lines, answers the order flow (which items can be ordered, which
// station of an item is free), funnels the lines' events into four restaurant-wide ones and
// keeps the level progress: the share of all line upgrades already bought, and the count of
// lines at their maximum level, which unlocks the move to the next restaurant.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/EResourceType.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class Factory;
class FactoryHandler;
class Resource;
struct FactorySettings;

class FactoriesController : public engine::Component {
public:
    static constexpr std::string_view _updateProgressStepPrefName = "factories_update_progress_step";
    static constexpr std::string_view _updateProgressPrefName = "factories_update_progress";
    static constexpr std::string_view _maxLevelFactoriesCountPrefName = "max_level_factories_count";

    // Gems paid for each star of any line; taken from the authored value when the controller starts.
    static inline engine::SessionValue<ScalableCurrency> gemsCountForFactoryHandlersUpgrade{ScalableCurrency{2.0f}};

    // After each upgrade of any line, and once when the controller starts: the level progress.
    engine::Event<float> OnAnyFactoryUpgraded;
    // A line's station became usable (both absent once per line when it starts).
    engine::Event<float, Factory*, Resource*> OnAnyFactoryOpened;
    // A line's station finished an item and is free.
    engine::Event<Factory*, Resource*> OnAnyFactoryVacant;
    // Every line is at its maximum level; raised again at each later check that still finds so.
    engine::Event<> OnAllFactoriesReachedMaxLevel;
    // The progress should be written; bound to the controller's save when it starts.
    engine::Event<> OnNeedToSave;

    // One line per entry, matched by item type; each line then loads its saved state. Called
    // while the task manager is created, before any component has started. Throws
    // std::invalid_argument naming the item when the scene has no line for an entry.
    void ApplyFactoriesSettings(const std::vector<FactorySettings>& settings);

    // The first line that makes `type`, or null.
    FactoryHandler* GetFactoryOfType(EResourceType type) const;
    // The first idling station of that line, or null.
    Factory* GetFirstFreeFactoryOfType(EResourceType type) const;
    // The items customers may order now, in the order their lines became orderable; never empty
    // while the restaurant has a line.
    std::vector<Resource*> GetAvaliableResources();
    // The maximum level of the first line (0 without lines).
    int GetFactoriesMaxLevel() const;
    const std::vector<FactoryHandler*>& GetAllFactoryHandlers() const { return _factoryHandlers; }

    // Both do nothing when no line makes `type`.
    void MultiplyFactoryHandlerProductionTime(EResourceType type, float multiplier);
    void MultiplyFactoryHandlerResourcePrice(EResourceType type, float multiplier);
    // Every line's item price; with `includeUnavaliable` false, lines not offered yet are left out.
    void MultiplyAllFactoriesResourcePrice(float multiplier, bool includeUnavaliable);

    void Load();
    // Raises OnNeedToSave.
    void Save();
    // Moving out: deletes the progress keys and every line's keys; nothing is written afterwards.
    void ResetSaveables();

    float updateProgressStep() const { return _updateProgressStep; }
    float currentUpdateProgress() const { return _currUpdateProgress; }
    int maxLevelFactoriesCount() const { return _maxLevelFactories; }

    // Scene data, for restaurants built in code.
    void setFactoryHandlers(std::vector<FactoryHandler*> handlers) { _factoryHandlers = std::move(handlers); }
    void setGemsCountForFactoryHandlersUpgrade(const ScalableCurrency& gems) {
        _gemsCountForFactoryHandlersUpgrade = gems;
    }

    static void Fields(engine::FieldVisitor& v, FactoriesController& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CheckAvaliables();
    bool IsAvaliable(const FactoryHandler* handler) const;
    void CheckHandlerProgress(FactoryHandler* handler);
    void CheckAllFactoriesProgress();
    void ComputeProgressStep();
    void ForwardFactoryVacant(Factory* factory, Resource* resource);
    void ForwardFactoryOpened(Factory* factory, Resource* resource);
    void SaveInternal();

    ScalableCurrency _gemsCountForFactoryHandlersUpgrade{2.0f};
    std::vector<FactoryHandler*> _factoryHandlers;
    int _maxLevelFactories = 0;
    // Lines whose items may be ordered, in the order they were added; entries are never removed.
    std::vector<std::pair<FactoryHandler*, Resource*>> _avaliables;
    float _updateProgressStep = 0.0f;
    float _currUpdateProgress = 0.0f;
    std::vector<engine::Subscription> _subscriptions;
    engine::Subscription _saving;
};

}  // namespace game
