#include "game/app/Autoplayer.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/MovingOutWindow.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/Tip.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/economy/CurrencyController.h"
#include "game/upgrades/AffectorsHandler.h"
#include "game/upgrades/PersistentBoostersHandler.h"
#include "game/world/StateController.h"
#include "game/ui/AdOfferUIProvider.h"
#include "game/ui/OfflineRevenueWindow.h"
#include "game/services/DailyRewardHandler.h"
#include "game/common/SavedValues.h"
#include "game/common/TutorialProgress.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

REGISTER_COMPONENT(Autoplayer, engine::Component);

void Autoplayer::Fields(engine::FieldVisitor& v, Autoplayer& self) { v("_thinkInterval", self._thinkInterval); }

void Autoplayer::OnEnable() {
    _subscriptions.push_back(CurrencyController::OnCurrencyPut.Connect(this, &Autoplayer::CountPut));
    _subscriptions.push_back(CurrencyController::OnCurrencyWithdrawn.Connect(this, &Autoplayer::CountWithdrawal));
    _subscriptions.push_back(MovingOutWindow::OnExpanse.Connect(this, &Autoplayer::LeaveRestaurant));
    _subscriptions.push_back(TaskManager::OnStaticTaskManagerSet.Connect(this, &Autoplayer::StartCountingCoins));
    _subscriptions.push_back(Tip::OnAnyTipShowed.Connect(this, &Autoplayer::NoteTip));
    _subscriptions.push_back(AdOfferUIProvider::OnAdOfferShowed.Connect(this, &Autoplayer::NoteOffer));
    _subscriptions.push_back(engine().sceneLoaded.Connect(this, &Autoplayer::ForgetTips));
    // Added to a restaurant already open: count from its balance now.
    if (TaskManager::GetFactoriesController()) StartCountingCoins();
}

void Autoplayer::OnDisable() {
    _subscriptions.clear();
    _deliveries.Reset();
    _countingDeliveries = nullptr;
    // Changes made while disabled go unseen: counting starts afresh when enabled again.
    _countingCoins = false;
}

void Autoplayer::StartCountingCoins() {
    // A restaurant's settings have set its balance (the saved one, or its start coins).
    // Reloading the restaurant the run is counting keeps the figures.
    if (_countingCoins) return;
    _countingCoins = true;
    _coinsAtStart = _lastCoins = CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    _coinsEarned = _coinsSpent = ScalableCurrency::zero;
}

void Autoplayer::LeaveRestaurant() { _countingCoins = false; }

void Autoplayer::CountPut(ECurrencyType type, ScalableCurrency balance) {
    if (type != ECurrencyType::coins || !_countingCoins) return;
    if (balance > _lastCoins) _coinsEarned = _coinsEarned + (balance - _lastCoins);
    _lastCoins = balance;
}

void Autoplayer::CountWithdrawal(ECurrencyType type, ScalableCurrency balance) {
    // Raised for refused withdrawals too, with the balance unchanged: nothing is counted then.
    if (type != ECurrencyType::coins || !_countingCoins) return;
    if (balance < _lastCoins) _coinsSpent = _coinsSpent + (_lastCoins - balance);
    _lastCoins = balance;
}

ScalableCurrency Autoplayer::coinsAtStart() const {
    return _countingCoins ? _coinsAtStart : CurrencyController::GetCurrentBalance(ECurrencyType::coins);
}
ScalableCurrency Autoplayer::coinsEarned() const { return _countingCoins ? _coinsEarned : ScalableCurrency::zero; }
ScalableCurrency Autoplayer::coinsSpent() const { return _countingCoins ? _coinsSpent : ScalableCurrency::zero; }

void Autoplayer::CountDelivery(Resource*, AbstractClient*) { ++_customersServed; }

