/*
 * Keeps the boosters and their levels, answers queries for their values, saves them as text and
 * drives the cards that sell them. One live handler survives scene changes; a later copy stays
 * inert and passes its cards to it. Initialize loads the table, applies the saved levels and then
 * fills the cards, and value queries rely on that order. A purchase arrives as a card's event,
 * raises the level, withdraws the gems and saves; the withdrawal event leads back to
 * CheckAvaliability, which refreshes the buttons and the push animation. The table is static, so
 * queries need no handler instance.
 */
#include "game/upgrades/PersistentBoostersHandler.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/common/LevelEvents.h"
#include "game/common/LevelQueries.h"
#include "game/common/PlayerAction.h"
#include "game/common/SavedValues.h"
#include "game/config/ConfigSetter.h"
#include "game/economy/CurrencyController.h"
#include "game/upgrades/DPersistentBoosters.h"

namespace game {

REGISTER_COMPONENT(PersistentBoostersHandler, engine::Component);

namespace {
// The task manager's tips and the currency controller's offline income ask for the boosters'
// values without including upgrades.
using Handler = PersistentBoostersHandler;
// The comma expression performs the four assignments during static initialisation and ends in
// true, which is all the constant holds. hasBoosters is also false for a table that is loaded but
// empty.
[[maybe_unused]] const bool kBoostersAnswered = (
    LevelQueries::hasBoosters = [] { return !Handler::boosters().empty(); },
    LevelQueries::tipBoosterChance = &Handler::GetCurrentTipBoosterChance,
    LevelQueries::offlineRevenueBoosterTime = &Handler::GetCurrentOfflineRevenueBoosterTime,
    LevelQueries::offlineRevenueBoosterMultiplier = &Handler::GetCurrentOfflineRevenueBoosterMultiplier, true);
}  // namespace

void PersistentBoostersHandler::Fields(engine::FieldVisitor& v, PersistentBoostersHandler& self) {
    v("_uiProviders", self._uiProviders);
    v("_push", self._push);
}

// ---- the table --------------------------------------------------------------------------

const PersistentBoostersHandler::Boosters& PersistentBoostersHandler::boosters() {
    static const Boosters none;
    return _boosters->has_value() ? **_boosters : none;
}

std::shared_ptr<PersistentBooster> PersistentBoostersHandler::FindBooster(std::string_view id) {
    for (const auto& booster : boosters())
        if (booster->id == id) return booster;
    return nullptr;
}

// Does nothing once a table is present, so a repeated Initialize does not put the levels back to
// those of the asset.
void PersistentBoostersHandler::CheckBoosters(engine::ResourceStore& resources) {
    if (_boosters->has_value()) return;
    const DConfig& config = ConfigSetter::config(resources);
    const auto table = resources.LoadAsset<DPersistentBoosters>(config.pathToPersistentBoosters() + "/" +
                                                                config.persistentBoostersAssetName());
    // Copies: the loaded asset stays as authored, whatever levels this run reaches.
    Boosters map;
    map.reserve(table->items.size());
    for (const PersistentBooster& item : table->items) map.push_back(std::make_shared<PersistentBooster>(item));
    SetBoosters(std::move(map));
}

// RecordIds runs here too: with no table it only clears, so no remembered id outlives its booster.
void PersistentBoostersHandler::NullBoosters() {
    _boosters->reset();
    RecordIds();
}

// Checks the whole list before storing it, so a refused list leaves the previous table and the
// remembered ids as they were. A booster without levels is refused too, because HasLevel(0) is
// false for an empty list.
void PersistentBoostersHandler::SetBoosters(Boosters boosters) {
    std::set<std::string, std::less<>> ids;
    for (const auto& booster : boosters) {
        if (!booster) throw std::invalid_argument("PersistentBoostersHandler::SetBoosters: a booster is null");
        if (!booster->HasLevel(booster->currLevel()))
            throw std::invalid_argument("PersistentBoostersHandler::SetBoosters: booster '" + booster->id +
                                        "' is at level " + std::to_string(booster->currLevel()) + " of " +
                                        std::to_string(booster->levelsInfo.size()) + " levels");
        if (!ids.insert(booster->id).second)
            throw std::invalid_argument("PersistentBoostersHandler::SetBoosters: the id '" + booster->id +
                                        "' is listed twice");
    }
    _boosters = std::move(boosters);
    RecordIds();
}

// Remembers which booster answers each value query, so the queries need not search by type. An id
// stays empty when no booster matches, which ValueOf reports; if several match, the last in table
// order wins. It must run after each change of the table.
void PersistentBoostersHandler::RecordIds() {
    _tipBoosterId->clear();
    _offlineRevenueTimeBoosterId->clear();
    _offlineRevenueMultiplierBoosterId->clear();
    for (const auto& booster : boosters()) {
        if (booster->targetType == EPersistentBoosterTargetType::tip) _tipBoosterId = booster->id;
        if (booster->targetType != EPersistentBoosterTargetType::offlineRevenue) continue;
        if (booster->boosterType == EPersistentBoosterType::time) _offlineRevenueTimeBoosterId = booster->id;
        if (booster->boosterType == EPersistentBoosterType::amount) _offlineRevenueMultiplierBoosterId = booster->id;
    }
}

// ---- queries ----------------------------------------------------------------------------

float PersistentBoostersHandler::ValueOf(const std::string& id, std::string_view kind) {
    if (!_boosters->has_value())
        throw std::logic_error("PersistentBoostersHandler: the " + std::string(kind) +
                               " booster is asked for before the boosters are loaded (Initialize runs first)");
    const auto booster = FindBooster(id);
    if (id.empty() || !booster)
        throw std::logic_error("PersistentBoostersHandler: the boosters table has no " + std::string(kind) +
                               " booster");
    return booster->currentValue();
}

float PersistentBoostersHandler::GetCurrentTipBoosterChance() {
    // Tips may be asked for before loading and then get a chance of 0; the two offline revenue
    // queries below throw in that case.
    if (!_boosters->has_value()) return 0.0f;
    return ValueOf(_tipBoosterId, "tip");
}

float PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterTime() {
    return ValueOf(_offlineRevenueTimeBoosterId, "offline revenue time");
}

float PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterMultiplier() {
    return ValueOf(_offlineRevenueMultiplierBoosterId, "offline revenue multiplier");
}

// ---- saved levels -----------------------------------------------------------------------

std::optional<std::vector<std::pair<std::string, int>>> PersistentBoostersHandler::ParseLevels(std::string_view text) {
    std::vector<std::pair<std::string, int>> levels;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further space find returns npos, and min turns that into the end of the text;
        // start then becomes size + 1 and ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        // Doubled, leading or trailing spaces are tolerated.
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        // Refuses "=2", which has no id, and "tip", which has no level.
        if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
        const std::string_view number = piece.substr(equals + 1);
        int level = 0;
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), level);
        // The number has to fill the rest of the piece: "2x" leaves `rest` at the x, and a value
        // too large for int sets `error`. "-1" does parse, and is turned down later by HasLevel.
        if (number.empty() || error != std::errc() || rest != number.data() + number.size()) return std::nullopt;
        levels.emplace_back(std::string(piece.substr(0, equals)), level);
    }
    return levels;
}

