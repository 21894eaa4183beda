#pragma once
// A scripted player for the headless simulator and the offscreen run: a few times a second it
// does what a patient player would do with the taps the game offers: unpack delivered
// stations, open a line it can afford, buy the cheapest affordable upgrade, buy the cheapest
// booster level its gems cover, collect tips, and move out to the next restaurant once every
// line is at its maximum.
// It uses the same public calls the bubbles' buttons and the tap routing make; it never
// reaches into private state. It also counts what the run's summary reports.
//
// The coin lines of the summary are of the restaurant the run is in: `coins at start` is the
// balance when the run reached it (the saved balance when the run began there, or the
// restaurant's start coins after moving out), and `coins earned` and `coins spent` count from
// then on, so coins at start + earned - spent = coins. Moving out leaves the old balance behind:
// it is neither earned nor spent, and the counting starts again in the next restaurant.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/app/ISummaryProvider.h"
#include "game/common/EResourceType.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class Resource;
class AbstractClient;
class ClientsController;
class Tip;
class MovingOutWindow;
class AdOfferUIProvider;
class OfflineRevenueWindow;

class Autoplayer : public engine::Component, public ISummaryProvider {
public:
    static void Fields(engine::FieldVisitor& v, Autoplayer& self);
    void AddSummary(SummaryLines& lines) const override;

    int customersServed() const { return _customersServed; }
    // The coin figures of the summary (see above).
    ScalableCurrency coinsAtStart() const;
    ScalableCurrency coinsEarned() const;
    ScalableCurrency coinsSpent() const;
    // The gems paid for booster levels over the whole run.
    const ScalableCurrency& gemsSpent() const { return _gemsSpent; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Play();
    // While the tutorial runs: makes the tap its step points at (the line, the open and upgrade
    // buttons, the box, the upgrades and boosters windows' buttons and cards, moving out, the
    // tip) or waits where the step waits for one event; where the step waits for the restaurant
    // to grow (saving up, a new chef, every line at the top, an offer, gems, a tip) the usual
    // play goes on. False when the usual play may decide.
    bool FollowTutorial();
    bool MoveOut();
    bool UnpackBoxes();
    bool OpenOrUpgradeLines();
    bool BuyAffectors();
    // Some one-shot upgrade of the restaurant is still on offer.
    bool AnyAffectorLeft() const;
    // Presses the buy button of the cheapest booster level the gems cover, as a player would
    // in the boosters window.
    bool BuyBoosters();
    // "n/m": one-shot upgrades bought of those the restaurant offers.
    std::string AffectorsBought() const;
    void CollectTips();
    // Takes what the game offers for free: doubles and collects the offline revenue, taps the
    // income offers as they come in.
    bool TakeOffers();
    // Claims the daily reward while its window shows, as a player would with the claim button.
    bool ClaimDailyReward();
    void NoteOffer(AdOfferUIProvider* card);
    // The events carry the balance after the change; the amount is the step from the last
    // balance seen.
    void CountPut(ECurrencyType type, ScalableCurrency balance);
    void CountWithdrawal(ECurrencyType type, ScalableCurrency balance);
    void StartCountingCoins();
    void LeaveRestaurant();
    void CountDelivery(Resource* resource, AbstractClient* client);
    void NoteTip(Tip* tip);
    void ForgetTips(const std::string& scene);

    // The tutorial's saved step, and the step at which it is over.
    static constexpr std::string_view kTutorialStepPrefName = "tutorial_step";
    static constexpr int kTutorialFinishedStep = 25;

    float _thinkInterval = 0.5f;  // seconds between two decisions, like a player's taps
    float _sinceLastThink = 0.0f;
    int _customersServed = 0;
    // Between moving out and the next restaurant's settings nothing is counted: coins put then
    // are dropped with the old restaurant.
    bool _countingCoins = false;
    ScalableCurrency _coinsAtStart;
    ScalableCurrency _coinsEarned;
    ScalableCurrency _coinsSpent;
    ScalableCurrency _lastCoins;  // the balance after the last change counted
    std::vector<engine::Subscription> _subscriptions;
    ClientsController* _countingDeliveries = nullptr;
    engine::Subscription _deliveries;  // to _countingDeliveries
    std::vector<Tip*> _shownTips;
    // The restaurant's moving-out window, found once per scene.
    MovingOutWindow* _movingOutWindow = nullptr;
    std::uint64_t _windowSceneChanges = 0;
    // The offline revenue window and the offer cards shown, of the current scene.
    OfflineRevenueWindow* _offlineWindow = nullptr;
    std::uint64_t _offlineWindowSceneChanges = 0;
    std::vector<AdOfferUIProvider*> _shownOffers;
    std::uint64_t _offersSceneChanges = 0;
    ScalableCurrency _gemsSpent;
    // The cycle day (1-7) of the last daily reward claimed in this run; 0 before the first.
    int _dailyRewardDay = 0;
};

}  // namespace game
