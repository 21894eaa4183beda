#pragma once
// The permanent boosters bought with gems. Unlike the one-shot upgrades they belong to the
// player, not to a restaurant: their levels survive moving to the next restaurant.
//
// The boosters table is read once from the boosters asset and shared by everybody through the
// statics (the tutorial replaces it for a moment with SetBoosters). The handler restores the
// levels from "persistent_boosters_info" ("tip=2 offline_time=0", in table order), fills one card
// per booster, keeps the cards' buy buttons in step with the gem balance and performs upgrades.
// The currency controller calls Initialize once per run, at the first level load.
//
// Rules that keep the saved levels safe:
//   - Saved text that is not of the id=level form is treated as missing (warning in the log).
//   - A saved id that the table does not have, or a level beyond a booster's list, is ignored
//     with a warning: a table changed by an update must not stop the game at launch.
//   - Nothing is written before the table is loaded, so a handler that goes away early never
//     overwrites the saved levels with an empty text.
//
// The handler lives across scene loads on the object of the currency controller. A second copy
// brought by a later restaurant scene stays inert and hands its cards to the surviving handler.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ECurrencyType.h"
#include "game/common/IPersistentBoostersHandler.h"
#include "game/common/ScalableCurrency.h"
#include "game/upgrades/PersistentBooster.h"
#include "game/upgrades/PersistentBoosterUIProvider.h"

namespace engine {
class ResourceStore;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class PersistentBoostersHandler : public engine::Component, public IPersistentBoostersHandler {
public:
    // Identifier -> booster, in the table's order; the key is each booster's id.
    using Boosters = std::vector<std::shared_ptr<PersistentBooster>>;

    static constexpr std::string_view _lockedIconNamePostfix = "locked";
    static constexpr std::string_view _persistentBostersInfo = "persistent_boosters_info";
    static constexpr std::string_view _pushAnimationName = "active_arrow";

    // Some card can be bought now.
    static inline engine::SessionEvent<> OnAnyBoosterAvaliable;

    // The tip booster's current value, in percent. Without a boosters table (a restaurant that has
    // no handler) no customer tips: 0.
    static float GetCurrentTipBoosterChance();
    // The offline-revenue cap in hours and the offline-revenue multiplier, from their boosters.
    static float GetCurrentOfflineRevenueBoosterTime();
    static float GetCurrentOfflineRevenueBoosterMultiplier();
    // The three queries above throw std::logic_error when the table is loaded but has no booster
    // of that kind, and the two offline ones also before the table is loaded.
    static const std::string& GetTipBoosterId() { return _tipBoosterId; }

    // Loads the table from the boosters asset unless one is already set.
    static void CheckBoosters(engine::ResourceStore& resources);
    // Forgets the table and the recorded ids.
    static void NullBoosters();
    // Replaces the table as a whole and records the ids of the boosters with effects (the last one
    // of each kind wins). Throws std::invalid_argument for a null booster, one without levels or
    // at a level outside its list, or an id listed twice.
    static void SetBoosters(Boosters boosters);
    static bool hasBoosters() { return _boosters->has_value(); }
    // The table; empty while none is loaded.
    static const Boosters& boosters();
    // The booster with this id, or null.
    static std::shared_ptr<PersistentBooster> FindBooster(std::string_view id);

    // CheckBoosters, Load, SetUIProviders, then the cards' buttons for the current gems.
    void Initialize() override;
    void Load();
    void Save();
    // Moving to the next restaurant keeps the boosters: nothing to reset.
    void ResetSaveables() {}
    // Fills one card per booster, copying the last card when there are fewer; hides the rest.
    void SetUIProviders();
    // Every shown card re-evaluates its lock against the new restaurant level.
    void UpdateUIProviders();
    // The card's icon and locked icon: sprite paths by booster id.
    PersistentBoosterUIProvider::Icons DeduceIcons(const std::string& id) const;
    // On a change of the gem balance (`amount` is the new balance): every card below its maximum
    // sets its button; the pointer shows while any card can be bought.
    void CheckAvaliability(ECurrencyType type, ScalableCurrency amount);
    // Buys the next level of the card's booster when the gems cover its price; the gems and the
    // level are saved in one commit.
    void UpgradeBooster(PersistentBoosterUIProvider* provider);

    const std::vector<PersistentBoosterUIProvider*>& uiProviders() const { return _uiProviders; }
    // A card that is going away.
    void ReleaseUIProvider(const PersistentBoosterUIProvider* provider);
    // The cards of a later restaurant scene replace the ones that went with the earlier one.
    void AdoptUIProviders(std::vector<PersistentBoosterUIProvider*> providers);

    ~PersistentBoostersHandler() override;

    static void Fields(engine::FieldVisitor& v, PersistentBoostersHandler& self);

    // The levels read from saved text, or nothing when it is not of the id=level form (also
    // what an imported save is checked with).
    static std::optional<std::vector<std::pair<std::string, int>>> ParseLevels(std::string_view text);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class PersistentBoostersHandlerTest;

    // The value of the current level of the booster recorded under `id`.
    static float ValueOf(const std::string& id, std::string_view kind);
    static void RecordIds();
    void Subscribe();
    void SetPushShown(bool shown);
    // The listed cards tell this handler when they go; a handler that goes first tells them.
    void HoldUIProviders(PersistentBoostersHandler* holder);

    static inline engine::SessionValue<std::optional<Boosters>> _boosters;
    static inline engine::SessionValue<std::string> _tipBoosterId;
    static inline engine::SessionValue<std::string> _offlineRevenueTimeBoosterId;
    static inline engine::SessionValue<std::string> _offlineRevenueMultiplierBoosterId;

    std::vector<PersistentBoosterUIProvider*> _uiProviders;
    engine::SkeletonAnimation* _push = nullptr;  // optional attention pointer
    bool _live = false;                          // false for an inert second copy
    bool _holding = false;                       // the cards in _uiProviders point back here
    bool _initialized = false;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
