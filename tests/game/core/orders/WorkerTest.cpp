/*
 * Runs a real chef and waiter through their tasks in a small loaded scene and advances time only
 * by stepping the engine. The fixture loads the scene and keeps pointers to the workers, the
 * customer and the station; `Hire` makes a worker free, and `Dispatch` listens for finished stages
 * and starts the next one from inside that event. A test therefore gives the first command itself
 * and then steps until a condition holds. The step counts follow from the distances and the fixed
 * step, so a change of speed, scene layout or arrival handling shifts them.
 */
#include "game/core/orders/AbstractWorker.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CharacterTestScene.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/Chef.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskInfo.h"
#include "game/core/orders/Waiter.h"
#include "game/core/orders/WorkerUIProvider.h"
#include "game/core/stations/Factory.h"
#include "game/world/StateController.h"
#include "game/world/WayPoint.h"

namespace characters_test {
namespace {

using game::AbstractWorker;
using game::ETaskStatus;
using game::EWorkerState;
using game::TaskInfo;
using game::TaskInfoPtr;

// A kitchen and one table, seen from above:
//
//   W ---- A               A: where a worker serves the customer
//          |
//          K ---- S ---- F K: the chef's start, F: the coffee station's point, S: beside it
//
// Speeds of 2 units per second cover 0.04 per fixed step: a segment of 1 takes 25 moves.
class WorkerTest : public CharacterFixture {
protected:
    void SetUp() override { LoadRestaurant(1.0f); }

    // Loads a fresh scene and points the members at its objects. A test may call it again for
    // another production time, but then has to hire and dispatch afterwards, since `chef` and the
    // other pointers now mean the newly loaded objects. The recorded vectors and counters are not
    // reset.
    void LoadRestaurant(float productionTime) {
        CharacterScene scene;
        scene.Point("K", 0.0f, 0.0f)
            .Point("S", 1.0f, 0.0f)
            .Point("F", 2.0f, 0.0f)
            .Point("A", 0.0f, 1.0f)
            .Point("W", -1.0f, 1.0f);
        // The only way from S to A leads back through K, so a delivery walks two edges, while the
        // waiter reaches A from W over a single one.
        scene.Edge("K", "S").Edge("S", "F").Edge("K", "A").Edge("A", "W");
        scene.Character(CharacterSetup("Chef", "Chef").On("K", 0.0f, 0.0f).Speed(2.0f));
        scene.Character(CharacterSetup("Waiter", "Waiter").On("W", -1.0f, 1.0f).Speed(2.0f));
        scene.Character(CharacterSetup("Customer", "AbstractClient").At(0.0f, 1.5f, -0.5f));
        scene.Station({"Coffee station", "F", 2.0f, 0.3f, productionTime});
        // Shares the point F with the coffee station. Its one use after loading is to be a station
        // that is not the one the chef listens to.
        scene.Station({"Spare station", "F", 2.0f, -0.3f, productionTime});
        Load(scene);
        chef = &Get<game::Chef>("Chef");
        waiter = &Get<game::Waiter>("Waiter");
        client = &Get<game::AbstractClient>("Customer");
        station = &Get<game::Factory>("Coffee station");
        // The approach point is set by hand; it is where both the waiter and the delivering chef
        // end up.
        client->workerApproach = &Point("A");
        client->OnPartOfOrderDelivered += engine::Delegate<game::Resource*, game::AbstractClient*>::FromCallable(
            [this](game::Resource* resource, game::AbstractClient*) { received.push_back(resource); });
        client->OnClientUIUpdate += engine::Delegate<>::FromCallable([this] { ++bubbleUpdates; });
        Step();  // everything starts; the stations come up in their box
        station->OpenFactory();
        Get<game::Factory>("Spare station").OpenFactory();
    }

    // As the workers controller does for workers hired in an earlier run: free at once.
    void Hire(AbstractWorker& worker) {
        // `MakeAvaliable` runs before the state controller starts here.
        // MadeAvailableAtOnceSkipsTheArrival calls the two the other way round and sees the
        // machine move from state 0 to 3.
        worker.Initialize();
        worker.MakeAvaliable();
        worker.InitializeStateController();
    }

