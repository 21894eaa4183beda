#pragma once
// The one-shot upgrades of the restaurant: the table of every upgrade (read once from the
// upgrades asset and shared through the statics), the cards of the ones this restaurant offers
// and has not bought, the pointer that shows while any card can be paid, and the purchases.
//
// Which of the level's upgrades are bought is saved under "affector_indexes_info" as 0/1 flags
// in the order of the level's list ("0 1 0 0": the second bought). The flags belong to the
// restaurant: moving out (OnStartLoadingScene) deletes them, a relaunch reads them again, so a
// bought upgrade is never offered twice in one restaurant.
//
// Rules that keep the saved flags safe:
//   - Flags shorter than the level's list (a list grown by an update) are padded with 0, longer
//     ones cut; a piece that is neither 0 nor 1 reads as 0. Each is logged.
//   - A purchase is one player action: the effect, its controllers' saves, the coins paid and
//     the flags are one commit.
//   - A card whose upgrade is already bought is ignored when pressed (a stale press).
//   - After the reset of moving out the flags are not written again when the handler goes.
//
// The handler belongs to the restaurant scene, beside its cards; it prepares them when it starts,
// after the level's task manager has applied the settings, and again at every OnStaticTaskManagerSet.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/core/SessionValue.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"
#include "game/upgrades/Affector.h"
#include "game/upgrades/AffectorUIProvider.h"

namespace engine {
class ResourceStore;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class AffectorsHandler : public engine::Component {
public:
    using Affectors = std::map<std::string, Affector, std::less<>>;
    // (icon, sub-icon): sprite paths, "" for none.
    using Icons = std::pair<std::string, std::string>;

    static constexpr std::string_view _clientIconName = "client";
    static constexpr std::string_view _workerIconName = "worker";
    static constexpr std::string_view _factoriesIconName = "factories";
    static constexpr std::string_view _speedIconName = "speed";
    static constexpr std::string_view _affectorIndexesInfoPrefName = "affector_indexes_info";
    static constexpr std::string_view _pushAnimationName = "active_arrow";

    // A change of the coins left at least one offered card affordable.
    static inline engine::SessionEvent<> OnAnyAffectorAvaliable;

    // The table by id; none before CheckAffectors.
    static const std::optional<Affectors>& affectors() { return _affectors.Get(); }
    // Loads the table from the upgrades asset unless one is already set.
    static void CheckAffectors(engine::ResourceStore& resources);
    static void NullAffectors() { _affectors->reset(); }
    // Replaces the table as a whole (tests and tools).
    static void SetAffectors(Affectors affectors) { _affectors = std::move(affectors); }

    // CheckAffectors, the level's list, Load, SetUIProviders, then the cards' buttons for the coins.
    void Initialize();
    void Load();
    void Save();
    // Moving out: deletes the flags and hides the cards not bought.
    void ResetSaveables();
    // Fills card i for entry i of the level's list that is not bought, copying the last card
    // when there are fewer cards; hides the cards of bought entries and the surplus.
    void SetUIProviders();
    Icons DeduceIcons(const std::string& id) const;
    // On a change of the coins (`amount` is the new balance): every unbought card sets its
    // button; the pointer shows (its animation restarted) while any can be paid.
    void CheckAvaliability(ECurrencyType type, ScalableCurrency amount);
    // The purchase of the card's upgrade when the coins cover it: the effect, the card hidden,
    // the flag set, the coins paid and the flags saved, all in one commit.
    void ApplyAffector(AffectorUIProvider* provider);

    // The level's list, the flags (one per entry), and how many are bought.
    const std::vector<std::string>& levelAffectors() const { return _levelAffectors; }
    const std::vector<int>& affectorIndexesInfo() const { return _affectorIndexesInfo; }
    int boughtCount() const;
    const std::vector<AffectorUIProvider*>& uiProviders() const { return _uiProviders; }
    // A card that is going away.
    void ReleaseUIProvider(const AffectorUIProvider* provider);

    static void Fields(engine::FieldVisitor& v, AffectorsHandler& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class AffectorsHandlerTest;

    // The affector of the table with this id; throws std::out_of_range naming it when missing.
    static const Affector& Find(const std::string& id);
    void ApplyEffect(const Affector& affector);
    void SetPushShown(bool shown);

    static inline engine::SessionValue<std::optional<Affectors>> _affectors;

    std::vector<AffectorUIProvider*> _uiProviders;
    engine::SkeletonAnimation* _push = nullptr;
    std::vector<std::string> _levelAffectors;
    std::vector<int> _affectorIndexesInfo;
    bool _initialized = false;
    // Set by the reset of moving out: the flags are gone and must stay gone.
    bool _reset = false;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