// Needs the table loaded, as the saved ids are looked up in it. Text that cannot be parsed is
// dropped as a whole, whereas an unknown id or level costs only its own entry. Boosters not
// mentioned keep the level they have, and for an id listed twice the last valid level wins.
void PersistentBoostersHandler::Load() {
    engine::KeyValueStore& store = engine().store();
    if (!store.HasKey(_persistentBostersInfo)) return;
    // A value saved as another type reads as empty text (the store logs it).
    const std::string text = store.GetString(_persistentBostersInfo);
    if (text.empty()) return;
    const auto levels = ParseLevels(text);
    if (!levels) {
        SavedValues::WarnRejected(_persistentBostersInfo, SavedValues::QuotedText(text), "a list of id=level pairs",
                                  "it is treated as missing");
        return;
    }
    // The ids and levels come from the file: they are quoted cut to a readable length.
    for (const auto& [id, level] : *levels) {
        const auto booster = FindBooster(id);
        if (!booster) {
            engine::Log::Warning("Saved " + std::string(_persistentBostersInfo) +
                                 ": the boosters table has no booster '" + SavedValues::Readable(id) +
                                 "'; its level is ignored.");
            continue;
        }
        if (!booster->HasLevel(level)) {
            engine::Log::Warning("Saved " + std::string(_persistentBostersInfo) + ": booster '" +
                                 SavedValues::Readable(id) + "' has no level " + std::to_string(level) + " (it has " +
                                 std::to_string(booster->levelsInfo.size()) + "); its level is ignored.");
            continue;
        }
        booster->SetCurrentLevel(level);
    }
}

// Writes every booster, level 0 included, in the form ParseLevels reads, for example "tip=2 ad=0".
void PersistentBoostersHandler::Save() {
    // Without a table the text would be empty and would overwrite the saved levels.
    if (!_boosters->has_value()) return;
    std::string text;
    for (const auto& booster : **_boosters) {
        if (!text.empty()) text += ' ';
        text += booster->id + "=" + std::to_string(booster->currLevel());
    }
    engine().store().SetString(_persistentBostersInfo, text);
}

// ---- cards ------------------------------------------------------------------------------