void Autoplayer::Update() {
    // The level's controllers change with every restaurant scene.
    ClientsController* clients = TaskManager::GetClientsController();
    if (clients != _countingDeliveries) {
        _deliveries = clients ? clients->OnClientRecievedResource.Connect(this, &Autoplayer::CountDelivery)
                              : engine::Subscription();
        _countingDeliveries = clients;
    }
    _sinceLastThink += engine().time().deltaTime();
    if (_sinceLastThink < _thinkInterval) return;
    _sinceLastThink = 0.0f;
    Play();
}

void Autoplayer::Play() {
    // One tap per decision, as a person would make them.
    if (TakeOffers()) return;
    if (ClaimDailyReward()) return;
    if (FollowTutorial()) return;
    if (MoveOut()) return;
    if (UnpackBoxes()) return;
    if (OpenOrUpgradeLines()) return;
    if (BuyAffectors()) return;
    if (BuyBoosters()) return;
    CollectTips();
}

bool Autoplayer::FollowTutorial() {
    const int step = TutorialProgress::CurrentStep();
    if (step < 0 || step >= kTutorialFinishedStep) return false;
    FactoriesController* lines = TaskManager::GetFactoriesController();
    // The tutorial's first steps are about the first line.
    FactoryHandler* line =
        lines && !lines->GetAllFactoryHandlers().empty() ? lines->GetAllFactoryHandlers().front() : nullptr;
    // A click as a tap on the screen's button makes it: nothing while the button cannot be used.
    auto click = [this](std::string_view path) {
        if (engine::GameObject* object = engine().activeScene().Find(path))
            if (auto* button = object->GetComponent<engine::Button>()) button->Click();
        return true;
    };
    switch (step) {
        case 1:  // the line, shown once the first order is taken: its open bubble
        case 5:  // the line again: its information bubble
            if (line) line->OnMouseClick();
            return true;
        case 2:  // the open bubble's button
            if (line) line->TryOpenFactory();
            return true;
        case 3:   // the first station's box
        case 13:  // the box a star brought
            UnpackBoxes();
            return true;
        case 6:  // the information bubble's upgrade button
            if (line) line->UpgradeFactoryHandler();
            return true;
        case 8: return click("Interface/Upgrades Button");
        case 9:  // the card the coins cover, in the window the step opened
            BuyAffectors();
            return true;
        case 7:  // the first one-shot upgrade affordable: saved up for, the line left as it is
            return AnyAffectorLeft();
        case 10: return click("Interface/Upgrades Window/Close");
        case 11:  // a new worker: the one-shot upgrades first (the new chef among them), saved up for
            return BuyAffectors() || AnyAffectorLeft();
        case 12:  // a star's box from the first line: that line first, while it has levels to go
            if (!line || line->status() != EFactoryHandlerStatus::opened || line->level() >= line->maxLevel())
                return false;
            if (line->GetUpgradePrice() <= CurrencyController::GetCurrentBalance(ECurrencyType::coins))
                line->UpgradeFactoryHandler();
            return true;
        case 15: return click("Interface/Top Bar/Moving Out Button");
        case 16: return click("Interface/Moving Out Window/Expand Button");
        case 20: return click("Interface/Top Bar/Boosters Button");
        case 21:
            BuyBoosters();
            return true;
        case 22: return click("Interface/Boosters Window/Close");
        case 24:  // the tip the pointer is on
            CollectTips();
            return true;
        case 0:   // the first order being taken
        case 4:   // coins for the first upgrade, from the one line
        case 18:  // the offer on screen, tapped with the offers
            return true;
        default: return false;
    }
}

bool Autoplayer::MoveOut() {
    // Every line at its maximum: open the moving-out window, then press its button.
    // It belongs to the restaurant's interface and lives as long as its scene: looked up again
    // only after a scene change, or while the scene has none.
    if (!_movingOutWindow || _windowSceneChanges != engine().sceneChanges()) {
        _movingOutWindow = engine().FindObjectOfType<MovingOutWindow>(true);
        _windowSceneChanges = engine().sceneChanges();
    }
    MovingOutWindow* window = _movingOutWindow;
    if (!window || window->state() != EMovingOutWindowState::ready) return false;
    if (!window->gameObject().activeSelf()) {
        window->gameObject().SetActive(true);
        return true;
    }
    window->Expanse();
    return true;
}