    // Stands in for the workers controller: the chef makes an order once it is taken and carries
    // the item once it is ready. Every finished stage is noted with its worker and status.
    void Dispatch(AbstractWorker& worker) {
        worker.OnTaskFinished += engine::Delegate<TaskInfoPtr>::FromCallable([this, &worker](TaskInfoPtr task) {
            // The status is copied before the calls below change it: `AssembleOrder` turns
            // orderTaken into assembling while this callback is still running. That is why
            // `finished` can end with assembling when the task itself is already being delivered.
            finished.push_back({&worker, task->status});
            if (task->status == ETaskStatus::orderTaken) {
                // The station is reserved before the chef sets off, and the task must name it
                // before `AssembleOrder`, because that is how the chef learns where to go.
                station->Occupy();
                task->factory = station;
                chef->AssembleOrder(task);
            } else if (task->status == ETaskStatus::assembling) {
                // `AssembleOrder` has set `task->worker`, so the maker carries the item. The
                // status done has no branch, which ends the chain.
                task->worker->DeliverOrder(task);
            }
        });
    }

    CharactersTestRoundBar& bar(const std::string& worker) { return Get<CharactersTestRoundBar>(worker + "/Bar"); }
    CharactersTestLabel& price(const std::string& worker) { return Get<CharactersTestLabel>(worker + "/Price"); }
    // Visibility is the active flag of the label's object. The text survives hiding: after a
    // delivery the label is hidden but still reads 12, so an empty text proves that it was never
    // filled.
    bool priceShown(const std::string& worker) { return Object(worker + "/Price").activeSelf(); }
    engine::Vec3 at(AbstractWorker& worker) { return worker.gameObject().position(); }

    // One finished stage. The defaulted comparison lets whole histories be compared as vectors,
    // with workers matched by address.
    struct Finished {
        AbstractWorker* worker;
        ETaskStatus status;
        bool operator==(const Finished&) const = default;
    };

