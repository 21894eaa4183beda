/*
 * Runs the one-shot upgrades from the table to the purchase. Initialize loads the table, takes the
 * level's list, reads the saved flags and fills the cards, in that order, because each step needs
 * what the earlier ones left. The list, the flags and the cards are matched by index. A card's
 * press arrives in ApplyAffector through a static event, and a change of the coins arrives in
 * CheckAvaliability through the currency events. `_initialized` holds back saving, checks and
 * purchases until the flags are loaded, and `_reset` stops OnDestroy from writing back flags that
 * ResetSaveables deleted.
 */
#include "game/upgrades/AffectorsHandler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/common/LevelEvents.h"
#include "game/common/PlayerAction.h"
#include "game/common/SavedValues.h"
#include "game/config/ConfigSetter.h"
#include "game/config/DLevelSettings.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/economy/CurrencyController.h"
#include "game/upgrades/AffectorIndexesInfo.h"
#include "game/upgrades/DAffectors.h"

namespace game {

REGISTER_COMPONENT(AffectorsHandler, engine::Component);

void AffectorsHandler::Fields(engine::FieldVisitor& v, AffectorsHandler& self) {
    // The order of the authored cards matters: card 0 takes entry 0 of the level's list, and so
    // on.
    v("_uiProviders", self._uiProviders);
    v("_push", self._push);
}

// ---- the table --------------------------------------------------------------------------

void AffectorsHandler::CheckAffectors(engine::ResourceStore& resources) {
    // A table already set is kept, so one put in by SetAffectors is not replaced by the asset
    // until NullAffectors clears it.
    if (_affectors->has_value()) return;
    const DConfig& config = ConfigSetter::config(resources);
    // The table rejects an id listed twice, so every item has its own key.
    const auto table = resources.LoadAsset<DAffectors>(config.pathToAffectors() + "/" + config.affectorsAssetName());
    // Built whole before it is stored, so an exception on the way leaves no half-filled table
    // behind.
    Affectors map;
    for (const Affector& item : table->items) map.emplace(item.id, item);
    _affectors = std::move(map);
}

// The reference points into the shared table, so it must not be kept past NullAffectors or
// SetAffectors.
const Affector& AffectorsHandler::Find(const std::string& id) {
    if (const std::optional<Affectors>& affectors = _affectors.Get())
        if (const auto it = affectors->find(id); it != affectors->end()) return it->second;
    throw std::out_of_range("AffectorsHandler: the level lists the upgrade '" + id +
                            "', which the upgrades table does not have");
}

// ---- saved flags ------------------------------------------------------------------------

void AffectorsHandler::Load() {
    const std::size_t count = _levelAffectors.size();
    // Done before the early returns, so that each of them still leaves one flag per entry of the
    // list; the loops over the list index the flags without a check.
    _affectorIndexesInfo.assign(count, 0);
    const engine::KeyValueStore& store = engine().store();
    if (!store.HasKey(_affectorIndexesInfoPrefName)) return;
    // A value saved as another type reads as empty text (the store logs it).
    const std::string text = store.GetString(_affectorIndexesInfoPrefName);
    if (text.empty()) return;

    // For a level of three upgrades, "0 1" ends as 0 1 0 and "0 1 0 1" also ends as 0 1 0, each
    // with a warning.
    const auto [flags, foreign] = AffectorIndexesInfo::Parse(text);
    if (foreign)
        SavedValues::WarnRejected(_affectorIndexesInfoPrefName, SavedValues::QuotedText(text), "a list of 0/1 flags",
                                  "a piece other than 0 or 1 reads as 0 (not bought)");
    // The flags follow the level's list; a list changed by an update keeps what it can.
    const std::string counts =
        std::to_string(flags.size()) + " flags for the " + std::to_string(count) + " upgrades of the level; ";
    if (flags.size() < count)
        engine::Log::Warning("Saved \"" + std::string(_affectorIndexesInfoPrefName) + "\" holds " + counts +
                             "the missing ones read as 0 (not bought).");
    else if (flags.size() > count)
        engine::Log::Warning("Saved \"" + std::string(_affectorIndexesInfoPrefName) + "\" holds " + counts +
                             "the surplus is dropped.");
    // Copies no more than both sides hold; entries beyond the saved flags keep the 0 assigned at
    // the top.
    std::copy_n(flags.begin(), std::min(count, flags.size()), _affectorIndexesInfo.begin());
}

void AffectorsHandler::Save() {
    // Before Initialize the flags are empty, and writing them would replace the saved text with an
    // empty one.
    if (!_initialized) return;
    std::string text;
    for (const int flag : _affectorIndexesInfo) {
        if (!text.empty()) text += ' ';
        text += std::to_string(flag);
    }
    engine().store().SetString(_affectorIndexesInfoPrefName, text);
}

void AffectorsHandler::ResetSaveables() {
    engine().store().DeleteKey(_affectorIndexesInfoPrefName);
    // The cards of bought entries are hidden already. The flags in memory stay as they are, so
    // boughtCount still answers after the reset.
    for (std::size_t i = 0; i < _affectorIndexesInfo.size() && i < _uiProviders.size(); ++i)
        if (_affectorIndexesInfo[i] == 0) _uiProviders[i]->Deinitialize();
    _reset = true;
}

// Counting the value 1 is enough: parsing yields only 0 or 1, padding is 0 and a purchase writes
// 1.
int AffectorsHandler::boughtCount() const {
    return static_cast<int>(std::count(_affectorIndexesInfo.begin(), _affectorIndexesInfo.end(), 1));
}

// ---- cards ------------------------------------------------------------------------------

void AffectorsHandler::Initialize() {
    CheckAffectors(engine().resources());
    const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
    // Without level settings the list is empty, which hides all the cards and leaves nothing to
    // buy.
    _levelAffectors = settings ? settings->affectors() : std::vector<std::string>{};
    Load();
    _initialized = true;
    // The flags just loaded belong to the current level, so OnDestroy may save them again.
    _reset = false;
    SetUIProviders();
    // The cards have new prices now, so their buttons cannot wait for the next coin event. This
    // also sets the pointer and may raise OnAnyAffectorAvaliable.
    CheckAvaliability(ECurrencyType::coins, CurrencyController::GetCurrentBalance(ECurrencyType::coins));
}

void AffectorsHandler::SetUIProviders() {
    for (std::size_t i = 0; i < _levelAffectors.size(); ++i) {
        // One copy is added per missing index: with 3 cards and 5 upgrades, i = 3 and i = 4 each
        // add one. This comes before the check for a bought entry, so that such an entry has its
        // own card too and the later indexes still match.
        if (_uiProviders.size() <= i) {
            // With no card authored there is nothing to copy, and nothing to buy.
            if (_uiProviders.empty()) break;
            // The card copied may be a hidden one, of a bought entry; Initialize below shows the
            // copy when its own entry is on offer.
            const engine::GameObject& last = _uiProviders.back()->gameObject();
            engine::GameObject& copy = engine().Instantiate(last, last.parent());
            auto* card = copy.GetComponent<AffectorUIProvider>();
            if (!card) throw std::logic_error("AffectorsHandler: a copy of card '" + last.name() + "' has no card");
            _uiProviders.push_back(card);
        }
        AffectorUIProvider& card = *_uiProviders[i];
        if (_affectorIndexesInfo[i] != 0) {
            card.Deinitialize();
            continue;
        }
        const std::string& id = _levelAffectors[i];
        const Affector& affector = Find(id);
        const auto [icon, subIcon] = DeduceIcons(id);
        card.Initialize(id, affector.titleId, affector.bodyId, affector.price, icon, subIcon);
    }
    // Needed when the level lists fewer upgrades than there are cards, which may still show what
    // an earlier Initialize put on them.
    for (std::size_t i = _levelAffectors.size(); i < _uiProviders.size(); ++i) _uiProviders[i]->Deinitialize();
}

// Builds sprite paths from the upgrade's target and type, with no icon names in the table itself.
// It only composes the paths and does not check that the sprites exist.
AffectorsHandler::Icons AffectorsHandler::DeduceIcons(const std::string& id) const {
    const Affector& affector = Find(id);
    const std::string folder = ConfigSetter::config(engine().resources()).pathToResourceSprites() + "/";
    const std::string type(ToString(affector.affectorType));
    switch (affector.targetType) {
        case EAffectorTargetType::factory:
            return {folder + std::string(ToString(affector.GetFactoryResourceType())) + "_big", folder + type};
        case EAffectorTargetType::factories: return {folder + std::string(_factoriesIconName), folder + type + "_alt"};
        case EAffectorTargetType::workers:
        case EAffectorTargetType::clients: {
            // Faster chefs, waiters and customers share one speed icon; the empty sub-icon makes
            // the card hide that image.
            if (affector.affectorType == EAffectorType::time) return {folder + std::string(_speedIconName), ""};
            const std::string_view who =
                affector.targetType == EAffectorTargetType::workers ? _workerIconName : _clientIconName;
            return {folder + std::string(who), folder + type};
        }
    }
    // Reached by a target type that no case names; the card then gets two empty paths.
    return {};
}

void AffectorsHandler::CheckAvaliability(ECurrencyType type, ScalableCurrency amount) {
    // Upgrades are priced in coins, so a change of another currency leaves the buttons and the
    // pointer alone.
    if (type != ECurrencyType::coins || !_initialized) return;
    bool any = false;
    // Every card is asked: each one sets its own button.
    for (std::size_t i = 0; i < _affectorIndexesInfo.size() && i < _uiProviders.size(); ++i)
        if (_affectorIndexesInfo[i] == 0 && _uiProviders[i]->CheckAvaliability(amount)) any = true;
    SetPushShown(any);
    if (any) OnAnyAffectorAvaliable.Invoke();
}

void AffectorsHandler::SetPushShown(bool shown) {
    if (!_push) return;
    _push->gameObject().SetActive(shown);
    if (shown) _push->PlayOnce(std::string(_pushAnimationName));
}

// ---- purchases --------------------------------------------------------------------------

void AffectorsHandler::ApplyAffector(AffectorUIProvider* provider) {
    if (!provider || !_initialized) return;
    // The entry of this upgrade that is still on offer; a press on a card of a bought one (a
    // stale press) buys nothing, so nothing is paid twice.
    std::size_t position = _levelAffectors.size();
    for (std::size_t i = 0; i < _levelAffectors.size(); ++i)
        if (_levelAffectors[i] == provider->id() && _affectorIndexesInfo[i] == 0) {
            position = i;
            break;
        }
    // Still at the list's size, the mark for no entry found: this id is not on the list or is
    // bought already.
    if (position == _levelAffectors.size()) return;
    const Affector& affector = Find(provider->id());
    // Checked up front because the effect is applied before the coins are taken. A balance equal
    // to the price passes.
    if (CurrencyController::GetCurrentBalance(ECurrencyType::coins) < affector.price) return;
    // Without the restaurant's controllers the effect would be paid for and lost.
    if (!TaskManager::GetFactoriesController() || !TaskManager::GetWorkersController() ||
        !TaskManager::GetClientsController())
        return;

    // The effect with its controllers' saves, the coins and the flags: one commit.
    PlayerAction action(engine());
    ApplyEffect(affector);
    provider->Deinitialize();
    // Must precede the withdrawal: its event runs CheckAvaliability, which would otherwise still
    // ask the card just sold and could show the pointer for it.
    _affectorIndexesInfo[position] = 1;
    // There is a new flag to keep, so OnDestroy must save again even if a reset came before.
    _reset = false;
    // Raises OnCurrencyWithdrawn, on which the cards' buttons and the pointer are set again.
    if (!CurrencyController::WithdrawCurrency(ECurrencyType::coins, affector.price))
        throw std::logic_error("AffectorsHandler: the coins for upgrade '" + affector.id + "' could not be withdrawn");
    // Has to follow the change of the flag and stay within the life of `action`, so that the
    // bought flag joins the same commit as the coins.
    Save();
    engine::Log::Debug("AffectorsHandler: upgrade '" + affector.id + "' bought for " + affector.price.ToString() +
                       " coins");
}

// Picks one controller call by the pair of target and type. It dereferences all three controllers
// unchecked, so a caller must first make sure they exist, as ApplyAffector does. `time` and
// `price` hand the factor on as a multiplier, while `plus` hands on the whole number from
// Increment: a factor of 2.9 adds 2, and 0.9 adds 0.
void AffectorsHandler::ApplyEffect(const Affector& affector) {
    FactoriesController& factories = *TaskManager::GetFactoriesController();
    WorkersController& workers = *TaskManager::GetWorkersController();
    ClientsController& clients = *TaskManager::GetClientsController();
    using T = EAffectorTargetType;
    using K = EAffectorType;
    const T target = affector.targetType;
    const K kind = affector.affectorType;
    if (target == T::factory && kind == K::time)
        factories.MultiplyFactoryHandlerProductionTime(affector.GetFactoryResourceType(), affector.factor);
    else if (target == T::factory && kind == K::price)
        factories.MultiplyFactoryHandlerResourcePrice(affector.GetFactoryResourceType(), affector.factor);
    else if (target == T::factories && kind == K::price)
        factories.MultiplyAllFactoriesResourcePrice(affector.factor, true);
    else if (target == T::workers && kind == K::time) {
        // Only the speed upgrade looks at this flag; `plus` for workers adds chefs whatever it
        // says.
        if (affector.IsWorkerChef()) workers.MultiplyChefsMovingSpeed(affector.factor);
        else workers.MultiplyWaitersMovingSpeed(affector.factor);
    } else if (target == T::workers && kind == K::plus)
        // The new chef walks in from the spawn point before taking work.
        workers.AddChefs(affector.Increment());
    else if (target == T::clients && kind == K::time) clients.MultiplyClientsMovingSpeed(affector.factor);
    else if (target == T::clients && kind == K::plus) clients.IncreaseMaxClientsCount(affector.Increment());
    // Any other pair (all lines faster, say) has no effect: the purchase still completes.
}

// Compares pointers only and does nothing for a card this handler does not hold, since a departing
// card calls every handler it finds.
void AffectorsHandler::ReleaseUIProvider(const AffectorUIProvider* provider) { std::erase(_uiProviders, provider); }

// ---- lifecycle --------------------------------------------------------------------------

void AffectorsHandler::Start() {
    // Connected before the direct Initialize below, which covers a task manager set before this
    // start; this subscription covers the later ones.
    _subscriptions.push_back(TaskManager::OnStaticTaskManagerSet.Connect(this, &AffectorsHandler::Initialize));
    _subscriptions.push_back(AffectorUIProvider::OnAnyAffectorBought.Connect(this, &AffectorsHandler::ApplyAffector));
    _subscriptions.push_back(LevelEvents::OnStartLoadingScene.Connect(this, &AffectorsHandler::ResetSaveables));
    // Coins gained and coins spent go to the same method, so a button can switch on as well as
    // off.
    _subscriptions.push_back(CurrencyController::OnCurrencyPut.Connect(this, &AffectorsHandler::CheckAvaliability));
    _subscriptions.push_back(
        CurrencyController::OnCurrencyWithdrawn.Connect(this, &AffectorsHandler::CheckAvaliability));
    // The restaurant's task manager set the level up while the scene came up, before this started.
    if (TaskManager::GetFactoriesController()) Initialize();
}

void AffectorsHandler::OnDestroy() {
    // Dropped first, so that no event calls into the handler while it is being taken down.
    _subscriptions.clear();
    // The cards go with the scene; the flags stay saved unless moving out has deleted them.
    if (!_reset) Save();
    // The table is static and would outlive this handler; clearing it makes the next Initialize
    // load it from the asset again. It comes after Save, which needs only the flags.
    NullAffectors();
    _initialized = false;
}

}  // namespace game