void PersistentBoostersHandler::Initialize() {
    CheckBoosters(engine().resources());
    Load();
    SetUIProviders();
    _initialized = true;
    CheckAvaliability(ECurrencyType::gems, CurrencyController::GetCurrentBalance(ECurrencyType::gems));
}

// Pairs cards with boosters by position: card i shows booster i. Missing cards are copied from the
// last one, and surplus cards are hidden. With 3 cards and 5 boosters, i = 3 copies card 2 and i =
// 4 copies the card just added.
void PersistentBoostersHandler::SetUIProviders() {
    const Boosters& table = boosters();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PersistentBooster& booster = *table[i];
        if (_uiProviders.size() <= i) {
            // With no card authored there is nothing to copy: the boosters work without cards.
            if (_uiProviders.empty()) break;
            const engine::GameObject& last = _uiProviders.back()->gameObject();
            engine::GameObject& copy = engine().Instantiate(last, last.parent());
            auto* card = copy.GetComponent<PersistentBoosterUIProvider>();
            if (!card)
                throw std::logic_error("PersistentBoostersHandler: a copy of card '" + last.name() + "' has no card");
            // Set by hand because HoldUIProviders reached only the cards that were in the list
            // when it ran.
            card->_holder = this;
            _uiProviders.push_back(card);
        }
        const PersistentBoosterLevelInfo& level = booster.currentLevelInfo();
        _uiProviders[i]->Initialize(booster.id, booster.descriptionLocalizationId, DeduceIcons(booster.id),
                                    booster.currLevel(), booster.unlockLevel, level.price, level.value,
                                    booster.nextValue(), booster.valueChar());
    }
    for (std::size_t i = table.size(); i < _uiProviders.size(); ++i) _uiProviders[i]->Deinitialize();
}

// Hidden cards are surplus ones without a booster, so they are passed over.
void PersistentBoostersHandler::UpdateUIProviders() {
    for (PersistentBoosterUIProvider* card : _uiProviders)
        if (card->shown()) card->CheckUnlockLevel();
}

// For the id "tip" the pair is "<sprites path>/tip" and the same path followed by '_' and the
// locked postfix.
PersistentBoosterUIProvider::Icons PersistentBoostersHandler::DeduceIcons(const std::string& id) const {
    const std::string icon = ConfigSetter::config(engine().resources()).pathToPersistentBoosterSprites() + "/" + id;
    return {icon, icon + "_" + std::string(_lockedIconNamePostfix)};
}

// Runs for deposits and withdrawals alike, since either can change what is affordable; other
// currencies are ignored. Boosters at their maximum are skipped, so they cannot keep the push
// visible. The push shows when at least one card can be bought.
void PersistentBoostersHandler::CheckAvaliability(ECurrencyType type, ScalableCurrency amount) {
    if (type != ECurrencyType::gems) return;
    bool any = false;
    for (PersistentBoosterUIProvider* card : _uiProviders) {
        const auto booster = FindBooster(card->id());
        if (!booster || booster->reachedMaxLevel()) continue;
        // Every card is asked: each one sets its own button.
        if (card->CheckAvaliability(amount)) any = true;
    }
    SetPushShown(any);
    if (any) OnAnyBoosterAvaliable.Invoke();
}

void PersistentBoostersHandler::SetPushShown(bool shown) {
    // The push is optional; purchases work without it.
    if (!_push) return;
    _push->gameObject().SetActive(shown);
    if (shown) _push->PlayOnce(std::string(_pushAnimationName));
}

// Carries out a purchase for the card that raised the event. The balance is checked again here, so
// the outcome does not rest on the state of the button. Every refusal comes before the first
// change, so a refused request alters neither level nor gems.
void PersistentBoostersHandler::UpgradeBooster(PersistentBoosterUIProvider* provider) {
    if (!provider) return;
    const auto booster = FindBooster(provider->id());
    if (!booster) {
        engine::Log::Warning("PersistentBoostersHandler: a card asks to upgrade booster '" + provider->id() +
                             "', which the boosters table does not have");
        return;
    }
    // The card never offers the maximum level; a request for it would buy a level that is not there.
    if (booster->reachedMaxLevel()) return;
    // Level and price are taken before the upgrade: afterwards currentLevelInfo() describes the
    // next level, and its price would be charged instead. Going from level 0 to 1 costs the price
    // listed at level 0.
    const int level = booster->currLevel();
    const ScalableCurrency price = booster->currentLevelInfo().price;
    if (CurrencyController::GetCurrentBalance(ECurrencyType::gems) < price) return;

    // The gems paid and the new level are one commit.
    PlayerAction action(engine());
    booster->UpgradeLevel();
    if (level == 0) provider->MakeUnlocked();
    const PersistentBoosterLevelInfo& next = booster->currentLevelInfo();
    provider->UpdateValues(booster->currLevel(), next.price, next.value, booster->nextValue());
    // Raises OnCurrencyWithdrawn, on which the cards' buttons are set again.
    CurrencyController::WithdrawCurrency(ECurrencyType::gems, price);
    Save();
}