    game::Chef* chef = nullptr;
    game::Waiter* waiter = nullptr;
    game::AbstractClient* client = nullptr;
    game::Factory* station = nullptr;
    // Tasks hold the address of this item, so deliveries are checked by pointer. Each test gets
    // its own fixture object, so a changed price does not reach another test.
    game::Resource coffee{game::EResourceType::coffee, game::ScalableCurrency(12.0f), 1.0f};
    std::vector<game::Resource*> received;
    std::vector<Finished> finished;
    int bubbleUpdates = 0;
};

// Follows one item from K to S, through production, and back over K to A. After the first
// `AssembleOrder` no test code commands the chef except the `Dispatch` callback.
TEST_F(WorkerTest, ChefMakesAndDeliversAnItemDrivenOnlyByTicks) {
    Hire(*chef);
    Dispatch(*chef);
    int deliveriesStarted = 0;
    int movingChanges = 0;
    chef->OnStartDelivering += engine::Delegate<TaskInfoPtr>::FromCallable([&](TaskInfoPtr) { ++deliveriesStarted; });
    chef->OnMovingStatusChanged += engine::Delegate<>::FromCallable([&] { ++movingChanges; });
    EXPECT_FALSE(priceShown("Chef"));

    // Reserved and sent off, as the workers controller does.
    auto task = std::make_shared<TaskInfo>(ETaskStatus::orderTaken, &coffee, nullptr, client);
    station->Occupy();
    task->factory = station;
    chef->AssembleOrder(task);
    EXPECT_EQ(chef->state(), EWorkerState::assembling);
    EXPECT_EQ(task->status, ETaskStatus::assembling);
    // The task was built with no worker; `AssembleOrder` enters the chef.
    EXPECT_EQ(task->worker, chef);
    EXPECT_TRUE(chef->isMoving());
    // Still the status set by `Occupy`. It changes to working when the chef arrives, which the
    // next wait relies on.
    EXPECT_EQ(station->status(), game::EFactoryStatus::unavaliable);

    // To the point beside the station: 1 + (25 + 1) + 1 steps.
    EXPECT_EQ(StepUntil([&] { return station->status() == game::EFactoryStatus::working; }), 28);
    // The chef stops at S, the point next to F, and not at the station's own point.
    EXPECT_EQ(chef->currentWayPoint(), &Point("S"));
    EXPECT_FLOAT_EQ(at(*chef).x, 1.0f);
    EXPECT_FALSE(chef->isMoving());
    EXPECT_EQ(station->stateController()->currentState(), 4u);
    EXPECT_EQ(chef->skeleton()->AnimationName(), "work_right") << "the station lies to the right";
    EXPECT_TRUE(bar("Chef").shown);
    EXPECT_TRUE(finished.empty());

    // The station's working state lasts its production time of 1 s, 50 frames counted from the
    // game time of the arrival frame.
    const int working = StepUntil([&] { return task->status == ETaskStatus::deliveringToEndPoint; });
    // 1 s at 0.02 s per frame is 50 frames; one frame either way is accepted, because the start is
    // taken from game time and may round to a neighbouring frame.
    EXPECT_GE(working, 49);
    EXPECT_LE(working, 51);
    EXPECT_EQ(finished, (std::vector<Finished>{{chef, ETaskStatus::assembling}}));
    EXPECT_EQ(station->status(), game::EFactoryStatus::idling);
    // The task lets go of its station as soon as the item is ready, so the station can serve
    // another order while this one is carried.
    EXPECT_EQ(task->factory, nullptr);
    EXPECT_EQ(chef->state(), EWorkerState::deliveringToEndPoint);
    EXPECT_EQ(deliveriesStarted, 1);
    EXPECT_TRUE(priceShown("Chef"));
    EXPECT_EQ(price("Chef").text, "12");

    Step();  // the bar notices in the next frame that the item is ready
    const std::vector<float>& fills = bar("Chef").fills;
    // About 50 frames of work should give nearly as many bar updates. The check also makes the
    // `size() - 2` indexes below valid.
    ASSERT_GE(fills.size(), 40u);
    // One frame of 0.02 s out of 1 s of production is a fill of 0.02.
    EXPECT_NEAR(fills.front(), 0.02f, 1e-5f) << "nearly empty in the first frame";
    // The loop stops before the last entry, because that one is the reset to 0 checked below and
    // would break the rising order.
    for (std::size_t i = 1; i + 1 < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << i;
    EXPECT_GT(fills[fills.size() - 2], 0.95f);
    EXPECT_LE(fills[fills.size() - 2], 1.0f);
    EXPECT_FLOAT_EQ(fills.back(), 0.0f);
    EXPECT_FALSE(bar("Chef").shown);

    // Back past K to the customer: (1 + 25 + 1) + (25 + 1) + 1, one step already taken.
    EXPECT_EQ(StepUntil([&] { return task->status == ETaskStatus::done; }), 53);
    EXPECT_EQ(received, (std::vector<game::Resource*>{&coffee}));
    EXPECT_EQ(client->currentAnimation(), "idle_coffee") << "the customer holds the item";
    EXPECT_EQ(Get<CharactersTestVoice>("Customer").plays, 1);
    // The handed-over item is taken out of the task, so the price label has nothing left to show.
    EXPECT_EQ(task->resource, nullptr);
    EXPECT_EQ(chef->state(), EWorkerState::idling);
    EXPECT_EQ(chef->currentWayPoint(), &Point("A"));
    EXPECT_FALSE(chef->isMoving());
    // Start and stop on the way to the station, then start and stop on the way to the customer.
    // Passing K does not count as a stop.
    EXPECT_EQ(movingChanges, 4);
    EXPECT_EQ(finished, (std::vector<Finished>{{chef, ETaskStatus::assembling}, {chef, ETaskStatus::done}}));
    EXPECT_FALSE(priceShown("Chef")) << "nothing is carried any more";

    // Further frames must not finish the task or deliver the item a second time.
    Step(100);
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(WorkerTest, WaiterTakesTheOrderThenTheChefMakesIt) {
    Hire(*chef);
    Hire(*waiter);
    Dispatch(*chef);
    Dispatch(*waiter);

    // Built without a status and without a worker, as an order nobody has taken yet; `TakeOrder`
    // fills in the waiter.
    auto task = std::make_shared<TaskInfo>(&coffee, nullptr, client);
    waiter->TakeOrder(task);
    EXPECT_EQ(waiter->state(), EWorkerState::takingOrder);
    EXPECT_EQ(task->worker, waiter);

    // W to A: 1 + (25 + 1) + 1 steps; on arrival the order is taken and handed on at once.
    EXPECT_EQ(StepUntil([&] { return !finished.empty(); }), 28);
    EXPECT_EQ(finished, (std::vector<Finished>{{waiter, ETaskStatus::orderTaken}}));
    EXPECT_EQ(waiter->state(), EWorkerState::idling);
    EXPECT_EQ(bubbleUpdates, 1) << "the bubble shows the order";
    EXPECT_EQ(Get<CharactersTestVoice>("Customer").plays, 1);
    // `Dispatch` ran inside the waiter's arrival step, so the same task already belongs to the
    // chef although only one stage has been recorded.
    EXPECT_EQ(task->worker, chef);
    EXPECT_EQ(chef->state(), EWorkerState::assembling);
    EXPECT_EQ(task->status, ETaskStatus::assembling);

    StepUntil([&] { return task->status == ETaskStatus::done; });
    EXPECT_EQ(finished,
              (std::vector<Finished>{
                  {waiter, ETaskStatus::orderTaken}, {chef, ETaskStatus::assembling}, {chef, ETaskStatus::done}}));
    EXPECT_EQ(received, (std::vector<game::Resource*>{&coffee}));
    EXPECT_EQ(chef->currentWayPoint(), &Point("A"));
    // Both workers finish on A: a way point can hold more than one worker, and the waiter does not
    // walk back to W.
    EXPECT_EQ(waiter->currentWayPoint(), &Point("A"));
    EXPECT_EQ(waiter->state(), EWorkerState::idling);
    EXPECT_TRUE(price("Waiter").text.empty()) << "the waiter never carried anything";
    EXPECT_EQ(price("Chef").text, "12");
}

TEST_F(WorkerTest, StationWithoutProductionTimeHandsTheItemOverAtOnce) {
    // Replaces the 1 s restaurant that `SetUp` has loaded, so it has to come before `Hire` and
    // `Dispatch`.
    LoadRestaurant(0.0f);
    Hire(*chef);
    Dispatch(*chef);
    auto task = std::make_shared<TaskInfo>(ETaskStatus::orderTaken, &coffee, nullptr, client);
    station->Occupy();
    task->factory = station;
    chef->AssembleOrder(task);
    // Ready within the arrival step; the chef is already on its way and shows no bar.
    EXPECT_EQ(StepUntil([&] { return task->status == ETaskStatus::deliveringToEndPoint; }), 28);
    // S is still the current way point because the delivery was started in the very step that
    // reached it.
    EXPECT_EQ(chef->currentWayPoint(), &Point("S"));
    EXPECT_EQ(chef->state(), EWorkerState::deliveringToEndPoint);
    EXPECT_TRUE(chef->isMoving());
    EXPECT_EQ(chef->currentAnimation(), "idle") << "not left in the working pose";
    EXPECT_FALSE(bar("Chef").shown);
    EXPECT_EQ(station->status(), game::EFactoryStatus::idling);
    StepUntil([&] { return task->status == ETaskStatus::done; });
    EXPECT_EQ(received.size(), 1u);
}

// The chef checks the station in the ready event against the one in its task. `Dispatch` is not
// used, so nothing else reacts to the event.
TEST_F(WorkerTest, ReadyEventFromAnotherStationThrows) {
    Hire(*chef);
    auto task = std::make_shared<TaskInfo>(ETaskStatus::orderTaken, &coffee, nullptr, client);
    station->Occupy();
    task->factory = station;
    chef->AssembleOrder(task);
    StepUntil([&] { return station->status() == game::EFactoryStatus::working; });
    // The task moved to another station while the chef listens to this one.
    task->factory = &Get<game::Factory>("Spare station");
    try {
        station->OnResourceReady.Invoke(station);
        // Reached only if the event returns normally; `FAIL` then records the failure and leaves
        // the test.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Wrong factory subscription");
    }
    EXPECT_EQ(chef->state(), EWorkerState::assembling) << "the stage does not end";
}

// Walks through the whole arrival: state 0 ends by time, 1 by a tap, 2 by time, and entering 3
// makes the waiter idle and raises the event.
TEST_F(WorkerTest, ArrivalPresentationMakesTheWorkerAvailableOnce) {
    std::vector<AbstractWorker*> available;
    waiter->OnBecameFirstAvaliable +=
        engine::Delegate<AbstractWorker*>::FromCallable([&](AbstractWorker* worker) { available.push_back(worker); });
    game::StateController& machine = *waiter->stateController();
    waiter->Initialize();
    waiter->InitializeStateController();
    EXPECT_EQ(waiter->state(), EWorkerState::unavaliable);
    EXPECT_FALSE(bar("Waiter").shown);

    // Hired 0.5 s -> the state that waits for a tap; taps anywhere else do nothing.
    EXPECT_EQ(machine.currentState(), 0u);
    waiter->OnMouseClick();
    EXPECT_EQ(machine.currentState(), 0u);
    // 30 steps are 0.6 s, enough to pass a state of 0.5 s.
    Step(30);
    EXPECT_EQ(machine.currentState(), 1u);
    Step(100);
    EXPECT_EQ(machine.currentState(), 1u) << "it waits for the tap";
    waiter->OnMouseClick();
    EXPECT_EQ(machine.currentState(), 2u);
    // A second tap must not cut the timed state 2 short.
    waiter->OnMouseClick();
    EXPECT_EQ(machine.currentState(), 2u);
    EXPECT_EQ(waiter->state(), EWorkerState::unavaliable);
    EXPECT_TRUE(available.empty());

    Step(30);
    EXPECT_EQ(machine.currentState(), 3u);
    EXPECT_EQ(waiter->state(), EWorkerState::idling);
    EXPECT_EQ(available, (std::vector<AbstractWorker*>{waiter}));

    waiter->OnMouseClick();
    machine.ChangeStateIdx(3);  // the working state entered again
    Step(30);
    EXPECT_EQ(machine.currentState(), 3u);
    EXPECT_EQ(available.size(), 1u) << "once per hire";
}

// `MakeAvaliable` jumps straight to state 3 and does not raise `OnBecameFirstAvaliable`, so a
// worker put back to work is not announced as a new one.
TEST_F(WorkerTest, MadeAvailableAtOnceSkipsTheArrival) {
    int available = 0;
    chef->OnBecameFirstAvaliable +=
        engine::Delegate<AbstractWorker*>::FromCallable([&](AbstractWorker*) { ++available; });
    chef->Initialize();
    chef->InitializeStateController();
    ASSERT_EQ(chef->stateController()->currentState(), 0u);
    chef->MakeAvaliable();
    EXPECT_EQ(chef->stateController()->currentState(), 3u);
    EXPECT_EQ(chef->state(), EWorkerState::idling);
    EXPECT_EQ(chef->currentTask(), nullptr);
    // 2 s is longer than the timed arrival states, so a timer left over from state 0 would show up
    // here.
    Step(100);
    EXPECT_EQ(chef->stateController()->currentState(), 3u);
    EXPECT_EQ(available, 0);
    chef->MakeUnavaliable();
    EXPECT_EQ(chef->state(), EWorkerState::unavaliable);
}

// Feeds hand-made tasks straight to the UI provider. The label needs both a delivering status and
// an item; either one alone keeps it hidden.
TEST_F(WorkerTest, PriceLabelFollowsTheTask) {
    game::WorkerUIProvider& provider = Get<game::WorkerUIProvider>("Chef");
    struct Case {
        ETaskStatus status;
        bool withItem;
        bool shown;
    };
    const std::vector<Case> cases = {
        {ETaskStatus::deliveringToEndPoint, true, true},
        {ETaskStatus::deliveringFromHolder, true, true},
        {ETaskStatus::deliveringToEndPoint, false, false},
        {ETaskStatus::assembling, true, false},
        {ETaskStatus::orderTaken, true, false},
        {ETaskStatus::done, false, false},
    };
    // The cases share one provider, so their order matters: the third one also proves that a label
    // already shown is hidden again.
    for (const Case& c : cases) {
        provider.UpdateUI(std::make_shared<TaskInfo>(c.status, c.withItem ? &coffee : nullptr, chef, client));
        EXPECT_EQ(priceShown("Chef"), c.shown) << static_cast<int>(c.status) << " " << c.withItem;
    }
    // From a thousand upwards the price is shortened: 1500 reads 1.5a.
    coffee.setPrice(game::ScalableCurrency(1500.0f));
    provider.UpdateUI(std::make_shared<TaskInfo>(ETaskStatus::deliveringToEndPoint, &coffee, chef, client));
    EXPECT_EQ(price("Chef").text, "1.5a");
}

struct AngleCase {
    float x, y;  // of the point faced, the worker standing at (0, 0)
    const char* angle;
};

// The horizontal side wins only when it is strictly longer: (2, 1) gives right, (1, 2) gives up,
// and the tie (1, 1) gives up as well.
TEST_F(WorkerTest, ChooseAngleFacesTheLongerSide) {
    engine::GameObject& points = eng.CreateObject("Angle points");
    const auto pointAt = [&](float x, float y) -> game::WayPoint& {
        engine::GameObject& object = points.CreateChild("P");
        object.setLocalPosition({x, y, 0.0f});
        return object.AddComponent<game::WayPoint>();
    };
    // Puts the chef on the origin, so the coordinates in the table are also the offsets it has to
    // judge.
    chef->SetPosition(&pointAt(0.0f, 0.0f));
    const std::vector<AngleCase> cases = {
        {1.0f, 0.0f, "right"},
        {-1.0f, 0.0f, "left"},
        {0.0f, 1.0f, "up"},
        {0.0f, -1.0f, "down"},
        {2.0f, 1.0f, "right"},
        {-2.0f, 1.0f, "left"},
        {1.0f, 2.0f, "up"},
        {-1.0f, -2.0f, "down"},
        // Equal sides answer up or down.
        {1.0f, 1.0f, "up"},
        {1.0f, -1.0f, "down"},
        {-1.0f, 1.0f, "up"},
        {-1.0f, -1.0f, "down"},
    };
    for (const AngleCase& c : cases) EXPECT_EQ(chef->ChooseAngle(pointAt(c.x, c.y)), c.angle) << c.x << "," << c.y;
}

}  // namespace
}  // namespace characters_test