bool Autoplayer::UnpackBoxes() {
    FactoriesController* lines = TaskManager::GetFactoriesController();
    if (!lines) return false;
    for (FactoryHandler* line : lines->GetAllFactoryHandlers())
        for (Factory* station : line->factories())
            if (station && station->gameObject().activeInHierarchy() && station->stateController() &&
                station->stateController()->currentState() == static_cast<unsigned>(Factory::_boxState)) {
                station->OnMouseClick();
                return true;
            }
    return false;
}

bool Autoplayer::OpenOrUpgradeLines() {
    FactoriesController* lines = TaskManager::GetFactoriesController();
    if (!lines) return false;
    const ScalableCurrency coins = CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    FactoryHandler* cheapest = nullptr;
    ScalableCurrency cheapestPrice;
    for (FactoryHandler* line : lines->GetAllFactoryHandlers()) {
        if (line->status() == EFactoryHandlerStatus::avaliable && line->openPrice() <= coins) {
            line->TryOpenFactory();
            return true;
        }
        if (line->status() != EFactoryHandlerStatus::opened || line->level() >= line->maxLevel()) continue;
        const ScalableCurrency& price = line->GetUpgradePrice();
        if (price <= coins && (!cheapest || price < cheapestPrice)) {
            cheapest = line;
            cheapestPrice = price;
        }
    }
    if (!cheapest) return false;
    cheapest->UpgradeFactoryHandler();
    return true;
}

bool Autoplayer::BuyAffectors() {
    // After the lines: the cheapest one-shot upgrade the coins cover, pressed on its card.
    const AffectorsHandler* handler = engine().FindObjectOfType<AffectorsHandler>();
    if (!handler) return false;
    const ScalableCurrency coins = CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    AffectorUIProvider* cheapest = nullptr;
    for (AffectorUIProvider* card : handler->uiProviders())
        if (card->shown() && card->price() <= coins && (!cheapest || card->price() < cheapest->price()))
            cheapest = card;
    if (!cheapest) return false;
    cheapest->BuyAffector();
    return true;
}

bool Autoplayer::AnyAffectorLeft() const {
    const AffectorsHandler* handler = engine().FindObjectOfType<AffectorsHandler>();
    if (!handler) return false;
    const auto& cards = handler->uiProviders();
    return std::any_of(cards.begin(), cards.end(), [](const AffectorUIProvider* card) { return card->shown(); });
}

std::string Autoplayer::AffectorsBought() const {
    const AffectorsHandler* handler = engine().FindObjectOfType<AffectorsHandler>();
    if (!handler) return "0/0";
    return std::to_string(handler->boughtCount()) + "/" + std::to_string(handler->levelAffectors().size());
}

bool Autoplayer::BuyBoosters() {
    const ScalableCurrency gems = CurrencyController::GetCurrentBalance(ECurrencyType::gems);
    const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
    if (!settings) return false;
    std::shared_ptr<PersistentBooster> cheapest;
    for (const auto& booster : PersistentBoostersHandler::boosters()) {
        if (booster->reachedMaxLevel() || booster->unlockLevel > settings->level()) continue;
        const ScalableCurrency& price = booster->currentLevelInfo().price;
        if (price <= gems && (!cheapest || price < cheapest->currentLevelInfo().price)) cheapest = booster;
    }
    if (!cheapest) return false;
    // The card of this restaurant's boosters window; the window need not be open for its button.
    for (PersistentBoosterUIProvider* card : engine().FindObjectsOfType<PersistentBoosterUIProvider>(true)) {
        if (card->id() != cheapest->id || !card->shown()) continue;
        card->UpgradeBooster();
        const ScalableCurrency after = CurrencyController::GetCurrentBalance(ECurrencyType::gems);
        if (after < gems) _gemsSpent = _gemsSpent + (gems - after);
        return true;
    }
    return false;
}