// Harmless for a card that is not in the list, so the card's OnDestroy can call it on every
// handler.
void PersistentBoostersHandler::ReleaseUIProvider(const PersistentBoosterUIProvider* provider) {
    std::erase(_uiProviders, provider);
}

// Sets or clears the back pointer through which a card's destructor finds this handler; null lets
// the cards go.
void PersistentBoostersHandler::HoldUIProviders(PersistentBoostersHandler* holder) {
    // Until the list is held its cards do not know of it and may be gone: a scene refused after
    // its references were resolved destroys them first, or leaves holes in the list.
    if (!holder && !_holding) return;
    for (PersistentBoosterUIProvider* card : _uiProviders)
        if (card) card->_holder = holder;
    _holding = holder != nullptr;
}

// Cards that outlive the handler would otherwise call ReleaseUIProvider on a destroyed object.
PersistentBoostersHandler::~PersistentBoostersHandler() { HoldUIProviders(nullptr); }

// Replaces the card list with that of a newly loaded restaurant. The old cards are let go first,
// while they are still in the list; dropped with _holder set, they would go on pointing here.
// Before Initialize has run the new cards are only held, and Initialize fills them later.
void PersistentBoostersHandler::AdoptUIProviders(std::vector<PersistentBoosterUIProvider*> providers) {
    HoldUIProviders(nullptr);
    _uiProviders = std::move(providers);
    HoldUIProviders(this);
    if (!_initialized) return;
    SetUIProviders();
    CheckAvaliability(ECurrencyType::gems, CurrencyController::GetCurrentBalance(ECurrencyType::gems));
}

// ---- lifecycle --------------------------------------------------------------------------

void PersistentBoostersHandler::Awake() {
    for (PersistentBoostersHandler* other : engine().FindObjectsOfType<PersistentBoostersHandler>(true)) {
        if (other != this && other->_live) {
            engine::Log::Debug(
                "PersistentBoostersHandler: another copy already keeps the boosters; this one stays inert");
            return;
        }
    }
    _live = true;
    HoldUIProviders(this);
    engine().DontDestroyOnLoad(gameObject());
}

void PersistentBoostersHandler::Start() {
    // Only the live handler subscribes, so one press of a buy button is not processed by two
    // handlers.
    if (_live) {
        Subscribe();
        return;
    }
    // This restaurant's cards go to the handler that survived from an earlier one.
    for (PersistentBoostersHandler* other : engine().FindObjectsOfType<PersistentBoostersHandler>(true)) {
        if (other != this && other->_live) {
            if (!_uiProviders.empty()) other->AdoptUIProviders(std::move(_uiProviders));
            // Leaves this inert copy with no card pointers, whatever state the move left the
            // vector in.
            _uiProviders.clear();
            return;
        }
    }
}

// An inert copy returns at once, because the table it would save and drop belongs to the live
// handler.
void PersistentBoostersHandler::OnDestroy() {
    if (!_live) return;
    // Dropped before the teardown, so that events no longer reach a handler being taken apart.
    _subscriptions.clear();
    for (PersistentBoosterUIProvider* card : _uiProviders) card->Deinitialize();
    HoldUIProviders(nullptr);
    _uiProviders.clear();
    // Has to precede NullBoosters: without a table Save writes nothing, and the levels are gone.
    Save();
    NullBoosters();
    _live = false;
    _initialized = false;
}

// The connections are kept in _subscriptions, so OnDestroy can drop them together. Both currency
// events lead to the same check, which filters by currency type itself.
void PersistentBoostersHandler::Subscribe() {
    _subscriptions.push_back(
        LevelEvents::OnStaticTaskManagerSet.Connect(this, &PersistentBoostersHandler::UpdateUIProviders));
    _subscriptions.push_back(PersistentBoosterUIProvider::OnAnyPersistentBoosterUpgradeBought.Connect(
        this, &PersistentBoostersHandler::UpgradeBooster));
    _subscriptions.push_back(
        LevelEvents::OnStartLoadingScene.Connect(this, &PersistentBoostersHandler::ResetSaveables));
    _subscriptions.push_back(
        CurrencyController::OnCurrencyPut.Connect(this, &PersistentBoostersHandler::CheckAvaliability));
    _subscriptions.push_back(
        CurrencyController::OnCurrencyWithdrawn.Connect(this, &PersistentBoostersHandler::CheckAvaliability));
}

}  // namespace game
