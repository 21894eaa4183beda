/*
 * Checks how the workers controller hands tasks to chefs and waiters, hires them, stores their
 * counts and speeds, and drives the walking sound. The test workers do not have to walk: a stage's
 * walk ends when the test calls `Arrive`, and time passes only through `Run`, so each scenario is
 * a fixed sequence of calls. `OpenWith` must come first; `Order` then feeds the controller, whose
 * two queues hold untaken orders and taken items that wait for a chef or a station. The dispatch
 * rules are a table run by one parameterized test, and the scenarios that need more steps have
 * tests of their own.
 */
#include "game/core/orders/WorkersController.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "OrdersTestScene.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskInfo.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/ui/AudioController.h"
#include "game/world/StateController.h"
#include "game/world/ZSorter.h"

namespace orders_test {
namespace {

using game::EResourceType;
using game::EWorkerState;
using game::TaskInfo;
using game::TaskInfoPtr;

constexpr EResourceType kCoffee = EResourceType::coffee;
constexpr EResourceType kHotDog = EResourceType::hotDog;

// The helpers are public because the lambdas in the case table get the fixture by reference and
// call them from outside the class.
class WorkersControllerTest : public RestaurantFixture {
public:
    // A restaurant with one coffee and one hot-dog station, both free.
    void OpenWith(int chefs, int waiters, int placedChefs = -1, int placedWaiters = -1) {
        RestaurantOptions options;
        options.lines = {TestLine{.type = kCoffee}, TestLine{.type = kHotDog}};
        options.chefsStartCount = chefs;
        options.waitersStartCount = waiters;
        // A negative count means as many placed as hired. `OpenWith(2, 1, 3, 2)` hires two of
        // three placed chefs and one of two placed waiters; the rest stand in the scene unhired.
        options.placedChefs = placedChefs < 0 ? chefs : placedChefs;
        options.placedWaiters = placedWaiters < 0 ? waiters : placedWaiters;
        options.clients = 4;
        Open(options);
    }
    // A new pending task of `type` for customer i, as the task manager makes one.
    TaskInfoPtr Order(EResourceType type, int i) {
        // Customer i gets approach point i, so a worker's `target` tells which order it is
        // serving.
        client(i).workerApproach = &approach(i);
        auto task = std::make_shared<TaskInfo>(&line(type).producedResource(), nullptr, &client(i));
        // The controller dispatches within this call: a free worker is already on the task when
        // `Order` returns, otherwise the task is queued.
        workers().EnqueueTask(task);
        return task;
    }
    // Long enough for a station to make its item (production time 2 s).
    void Make() { Run(2.05); }
    // Somebody else uses the station.
    void Occupy(EResourceType type) { station(type, 0).Occupy(); }
    // The station is free again and says so, the way its line does through the task manager.
    void FreeStation(EResourceType type) {
        // The station has to be free before the controller is told, or the waiting item would find
        // it still occupied.
        station(type, 0).OpenFactory();
        // This task is only a message that carries the kind of item and the station. The chef who
        // answers gets the waiting task, not this one, so worker and client stay null.
        auto carrier = std::make_shared<TaskInfo>(&line(type).producedResource(), nullptr, nullptr);
        carrier->factory = &station(type, 0);
        workers().DequeueTaskOnResourceType(carrier);
    }
    // Runs the arrival presentation of a hire: the timed states, the tap, the timed state.
    void FinishArrival(game::AbstractWorker& worker) {
        // 0.25 s covers one timed arrival state in this restaurant. The tap has to fall between
        // the two runs, since it counts only in the state that waits for it.
        Run(0.25);
        worker.OnMouseClick();
        Run(0.25);
    }
    // The states come in the controller's list order. Placed but unhired chefs are in that list
    // too, as unavaliable, while a fresh copy is missing until it has arrived.
    std::vector<EWorkerState> ChefStates() const {
        std::vector<EWorkerState> states;
        for (const game::Chef* c : workers().chefs()) states.push_back(c->state());
        return states;
    }
    std::vector<EWorkerState> WaiterStates() const {
        std::vector<EWorkerState> states;
        for (const game::Waiter* w : workers().waiters()) states.push_back(w->state());
        return states;
    }
};

// ---- dispatch rules ---------------------------------------------------------------------

struct DispatchCase {
    // Also becomes the test's name, so it has to be unique and made of letters, digits and
    // underscores only, as GoogleTest demands.
    const char* name;
    int chefs;
    int waiters;
    // Runs after the restaurant has opened; the expected values below describe the moment when it
    // returns.
    std::function<void(WorkersControllerTest&)> steps;
    std::vector<EWorkerState> chefStates;
    std::vector<EWorkerState> waiterStates;
    // Orders nobody has taken yet. They wait in this queue even when there are no waiters and the
    // chefs take them.
    std::size_t waiterQueue;
    // Orders already taken whose item still needs a free chef, a free station or both.
    std::size_t chefQueue;
    // Optional extra checks; an empty function is skipped.
    std::function<void(WorkersControllerTest&)> check = nullptr;
};

// GoogleTest finds this overload by its argument and prints the case's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class DispatchTest : public WorkersControllerTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, GivesEachStageToTheRightWorker) {
    const DispatchCase& c = GetParam();
    OpenWith(c.chefs, c.waiters);
    c.steps(*this);
    EXPECT_EQ(ChefStates(), c.chefStates);
    EXPECT_EQ(WaiterStates(), c.waiterStates);
    EXPECT_EQ(workers().waiterTaskQueue().size(), c.waiterQueue);
    EXPECT_EQ(workers().chefTaskQueue().size(), c.chefQueue);
    // Calling an empty `std::function` would throw, hence the test before the call.
    if (c.check) c.check(*this);
}

using T = WorkersControllerTest;
constexpr EWorkerState kIdle = EWorkerState::idling;
constexpr EWorkerState kTaking = EWorkerState::takingOrder;
constexpr EWorkerState kMaking = EWorkerState::assembling;
constexpr EWorkerState kCarrying = EWorkerState::deliveringToEndPoint;

// A row reads: name, chefs, waiters, steps, chef states, waiter states, length of the waiter
// queue, length of the chef queue, extra check. To trace a row, count the `Arrive` calls: for a
// chef making an item the first one reaches the station and, after `Make`, the next one reaches
// the customer.
const DispatchCase kDispatchCases[] = {
    // New orders.
    {"NoWaiters_AFreeChefTakesTheOrder",
     1,
     0,
     [](T& t) { t.Order(kCoffee, 0); },
     {kTaking},
     {},
     0,
     0,
     [](T& t) { EXPECT_EQ(t.chef(0).target, &t.approach(0)); }},
    {"NoWaiters_AllChefsBusy_TheOrderWaits",
     1,
     0,
     [](T& t) {
         // The first order goes to the only chef at once, so the second finds nobody and stays in
         // the waiter queue.
         t.Order(kCoffee, 0);
         t.Order(kCoffee, 1);
     },
     {kTaking},
     {},
     1,
     0},
    {"Waiters_AFreeWaiterTakesTheOrder", 1, 1, [](T& t) { t.Order(kCoffee, 0); }, {kIdle}, {kTaking}, 0, 0},
    {"Waiters_AllBusy_AFreeChefDoesNotTakeTheOrder",
     1,
     1,
     [](T& t) {
         // The idle chef does not help out: as soon as a waiter is hired, untaken orders are left
         // to the waiters.
         t.Order(kCoffee, 0);
         t.Order(kCoffee, 1);
     },
     {kIdle},
     {kTaking},
     1,
     0},
    // An order has been taken.
    {"OrderTaken_AFreeChefGetsAFreeStation",
     1,
     1,
     [](T& t) {
         t.Order(kCoffee, 0);
         // This one call ends the waiter's stage, reserves the station and sends the chef off.
         t.waiter(0).Arrive();
     },
     {kMaking},
     {kIdle},
     0,
     0,
     [](T& t) {
         EXPECT_EQ(t.station(kCoffee, 0).status(), game::EFactoryStatus::unavaliable) << "reserved";
         EXPECT_EQ(t.chef(0).currentTask()->factory, &t.station(kCoffee, 0));
         EXPECT_FALSE(t.chef(0).lastToEnd) << "the chef stops beside the station";
     }},
    {"OrderTaken_NoFreeStation_TheItemWaitsForOne",
     1,
     1,
     [](T& t) {
         // Occupied before the order is taken, so the idle chef cannot start and the item goes to
         // the chef queue.
         t.Occupy(kCoffee);
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
     },
     {kIdle},
     {kIdle},
     0,
     1,
     [](T& t) {
         EXPECT_EQ(t.workers().chefTaskQueue().front()->status, game::ETaskStatus::orderTaken);
         EXPECT_EQ(t.workers().chefTaskQueue().front()->factory, nullptr);
     }},
    {"OrderTaken_NoFreeChef_TheItemWaitsForOne",
     1,
     1,
     [](T& t) {
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
         // The waiter is free again and takes the hot dog. Its station is free too; only the chef,
         // busy with the coffee, is missing.
         t.Order(kHotDog, 1);
         t.waiter(0).Arrive();
     },
     {kMaking},
     {kIdle},
     0,
     1},
    // The settled rule: a waiter who has taken an order takes the next one waiting.
    {"OrderTaken_TheWaiterTakesTheNextWaitingOrder",
     1,
     1,
     [](T& t) {
         t.Order(kCoffee, 0);
         // Waits behind the first order. The waiter's arrival then does two things in one call:
         // the chef gets the coffee and the waiter sets off to customer 1.
         t.Order(kHotDog, 1);
         t.waiter(0).Arrive();
     },
     {kMaking},
     {kTaking},
     0,
     0,
     [](T& t) { EXPECT_EQ(t.waiter(0).target, &t.approach(1)); }},
    {"NoWaiters_TheChefWhoTookTheOrderMakesIt",
     1,
     0,
     [](T& t) {
         t.Order(kCoffee, 0);
         // Having taken the order, the chef is free for a moment and is the one found for making
         // it.
         t.chef(0).Arrive();
     },
     {kMaking},
     {},
     0,
     0},
    // The item is ready.
    {"ItemReady_TheChefWhoMadeItCarriesIt",
     1,
     0,
     [](T& t) {
         t.Order(kCoffee, 0);
         t.chef(0).Arrive();
         // The first `Arrive` took the order at the customer, this one reaches the station and
         // starts production. Carrying then begins inside `Make`, without another arrival.
         t.chef(0).Arrive();
         t.Make();
     },
     {kCarrying},
     {},
     0,
     0,
     [](T& t) {
         EXPECT_EQ(t.chef(0).target, &t.approach(0));
         EXPECT_EQ(t.chef(0).currentTask()->factory, nullptr);
         EXPECT_EQ(t.station(kCoffee, 0).status(), game::EFactoryStatus::idling);
     }},
    // A chef has handed an item over.
    {"Done_TheChefTakesAWaitingItemWithAFreeStation",
     1,
     1,
     [](T& t) {
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
         // Queued as an item, because the chef is still busy with the first coffee when the waiter
         // has taken it.
         t.Order(kCoffee, 1);
         t.waiter(0).Arrive();
         t.chef(0).Arrive();
         t.Make();
         t.chef(0).Arrive();
     },
     {kMaking},
     {kIdle},
     0,
     0,
     [](T& t) { EXPECT_EQ(t.chef(0).currentTask()->client, &t.client(1)); }},
    {"Done_TheFirstWaitingItemsStationsBusy_TheChefTakesTheSecond",
     1,
     1,
     [](T& t) {
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
         t.Order(kCoffee, 1);
         t.waiter(0).Arrive();
         t.Order(kHotDog, 2);
         t.waiter(0).Arrive();
         t.chef(0).Arrive();
         t.Make();
         // Has to come after `Make`: until then the station is working on the first coffee. The
         // chef who delivers next finds the first queued item blocked and goes on to the hot dog,
         // and the skipped coffee keeps its place at the front.
         t.Occupy(kCoffee);
         t.chef(0).Arrive();
     },
     {kMaking},
     {kIdle},
     0,
     1,
     [](T& t) {
         EXPECT_EQ(t.chef(0).currentTask()->client, &t.client(2));
         EXPECT_EQ(t.workers().chefTaskQueue().front()->client, &t.client(1));
     }},
    {"Done_NoWaiters_NoWaitingItem_TheChefTakesTheNextOrder",
     1,
     0,
     [](T& t) {
         t.Order(kCoffee, 0);
         t.Order(kHotDog, 1);
         t.chef(0).Arrive();
         t.chef(0).Arrive();
         t.Make();
         // The item queue is empty and there are no waiters, so the chef goes straight on to order
         // 1.
         t.chef(0).Arrive();
     },
     {kTaking},
     {},
     0,
     0,
     [](T& t) { EXPECT_EQ(t.chef(0).target, &t.approach(1)); }},
    {"Done_WithWaiters_TheChefLeavesTheOrdersToThem",
     1,
     1,
     [](T& t) {
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
         t.Order(kCoffee, 1);
         // Order 1 keeps the waiter busy and order 2 stays queued. The chef becomes idle after the
         // delivery and still does not take it.
         t.Order(kCoffee, 2);
         t.chef(0).Arrive();
         t.Make();
         t.chef(0).Arrive();
     },
     {kIdle},
     {kTaking},
     1,
     0},
    // A station has become free.
    {"StationFree_NoFreeChef_NothingMoves",
     1,
     1,
     [](T& t) {
         t.Order(kHotDog, 0);
         t.waiter(0).Arrive();
         t.Occupy(kCoffee);
         t.Order(kCoffee, 1);
         t.waiter(0).Arrive();
         // The freed station matches the waiting coffee, but the only chef is making the hot dog,
         // so the item stays queued.
         t.FreeStation(kCoffee);
     },
     {kMaking},
     {kIdle},
     0,
     1},
    {"StationFree_NoWaitingItemOfItsKind_NothingMoves",
     1,
     1,
     [](T& t) {
         t.Occupy(kCoffee);
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
         // The free chef is not enough: the freed station makes hot dogs and the waiting item is a
         // coffee.
         t.FreeStation(kHotDog);
     },
     {kIdle},
     {kIdle},
     0,
     1},
    {"StationFree_TheWaitingItemOfItsKindGoesToTheFirstFreeChef",
     2,
     1,
     [](T& t) {
         t.Occupy(kCoffee);
         t.Order(kCoffee, 0);
         t.waiter(0).Arrive();
         // Both chefs are idle; the first in the list gets the item and the station is reserved
         // again at once.
         t.FreeStation(kCoffee);
     },
     {kMaking, kIdle},
     {kIdle},
     0,
     0,
     [](T& t) { EXPECT_EQ(t.station(kCoffee, 0).status(), game::EFactoryStatus::unavaliable); }},
};

INSTANTIATE_TEST_SUITE_P(Rules, DispatchTest, ::testing::ValuesIn(kDispatchCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             return std::string(info.param.name);
                         });

// No waiters, two chefs: a chef who hands an item over while only items of busy stations wait
// stays idle, even with orders waiting; the next free station goes to the first idle chef.
TEST_F(WorkersControllerTest, AChefStaysIdleWhileOnlyBusyStationsItemsWaitAndAFreedStationCallsIt) {
    // With two chefs, orders 0 and 1 are taken at once and order 2 stays in the waiter queue for
    // the whole test.
    OpenWith(2, 0);
    Occupy(kCoffee);
    Order(kHotDog, 0);
    Order(kCoffee, 1);
    Order(kCoffee, 2);
    chef(0).Arrive();  // hot dog: to its station
    chef(1).Arrive();  // coffee: no station, the item waits
    chef(0).Arrive();
    Make();
    chef(0).Arrive();  // hot dog handed over
    EXPECT_EQ(ChefStates(), (std::vector<EWorkerState>{kIdle, kIdle}));
    // The waiting item is the coffee of customer 1 and the waiting order that of customer 2.
    // Neither chef moves on to that order while the item is queued, unlike a chef who delivers
    // with an empty item queue.
    EXPECT_EQ(workers().chefTaskQueue().size(), 1u);
    EXPECT_EQ(workers().waiterTaskQueue().size(), 1u);

    FreeStation(kCoffee);
    // The freed station starts only the waiting item. Chef 1 stays idle, although order 2 is still
    // untaken.
    EXPECT_EQ(ChefStates(), (std::vector<EWorkerState>{kMaking, kIdle}));
    EXPECT_EQ(chef(0).currentTask()->client, &client(1));
    EXPECT_TRUE(workers().chefTaskQueue().empty());
}

TEST_F(WorkersControllerTest, TheFreeWorkerQueriesSkipBusyAndUnhiredWorkers) {
    OpenWith(2, 1, 3, 2);
    EXPECT_EQ(workers().GetFirstFreeChef(), &chef(0));
    EXPECT_EQ(workers().GetFirstFreeWaiter(), &waiter(0));
    Order(kCoffee, 0);
    EXPECT_EQ(workers().GetFirstFreeWaiter(), nullptr) << "the hired waiter is busy; the placed one is not hired";
    // With both stations taken, the waiter's arrival cannot give the chef any work, so chef 0 is
    // still the first free one below.
    Occupy(kCoffee);
    Occupy(kHotDog);
    waiter(0).Arrive();
    Order(kCoffee, 1);
    EXPECT_EQ(workers().GetFirstFreeChef(), &chef(0));
    // The third placed chef was never hired, so it is unavaliable and not a candidate.
    EXPECT_EQ(chef(2).state(), EWorkerState::unavaliable);
}

// ---- hiring -----------------------------------------------------------------------------

TEST_F(WorkersControllerTest, HiringReusesAPlacedChefWhoArrivesAfterATap) {
    OpenWith(1, 0, 2, 0);
    ASSERT_EQ(workers().chefs().size(), 2u);
    EXPECT_FALSE(chef(1).gameObject().activeSelf());
    int appeared = 0;
    // Kept in a variable so that the same delegate can be removed at the end; it refers to the
    // local counter.
    auto counter = engine::Delegate<>::FromCallable([&appeared] { ++appeared; });
    workers().OnNewAvaliableWorkerAppeared += counter;

    workers().AddChefs(1);
    EXPECT_TRUE(chef(1).gameObject().activeSelf());
    EXPECT_EQ(chef(1).state(), EWorkerState::unavaliable);
    EXPECT_EQ(chef(1).stateController()->currentState(), 0u);
    // The count is raised and stored at the moment of hiring, before the chef has arrived.
    EXPECT_EQ(workers().chefCount(), 2);
    EXPECT_EQ(store().GetInt("chef_count", -1), 2);

    Run(0.25);
    EXPECT_EQ(chef(1).stateController()->currentState(), 1u) << "waits for the tap";
    // Time alone does not end state 1; without the tap the chef would stay unavaliable.
    Run(1.0);
    EXPECT_EQ(chef(1).state(), EWorkerState::unavaliable);
    chef(1).OnMouseClick();
    Run(0.25);
    EXPECT_EQ(chef(1).stateController()->currentState(), 3u);
    EXPECT_EQ(chef(1).state(), EWorkerState::idling);
    EXPECT_EQ(appeared, 1);
    // A reused chef was already in the list, so it must not be entered a second time.
    EXPECT_EQ(workers().chefs().size(), 2u);
    workers().OnNewAvaliableWorkerAppeared -= counter;
}

TEST_F(WorkersControllerTest, HiringBeyondThePlacedChefsCopiesTheLastOneAtTheSpawnPoint) {
    OpenWith(1, 0);
    const engine::Vec3 original = chef(0).gameObject().position();
    workers().AddChefs(1);
    // The copy has to be searched for in the scene, because the controller does not list it before
    // it has arrived. The order of the results is not relied on.
    std::vector<TestChef*> all = eng->FindObjectsOfType<TestChef>(true);
    ASSERT_EQ(all.size(), 2u);
    TestChef* copy = all[0] == &chef(0) ? all[1] : all[0];
    EXPECT_EQ(copy->gameObject().parent(), chef(0).gameObject().parent());
    EXPECT_FLOAT_EQ(copy->gameObject().position().x, -5.0f);
    EXPECT_FLOAT_EQ(copy->gameObject().position().y, 0.0f);
    // The copy takes x and y from the spawn point but keeps the depth of the original.
    EXPECT_FLOAT_EQ(copy->gameObject().position().z, original.z);
    EXPECT_FLOAT_EQ(copy->movingSpeed(), chef(0).movingSpeed());
    ASSERT_NE(copy->zSorter(), nullptr);
    const auto& sortables = copy->zSorter()->sortables();
    // The copy's sorter must sort the copy itself; a reference left to the original's parts would
    // draw it at the wrong depth.
    EXPECT_NE(std::find(sortables.begin(), sortables.end(), copy), sortables.end());
    EXPECT_EQ(workers().chefs().size(), 1u) << "listed once it has arrived";
    EXPECT_EQ(workers().chefCount(), 2);

    FinishArrival(*copy);
    ASSERT_EQ(workers().chefs().size(), 2u);
    EXPECT_EQ(workers().chefs()[1], copy);
    EXPECT_EQ(copy->state(), EWorkerState::idling);
}

// With no waiters, the end of an arrival works like the end of a delivery: the new chef looks for
// waiting work at once, here order 1.
TEST_F(WorkersControllerTest, ANewlyAvailableChefTakesTheWaitingOrder) {
    OpenWith(1, 0);
    Order(kCoffee, 0);
    Order(kCoffee, 1);
    ASSERT_EQ(workers().waiterTaskQueue().size(), 1u);
    workers().AddChefs(1);
    TestChef* copy = nullptr;
    for (TestChef* c : eng->FindObjectsOfType<TestChef>(true))
        if (c != &chef(0)) copy = c;
    ASSERT_NE(copy, nullptr);
    FinishArrival(*copy);
    EXPECT_EQ(copy->state(), EWorkerState::takingOrder);
    EXPECT_EQ(copy->target, &approach(1));
    EXPECT_TRUE(workers().waiterTaskQueue().empty());
}

// The counterpart with a waiter: the new chef gets work from the item queue, and the hot-dog
// station is free for it.
TEST_F(WorkersControllerTest, ANewlyAvailableChefTakesAWaitingItemWhenWaitersTakeTheOrders) {
    OpenWith(1, 1, 2, 1);
    Order(kCoffee, 0);
    waiter(0).Arrive();  // chef 0 makes it
    Order(kHotDog, 1);
    waiter(0).Arrive();  // no free chef: the hot dog waits
    ASSERT_EQ(workers().chefTaskQueue().size(), 1u);
    workers().AddChefs(1);
    FinishArrival(chef(1));
    EXPECT_EQ(chef(1).state(), EWorkerState::assembling);
    EXPECT_EQ(chef(1).currentTask()->factory, &station(kHotDog, 0));
    EXPECT_TRUE(workers().chefTaskQueue().empty());
}

TEST_F(WorkersControllerTest, ANewlyAvailableWaiterTakesTheWaitingOrder) {
    // The second waiter is placed but not hired, so order 1 has to wait until `AddWaiters` brings
    // that waiter in.
    OpenWith(1, 1, 1, 2);
    Order(kCoffee, 0);
    Order(kCoffee, 1);
    ASSERT_EQ(workers().waiterTaskQueue().size(), 1u);
    workers().AddWaiters(1);
    EXPECT_EQ(workers().waiterCount(), 2);
    EXPECT_EQ(store().GetInt("waiter_count", -1), 2);
    FinishArrival(waiter(1));
    EXPECT_EQ(waiter(1).state(), EWorkerState::takingOrder);
    EXPECT_TRUE(workers().waiterTaskQueue().empty());
}

// ---- speeds and saved state -------------------------------------------------------------

TEST_F(WorkersControllerTest, SpeedMultipliersMultiplyUpAndEveryWorkerWalksAtThem) {
    // Chefs start at 2 and waiters at 3: 2 × 1.5 × 1.5 = 4.5 and 3 × 2 = 6. One of the two chefs
    // is unhired and must be changed as well, or it would be slower when hired later.
    OpenWith(1, 1, 2, 1);
    workers().MultiplyChefsMovingSpeed(1.5f);
    workers().MultiplyChefsMovingSpeed(1.5f);
    workers().MultiplyWaitersMovingSpeed(2.0f);
    EXPECT_FLOAT_EQ(workers().chefsMovingSpeedMultiplier(), 2.25f);
    for (const game::Chef* c : workers().chefs()) EXPECT_FLOAT_EQ(c->movingSpeed(), 4.5f) << "unhired ones too";
    EXPECT_FLOAT_EQ(waiter(0).movingSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(store().GetFloat("chefs_moving_speed_multiplier"), 2.25f);
    EXPECT_FLOAT_EQ(store().GetFloat("waiters_moving_speed_multiplier"), 2.0f);
}

TEST_F(WorkersControllerTest, HiredCountsAndMultipliersComeBackOnAFreshEngineWithTheSameStore) {
    OpenWith(1, 1);
    workers().AddChefs(2);  // two copies of the only placed chef
    workers().MultiplyChefsMovingSpeed(1.5f);
    workers().MultiplyChefsMovingSpeed(1.5f);
    workers().MultiplyWaitersMovingSpeed(2.0f);
    Close();
    EXPECT_EQ(saved->at("chef_count"), engine::KeyValueStore::Value(3));

    // No start count is given for the chefs, so the three expected below must come from the store.
    RestaurantOptions options;
    options.lines = {TestLine{.type = kCoffee}, TestLine{.type = kHotDog}};
    options.waitersStartCount = 1;
    options.placedWaiters = 1;
    options.clients = 4;
    Open(options, true);
    EXPECT_EQ(workers().chefCount(), 3);
    EXPECT_EQ(workers().waiterCount(), 1);
    // Unlike a newly hired copy, which is listed after its arrival, the restored ones are in the
    // list right after opening.
    ASSERT_EQ(workers().chefs().size(), 3u) << "copies are made again for chefs hired before";
    for (const game::Chef* c : workers().chefs()) {
        // Back at work directly, without the arrival.
        EXPECT_EQ(c->state(), EWorkerState::idling);
        EXPECT_EQ(c->stateController()->currentState(), 3u);
        // 2 × 2.25: the stored product is applied once to the original speed of each chef, copies
        // included.
        EXPECT_FLOAT_EQ(c->movingSpeed(), 4.5f);
    }
    EXPECT_FLOAT_EQ(workers().chefsMovingSpeedMultiplier(), 2.25f);
    EXPECT_FLOAT_EQ(waiter(0).movingSpeed(), 6.0f);
}

TEST_F(WorkersControllerTest, MovingOutLeavesOneChefAndNoWaiterAndTheChefsTakeTheOrders) {
    OpenWith(2, 1);
    workers().MultiplyChefsMovingSpeed(2.0f);
    workers().ResetSaveables();
    // The default of -1 differs from the expected values, so a key that was removed instead of
    // written would fail here.
    EXPECT_EQ(store().GetInt("chef_count", -1), 1);
    EXPECT_EQ(store().GetInt("waiter_count", -1), 0);
    EXPECT_FLOAT_EQ(store().GetFloat("chefs_moving_speed_multiplier", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(store().GetFloat("waiters_moving_speed_multiplier", -1.0f), 1.0f);

    // The next restaurant places two chefs and a waiter and starts with as many.
    RestaurantOptions next;
    next.lines = {TestLine{.type = kCoffee}};
    next.chefsStartCount = 2;
    next.placedChefs = 2;
    next.waitersStartCount = 1;
    next.placedWaiters = 1;
    Open(next, true);
    // The stored counts win over the start counts of 2 and 1, and the placed workers beyond them
    // are switched off.
    EXPECT_EQ(workers().chefCount(), 1);
    EXPECT_EQ(workers().waiterCount(), 0);
    EXPECT_FALSE(chef(1).gameObject().activeSelf());
    EXPECT_FALSE(waiter(0).gameObject().activeSelf());
    // A placed waiter nobody hired takes no orders: the chef must, or nobody would serve.
    Order(kCoffee, 0);
    EXPECT_EQ(chef(0).state(), EWorkerState::takingOrder);
}

struct SpeedCase {
    const char* name;
    int waiters;
    float waitersMultiplier;
    float expected;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class AverageSpeedTest : public WorkersControllerTest, public ::testing::WithParamInterface<SpeedCase> {};

// Chefs walk at 2, waiters at 3: the sum of the two means, unhired workers included.
TEST_P(AverageSpeedTest, SumsTheMeanSpeedsOfChefsAndWaiters) {
    // Two chefs are placed but one is hired. Both walk at 2, so a plain sum over the workers
    // instead of a mean would give a different result.
    OpenWith(1, GetParam().waiters, 2, GetParam().waiters);
    workers().MultiplyWaitersMovingSpeed(GetParam().waitersMultiplier);
    EXPECT_FLOAT_EQ(workers().CalculateAverageWorkersSpeed(), GetParam().expected);
}

// Without waiters their part counts as 0: 2 + 0 = 2. Two waiters still average 3, so 2 + 3 = 5,
// and one at double speed gives 2 + 6 = 8.
INSTANTIATE_TEST_SUITE_P(Cases, AverageSpeedTest,
                         ::testing::Values(SpeedCase{"ChefsOnly", 0, 1.0f, 2.0f},
                                           SpeedCase{"WithWaiters", 2, 1.0f, 5.0f},
                                           SpeedCase{"FasterWaiters", 1, 2.0f, 8.0f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// ---- the walking sound ------------------------------------------------------------------

TEST_F(WorkersControllerTest, TheWalkingSoundRestartsForEachStageAndStopsWhenNobodyWalks) {
    // The event is static and outlives the restaurant, so the count before opening is the level
    // that has to be reached again after closing.
    const std::size_t soundListeners = game::AudioController::OnSoundToggled.Count();
    OpenWith(1, 1);
    Order(kCoffee, 0);
    EXPECT_EQ(walkingSound().plays, 1);
    EXPECT_TRUE(walkingSound().playing);
    waiter(0).Arrive();  // the waiter stops, then the chef sets off
    EXPECT_EQ(walkingSound().stops, 1);
    EXPECT_EQ(walkingSound().plays, 2);
    EXPECT_TRUE(walkingSound().playing);
    // The chef stops at the station and nobody else sets off, so this time the stop is not
    // followed by another start.
    chef(0).Arrive();
    EXPECT_EQ(walkingSound().stops, 2);
    EXPECT_FALSE(walkingSound().playing);

    // The flag means muted: true silences the sound, false brings it back.
    game::AudioController::OnSoundToggled.Invoke(true);
    EXPECT_TRUE(walkingSound().IsMuted());
    game::AudioController::OnSoundToggled.Invoke(false);
    EXPECT_FALSE(walkingSound().IsMuted());
    Close();
    EXPECT_EQ(game::AudioController::OnSoundToggled.Count(), soundListeners) << "nobody of the level is left listening";
}

}  // namespace
}  // namespace orders_test
