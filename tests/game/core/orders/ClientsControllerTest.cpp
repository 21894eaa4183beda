/*
 * Covers how customers arrive on fixed steps, take places, are sent away and come back through a
 * pool, together with tips, saved upgrades and clean-up. A customer goes from the active list,
 * through a stretch in neither list while leaving, to the pool, and many checks depend on which
 * stage has been reached. Tests build their floor with Opened(), and the fixture's handlers record
 * the events. Where a test opens a second floor, it relies on saved values carrying over from the
 * first.
 */
#include "game/core/orders/ClientsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientsTestScene.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/Client.h"
#include "game/core/orders/Tip.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/AudioController.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSorter.h"

namespace clients_test {
namespace {

using game::AbstractClient;
using game::EClientState;

class ClientsControllerTest : public ClientsFloorFixture {
protected:
    // These events are static and outlast a test, so each subscription here is undone in TearDown.
    // A handler left behind would be called on a fixture that is gone.
    void SetUp() override {
        game::AudioController::OnNeedToPlayRevenueSound +=
            engine::Delegate<>(this, &ClientsControllerTest::RevenueSound);
        game::CurrencyController::OnCurrencyPut +=
            engine::Delegate<game::ECurrencyType, game::ScalableCurrency>(this, &ClientsControllerTest::CurrencyPut);
        game::Tip::OnAnyTipShowed += engine::Delegate<game::Tip*>(this, &ClientsControllerTest::TipShowed);
    }
    // Tips are paid into the balances, which save to the store of the level's engine.
    void Opened(const FloorOptions& floor = {}) {
        // Open comes first, because the engine's store and the controller belong to the level it
        // builds. On a second call the new controller gets its own subscription, while the
        // fixture's counters carry on.
        Open(floor);
        game::CurrencyController::UseStore(&eng->store());
        controller().OnNewClientAppeared += engine::Delegate<>(this, &ClientsControllerTest::Appeared);
    }
    void TearDown() override {
        // Cleared before the base teardown so that the static balances do not keep pointing at
        // this engine's store.
        game::CurrencyController::UseStore(nullptr);
        ClientsFloorFixture::TearDown();
        game::AudioController::OnNeedToPlayRevenueSound -=
            engine::Delegate<>(this, &ClientsControllerTest::RevenueSound);
        game::CurrencyController::OnCurrencyPut -=
            engine::Delegate<game::ECurrencyType, game::ScalableCurrency>(this, &ClientsControllerTest::CurrencyPut);
        game::Tip::OnAnyTipShowed -= engine::Delegate<game::Tip*>(this, &ClientsControllerTest::TipShowed);
    }
    void RevenueSound() { ++revenueSounds; }
    // Index 0 counts coins and index 1 any other currency; the amount is ignored, so this shows
    // how often something was paid, not how much.
    void CurrencyPut(game::ECurrencyType type, game::ScalableCurrency) {
        ++puts[type == game::ECurrencyType::coins ? 0 : 1];
    }
    void TipShowed(game::Tip* shown) { tipsShown.push_back(shown); }
    void Appeared() { ++appeared; }

    // Steps until the customer has walked out and is back in the pool.
    bool WaitUntilPooled(AbstractClient* client) {
        // Waits on the pool itself, because SendAway takes the customer off the active list at
        // once, well before the walk out is over.
        return StepUntil([&] {
            const auto& pool = controller().clientsPool();
            return std::find(pool.begin(), pool.end(), client) != pool.end();
        });
    }
    static game::ScalableCurrency Balance() {
        return game::CurrencyController::GetCurrentBalance(game::ECurrencyType::coins);
    }