void Autoplayer::CollectTips() {
    // Tips announce themselves when shown; a player sees them, no search of the scene.
    while (!_shownTips.empty()) {
        Tip* tip = _shownTips.front();
        _shownTips.erase(_shownTips.begin());
        if (tip->isActiveAndEnabled() && tip->active()) {
            tip->OnMouseClick();
            return;
        }
    }
}

void Autoplayer::NoteTip(Tip* tip) {
    if (std::find(_shownTips.begin(), _shownTips.end(), tip) == _shownTips.end()) _shownTips.push_back(tip);
}

void Autoplayer::ForgetTips(const std::string&) { _shownTips.clear(); }

bool Autoplayer::TakeOffers() {
    // The window comes with the restaurant's interface: looked up once per scene, or while the
    // scene has none.
    if (!_offlineWindow || _offlineWindowSceneChanges != engine().sceneChanges()) {
        _offlineWindow = engine().FindObjectOfType<OfflineRevenueWindow>(true);
        _offlineWindowSceneChanges = engine().sceneChanges();
    }
    if (_offlineWindow && _offlineWindow->gameObject().activeInHierarchy()) {
        // Doubling is free and closes the window, which pays.
        _offlineWindow->ShowRewardedAd();
        return true;
    }
    NoteOffer(nullptr);
    while (!_shownOffers.empty()) {
        AdOfferUIProvider* card = _shownOffers.front();
        _shownOffers.erase(_shownOffers.begin());
        if (card->offerOpen()) {
            card->ShowRewardedAd();
            return true;
        }
    }
    return false;
}

bool Autoplayer::ClaimDailyReward() {
    DailyRewardHandler* daily = engine().FindObjectOfType<DailyRewardHandler>();
    if (!daily || !daily->waitingReward()) return false;
    const unsigned day = daily->currentRewardId() + 1;
    daily->ClaimReward();
    _dailyRewardDay = static_cast<int>(day);
    return true;
}

void Autoplayer::NoteOffer(AdOfferUIProvider* card) {
    // Cards of a scene that has gone are forgotten.
    if (_offersSceneChanges != engine().sceneChanges()) {
        _shownOffers.clear();
        _offersSceneChanges = engine().sceneChanges();
    }
    if (card && std::find(_shownOffers.begin(), _shownOffers.end(), card) == _shownOffers.end())
        _shownOffers.push_back(card);
}

void Autoplayer::AddSummary(SummaryLines& lines) const {
    lines.emplace_back("customers served", std::to_string(_customersServed));
    lines.emplace_back("coins at start", coinsAtStart().ToString());
    lines.emplace_back("coins earned", coinsEarned().ToString());
    lines.emplace_back("coins spent", coinsSpent().ToString());
    lines.emplace_back("coins", CurrencyController::GetCurrentBalance(ECurrencyType::coins).ToString());
    lines.emplace_back("gems", CurrencyController::GetCurrentBalance(ECurrencyType::gems).ToString());
    lines.emplace_back("gems spent", _gemsSpent.ToString());
    lines.emplace_back("daily reward day", std::to_string(_dailyRewardDay));
    std::string boosters;
    for (const auto& booster : PersistentBoostersHandler::boosters())
        boosters += (boosters.empty() ? "" : " ") + booster->id + "=" + std::to_string(booster->currLevel());
    lines.emplace_back("boosters", boosters);
    lines.emplace_back("affectors bought", AffectorsBought());
    lines.emplace_back("tutorial step", std::to_string(SavedValues::ReadInt(engine().store(), kTutorialStepPrefName, 0,
                                                                            0, std::numeric_limits<int>::max())));
    if (FactoriesController* controller = TaskManager::GetFactoriesController())
        for (const FactoryHandler* line : controller->GetAllFactoryHandlers())
            lines.emplace_back(
                "line " + std::string(ToString(line->producedResource().type())),
                "level " + std::to_string(line->status() == EFactoryHandlerStatus::opened ? line->level() : 0));
}

}  // namespace game