    int revenueSounds = 0;
    int puts[2] = {0, 0};
    int appeared = 0;
    std::vector<game::Tip*> tipsShown;
};

// ---- start and arrivals -----------------------------------------------------------------

TEST_F(ClientsControllerTest, RestaurantOpensEmptyWithThePlacedCustomersPooledAtTheFirstEntrance) {
    // No offset is given, so the default of 100 steps keeps the first arrival clear of these
    // checks.
    Opened({.placedClients = 3, .entrances = 2});
    EXPECT_TRUE(controller().clients().empty());
    ASSERT_EQ(controller().clientsPool().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(controller().clientsPool()[static_cast<std::size_t>(i)], &placed(i));
        EXPECT_EQ(placed(i).currentWayPoint(), &point("Entrance 0"));
        EXPECT_FLOAT_EQ(placed(i).gameObject().position().x, -4.0f);
        EXPECT_FLOAT_EQ(placed(i).movingSpeed(), 1000.0f) << "the level's start speed";
    }
    EXPECT_EQ(controller().occupied(), (std::vector<bool>{false, false, false}));
}

TEST_F(ClientsControllerTest, FirstCustomerComesOnTheOffsetsFixedStepNotEarlier) {
    struct Case {
        std::optional<float> authoredOffset;
        int arrivalStep;
    };
    // With offset 5, opening runs step 1, three more steps reach step 4 with nobody there, and the
    // single step after that is the fifth, on which the customer comes. An offset below 2 would
    // not fit this scheme, as the arrival would already fall in the opening frame.
    for (const Case& c : {Case{std::nullopt, 100}, Case{5.0f, 5}, Case{2.0f, 2}}) {
        Opened({.startNewClientOffset = c.authoredOffset});
        EXPECT_FLOAT_EQ(controller().newClientOffset(), static_cast<float>(c.arrivalStep));
        // Opening ran one frame: the first fixed step.
        Steps(c.arrivalStep - 2);
        EXPECT_TRUE(controller().clients().empty()) << "offset " << c.arrivalStep;
        Step();
        EXPECT_EQ(controller().clients().size(), 1u) << "offset " << c.arrivalStep;
        // An arrival sets the counter back to zero.
        EXPECT_FLOAT_EQ(controller().timer(), 0.0f);
    }
}

TEST_F(ClientsControllerTest, ArrivingCustomerWalksToTheFirstFreePlaceAndWaitsThere) {
    // Offset 1 makes the first customer come during the opening frame, so one is active right
    // away; the maximum of 1 keeps others from joining.
    Opened({.startNewClientOffset = 1.0f, .maxClients = 1});
    ASSERT_EQ(controller().clients().size(), 1u);
    AbstractClient* client = controller().clients().front();
    EXPECT_EQ(client->currentWayPoint(), &point("Entrance 0")) << "put at the entrance";
    EXPECT_EQ(client->workerApproach, &point("Approach 0"));
    // The place counts as taken from the moment the customer sets out for it, so nobody else can
    // be sent there during the walk.
    EXPECT_EQ(controller().occupied(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(client->walking());
    EXPECT_EQ(client->state, EClientState::unavaliable);
    // The customer is in the active list but still walking, and this call returns just those who
    // have reached their place.
    EXPECT_TRUE(controller().CheckCurrentClientsAmount().empty());
    EXPECT_NE(client->skeleton()->skin(), nullptr) << "a random look, never the default skin";

    ASSERT_TRUE(WaitForPending(1));
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(client->currentWayPoint(), &point("Place 0"));
    EXPECT_EQ(controller().CheckCurrentClientsAmount(), (std::vector<AbstractClient*>{client}));
    // Extra steps give a handler that was left attached the chance to report the same arrival
    // twice.
    Steps(10);
    EXPECT_EQ(appeared, 1) << "the arrival handler is gone after the first arrival";
}

TEST_F(ClientsControllerTest, MaximumCountBlocksArrivalsAndASentAwayCustomerStopsCountingAtOnce) {
    // Three places for a maximum of two, so a free place remains and only the maximum can block
    // the third customer.
    Opened({.places = 3, .startNewClientOffset = 10.0f, .maxClients = 2});
    ASSERT_TRUE(WaitForPending(2));
    Steps(200);
    EXPECT_EQ(controller().clients().size(), 2u) << "a third never comes while two are active";
    // The counter was last reset when the second customer came. The walk to the place and the 200
    // steps after it have been counted since.
    EXPECT_GT(controller().timer(), 200.0f) << "the counter keeps growing while blocked";

    AbstractClient* leaver = controller().clients().front();
    const int leaverPlace = PlaceIndexOf(*leaver);
    controller().SendAway(leaver, game::ScalableCurrency::zero);
    EXPECT_EQ(controller().clients().size(), 1u);
    // The counter is far past the offset of 10, so the next arrival needs no new wait once the
    // active count drops to one.
    Step();
    ASSERT_EQ(controller().clients().size(), 2u) << "the next one comes on the very next step";
    AbstractClient* newcomer = controller().clients().back();
    EXPECT_NE(PlaceIndexOf(*newcomer), leaverPlace) << "the leaver's place is still taken";
    // Places 0 and 1 are held by the leaver and the remaining customer, so 2 is the first free
    // one.
    EXPECT_EQ(PlaceIndexOf(*newcomer), 2);
    EXPECT_EQ(controller().occupied(), (std::vector<bool>{true, true, true}));
}

TEST_F(ClientsControllerTest, FullPlacesBlockArrivalsUntilTheFirstStepAfterAPlaceFrees) {
    // The reverse of the previous test: the maximum of 5 is out of reach, so only the two places
    // can block.
    Opened({.places = 2, .startNewClientOffset = 10.0f, .maxClients = 5});
    ASSERT_TRUE(WaitForPending(2));
    Steps(150);
    EXPECT_EQ(controller().clients().size(), 2u);

    AbstractClient* leaver = controller().clients().front();
    // The active count falls to one here, but the leaver still holds its place, so arrivals stay
    // blocked.
    controller().SendAway(leaver, game::ScalableCurrency::zero);
    // The place frees when the customer leaves it, half a second later (a frame's routines run
    // after its fixed steps).
    ASSERT_TRUE(StepUntil([&] { return !controller().occupied()[0]; }));
    EXPECT_EQ(controller().clients().size(), 1u) << "nobody came while every place was taken";
    Step();
    EXPECT_EQ(controller().clients().size(), 2u) << "the next customer comes on the first step after";
    EXPECT_EQ(PlaceIndexOf(*controller().clients().back()), 0);
}

// ---- sending away, leaving and the pool --------------------------------------------------

TEST_F(ClientsControllerTest, SentAwayCustomerLeavesAfterHalfASecondAndReturnsToThePool) {
    // With one placed customer and a maximum of one, both lists can be checked for being
    // completely empty during the leave.
    Opened({.placedClients = 1, .startNewClientOffset = 1.0f, .maxClients = 1});
    ASSERT_TRUE(WaitForPending(1));
    AbstractClient* client = controller().clients().front();
    // Set here only so that the check at the exit has something to find cleared.
    client->setAnimationModifier("coffee");

    controller().SendAway(client, game::ScalableCurrency::zero);
    EXPECT_TRUE(controller().clients().empty());
    EXPECT_TRUE(controller().clientsPool().empty()) << "leaving: in neither list";
    EXPECT_TRUE(coinsFx(0).gameObject().activeSelf());
    EXPECT_EQ(coinsFx(0).AnimationName(), "coin_animation");
    EXPECT_FALSE(coinsFx(0).state().GetCurrent(0)->loop());
    EXPECT_EQ(revenueSounds, 1);

    // Frames of 0.02 s: still standing after 0.48 s, gone after 0.52 s.
    Steps(24);
    EXPECT_EQ(client->state, EClientState::pending);
    EXPECT_EQ(client->currentWayPoint(), &point("Place 0"));
    EXPECT_TRUE(controller().occupied()[0]);
    Steps(2);
    EXPECT_EQ(client->state, EClientState::unavaliable);
    // Setting off changes everything together: the state, the worker's approach point and the hold
    // on the place.
    EXPECT_EQ(client->workerApproach, nullptr);
    EXPECT_TRUE(client->walking());
    EXPECT_FALSE(controller().occupied()[0]);

    ASSERT_TRUE(WaitUntilPooled(client));
    EXPECT_EQ(client->currentWayPoint(), &point("Exit 0"));
    EXPECT_EQ(client->animationModifier(), "") << "cleared at the exit";
    EXPECT_EQ(controller().clientsPool().size(), 1u);
}

TEST_F(ClientsControllerTest, PooledCustomerIsReusedWithoutMakingAnotherObject) {
    Opened({.placedClients = 1, .startNewClientOffset = 1.0f, .maxClients = 1});
    // Counted before anyone arrives, to compare with the count after the second visit. While the
    // customer walks out nobody is active or pooled, and a copy made in that gap would raise the
    // number.
    const std::size_t objects = AllClients().size();
    ASSERT_TRUE(WaitForPending(1));
    AbstractClient* client = controller().clients().front();
    EXPECT_EQ(client, &placed(0));
    controller().SendAway(client, game::ScalableCurrency::zero);
    ASSERT_TRUE(WaitUntilPooled(client));
    ASSERT_TRUE(WaitForPending(1));
    EXPECT_EQ(controller().clients().front(), client) << "the same customer comes back";
    EXPECT_EQ(client->currentWayPoint(), &point("Place 0"));
    EXPECT_EQ(AllClients().size(), objects);
    EXPECT_EQ(appeared, 2) << "its arrival is reported again";
}

TEST_F(ClientsControllerTest, EmptyPoolCopiesAnActiveCustomerUnderTheSameParent) {
    // The first arrival uses up the pool, so the second and third have to be copies of an active
    // customer: one placed object plus two copies makes three.
    Opened({.placedClients = 1, .startNewClientOffset = 1.0f, .clientsSpeed = 500.0f, .maxClients = 3});
    ASSERT_TRUE(WaitForPending(3));
    ASSERT_EQ(AllClients().size(), 3u);
    for (AbstractClient* client : controller().clients()) {
        EXPECT_EQ(client->gameObject().parent(), placed(0).gameObject().parent());
        EXPECT_FLOAT_EQ(client->movingSpeed(), 500.0f) << "the first active customer's speed";
        // A copy also has to be in the depth sorter's list, or it would not be ordered against the
        // other objects.
        const auto& sortables = sorter().sortables();
        EXPECT_NE(std::find(sortables.begin(), sortables.end(), client), sortables.end());
    }
    EXPECT_EQ(controller().occupied(), (std::vector<bool>{true, true, true}));
}

TEST_F(ClientsControllerTest, TemplateIsCopiedOnlyWhenNobodyIsActiveOrPooled) {
    Opened({.placedClients = 1,
            .startNewClientOffset = 1.0f,
            .clientTemplate = true,
            .clientsSpeed = 400.0f,
            .maxClients = 1});
    // Applied before anyone arrives. The copy made later must still carry it: 400 times 1.5 gives
    // the 600 checked below.
    controller().MultiplyClientsMovingSpeed(1.5f);
    ASSERT_TRUE(WaitForPending(1));
    AbstractClient* first = controller().clients().front();
    EXPECT_EQ(first, &placed(0));
    // While the only customer walks out, the next arrival finds nobody to reuse or copy.
    controller().SendAway(first, game::ScalableCurrency::zero);
    // One step is enough, as the offset is 1 and the leaver no longer counts towards the maximum
    // of 1.
    Step();
    ASSERT_EQ(controller().clients().size(), 1u);
    AbstractClient* copy = controller().clients().front();
    EXPECT_NE(copy, first);
    // The new customer must be a separate object, not the template itself put to use.
    EXPECT_NE(eng->activeScene().Find("Client template")->GetComponent<game::Client>(), copy);
    EXPECT_TRUE(copy->gameObject().activeInHierarchy()) << "the template is switched off, its copy walks";
    EXPECT_FALSE(eng->activeScene().Find("Client template")->activeSelf());
    EXPECT_FLOAT_EQ(copy->movingSpeed(), 600.0f) << "the level's start speed with the speed factor";
    // The first customer still stands at place 0 during its half second, so the copy is sent to
    // the next place.
    EXPECT_EQ(PlaceIndexOf(*copy), 1);
    ASSERT_TRUE(WaitForPending(1));
}

// ---- tips -------------------------------------------------------------------------------

TEST_F(ClientsControllerTest, TipIsShownGrownAndCollectedWithOneTap) {
    // With a single place, successive customers leave their tips on the same Tip object.
    Opened({.places = 1, .startNewClientOffset = 1.0f, .maxClients = 1});
    EXPECT_EQ(tip(0).waitingPositionIdx(), 0);
    ASSERT_TRUE(WaitForPending(1));
    controller().SendAway(controller().clients().front(), Coins(5.0f));
    EXPECT_TRUE(tip(0).active());
    EXPECT_EQ(tip(0).value().type, game::ECurrencyType::coins);
    EXPECT_EQ(tip(0).value().amount, Coins(5.0f));
    EXPECT_EQ(tipsShown, (std::vector<game::Tip*>{&tip(0)}));

    // The next customer at the same place tips before the player taps.
    ASSERT_TRUE(StepUntil([&] { return !controller().occupied()[0]; }));
    ASSERT_TRUE(WaitForPending(1));
    // The tip still showing holds 5, so adding 3 makes 8, and no second showing is reported.
    controller().SendAway(controller().clients().front(), Coins(3.0f));
    EXPECT_EQ(tip(0).value().amount, Coins(8.0f));
    EXPECT_EQ(tipsShown.size(), 1u) << "growing a showing tip is not showing it";

    // The balance, the effect's active flag and the sound count are taken or reset just before the
    // tap, so the checks after it see what the tap alone caused.
    const game::ScalableCurrency before = Balance();
    coinsFx(0).gameObject().SetActive(false);
    const int soundsBefore = revenueSounds;
    // Tap the tip on the screen: the camera is centred on the origin, the tip at (-2, 3.2).
    const SDL_FPoint screen = eng->activeScene()
                                  .Find("Main Camera")
                                  ->GetComponent<engine::Camera>()
                                  ->View(540.0f, 960.0f)
                                  .WorldToScreen({-2.0f, 3.2f});
    // The pointer event is handled on the step that follows, not in this call.
    eng->input().PointerDown({screen.x, screen.y});
    Step();
    EXPECT_FALSE(tip(0).active());
    EXPECT_EQ(Balance(), before + Coins(8.0f)) << "one tap credits both tips";
    // Both tips arrive as one payment of 8, not as payments of 5 and 3.
    EXPECT_EQ(puts[0], 1);
    EXPECT_TRUE(coinsFx(0).gameObject().activeSelf()) << "the place's coin effect plays again";
    EXPECT_EQ(revenueSounds, soundsBefore + 1);

    // A later tip at the hidden place starts afresh.
    ASSERT_TRUE(StepUntil([&] { return !controller().occupied()[0]; }));
    ASSERT_TRUE(WaitForPending(1));
    controller().SendAway(controller().clients().front(), Coins(2.0f));
    // Collecting emptied the tip: the value is 2, not 10, and it counts as a new showing.
    EXPECT_EQ(tip(0).value().amount, Coins(2.0f));
    EXPECT_EQ(tipsShown.size(), 2u);
}

TEST_F(ClientsControllerTest, ZeroTipShowsNothingButTheCoinsAndTheSoundStillPlay) {
    Opened({.places = 1, .startNewClientOffset = 1.0f, .maxClients = 1});
    ASSERT_TRUE(WaitForPending(1));
    // The effect and the sound belong to sending the customer away and do not depend on the
    // amount; only the tip needs a value above zero.
    controller().SendAway(controller().clients().front(), game::ScalableCurrency::zero);
    EXPECT_FALSE(tip(0).active());
    EXPECT_TRUE(tipsShown.empty());
    EXPECT_TRUE(coinsFx(0).gameObject().activeSelf());
    EXPECT_EQ(revenueSounds, 1);
}

// ---- upgrades, saved state, frequency ----------------------------------------------------

TEST_F(ClientsControllerTest, RaisedMaximumSurvivesAReload) {
    Opened({.maxClients = 2});
    EXPECT_EQ(controller().maxClientCount(), 2);
    controller().IncreaseMaxClientsCount(1);
    EXPECT_EQ(controller().maxClientCount(), 3);
    // The fallback of 0 differs from the expected 3, so a key that was not written cannot pass.
    EXPECT_EQ(eng->store().GetInt("max_clients_count", 0), 3);
    // The level asks for 2 again, yet 2 + 1 = 3 must come back from the store.
    Opened({.maxClients = 2});
    EXPECT_EQ(controller().maxClientCount(), 3) << "the saved maximum wins over the level's";
}

TEST_F(ClientsControllerTest, SpeedFactorsMultiplyUpReachEveryCustomerAndHoldAfterARestart) {
    Opened({.placedClients = 2, .places = 2, .startNewClientOffset = 1.0f, .clientsSpeed = 100.0f, .maxClients = 2});
    ASSERT_TRUE(WaitForPending(2));
    AbstractClient* leaver = controller().clients().front();
    AbstractClient* stayer = controller().clients().back();
    controller().SendAway(leaver, game::ScalableCurrency::zero);
    // 26 steps of 0.02 s make 0.52 s, just past the half second the customer stands still, so the
    // walk has begun.
    Steps(26);  // walking out: in neither list
    ASSERT_TRUE(leaver->walking());

    // The factors multiply with each other: 1.5 times 2 is 3, and the start speed of 100 becomes
    // 300. The leaver shows that the change goes beyond the active list and the pool.
    controller().MultiplyClientsMovingSpeed(1.5f);
    controller().MultiplyClientsMovingSpeed(2.0f);
    EXPECT_FLOAT_EQ(controller().movingSpeedMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(stayer->movingSpeed(), 300.0f);
    EXPECT_FLOAT_EQ(leaver->movingSpeed(), 300.0f) << "a customer walking out is upgraded too";
    EXPECT_FLOAT_EQ(eng->store().GetFloat("clients_moving_speed_multiplier", 0.0f), 3.0f);

    // The speed is passed in as 100 again, so 300 can only come from the saved factor.
    Opened({.placedClients = 2, .clientsSpeed = 100.0f});
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(placed(i).movingSpeed(), 300.0f) << "the saved factor is applied at start";
}

TEST_F(ClientsControllerTest, ResetWritesOneCustomerAndThePlainSpeed) {
    Opened({.maxClients = 4});
    controller().MultiplyClientsMovingSpeed(2.0f);
    // Reset writes 1 as the maximum rather than going back to the level's 4. As a saved maximum
    // wins over the level's, the reopened floor below starts with 1 as well.
    controller().ResetSaveables();
    EXPECT_EQ(controller().maxClientCount(), 1);
    EXPECT_FLOAT_EQ(controller().movingSpeedMultiplier(), 1.0f);
    EXPECT_EQ(eng->store().GetInt("max_clients_count", 0), 1);
    EXPECT_FLOAT_EQ(eng->store().GetFloat("clients_moving_speed_multiplier", 0.0f), 1.0f);
    Opened({.maxClients = 4});
    EXPECT_EQ(controller().maxClientCount(), 1) << "the next restaurant starts with at most one customer";
}

TEST_F(ClientsControllerTest, FrequencyIsTheMeanSpeedOverTheMaximumAndNeverZero) {
    // Two places hold the active count at two while the maximum is 4, so dividing by the wrong one
    // of the two would show.
    Opened({.placedClients = 2, .places = 2, .startNewClientOffset = 3.0f, .clientsSpeed = 400.0f, .maxClients = 4});
    EXPECT_FLOAT_EQ(controller().CalculateClientsFrequency(), 1.0f) << "nobody active";
    ASSERT_TRUE(WaitForPending(2));
    // One customer at 200 and one at 400 give a mean of 300, and 300 over the maximum of 4 is 75.
    controller().clients().front()->SetMovingSpeed(200.0f);
    EXPECT_FLOAT_EQ(controller().CalculateClientsFrequency(), 300.0f / 4.0f);
    // The mean is now 0, and 0 over 4 would be 0; the result is raised to 1, the same value as
    // with nobody active.
    for (AbstractClient* client : controller().clients()) client->SetMovingSpeed(0.0f);
    EXPECT_FLOAT_EQ(controller().CalculateClientsFrequency(), 1.0f) << "a zero frequency counts as 1";
}

TEST_F(ClientsControllerTest, DestroyedControllerLeavesNoHandlersOnTipsAndSaves) {
    Opened({.places = 2});
    // The reference is taken before the controller is destroyed, because the tip outlives it and
    // its handler count is read afterwards.
    game::Tip& first = tip(0);
    EXPECT_EQ(first.OnTipPicked.Count(), 1u);
    // With the key removed, the 3 read at the end can only have been written while the controller
    // was being destroyed.
    eng->store().DeleteKey("max_clients_count");
    eng->Destroy(controller().gameObject());
    // No step is run in between, so the handler must be gone as soon as Destroy returns.
    EXPECT_EQ(first.OnTipPicked.Count(), 0u);
    EXPECT_EQ(eng->store().GetInt("max_clients_count", 0), 3);
}

}  // namespace
}  // namespace clients_test
