// One player action is one commit of the saved game: the scope itself, and every action of the
// first restaurant, with the state a kill right after each commit would leave behind.
#include "game/common/PlayerAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/app/Loading.h"
#include "game/app/MovingOutWindow.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/world/StateController.h"
#include "tests/game/common/RecordingStore.h"

namespace {

using game::CurrencyController;
using game::ECurrencyType;
using game::EFactoryHandlerStatus;
using game::FactoryHandler;
using game::PlayerAction;
using game::ScalableCurrency;
using game_test::RecordingStore;
using Entries = RecordingStore::Entries;

// Nests a plain transaction and a second PlayerAction inside an outer one. At the closing brace
// the inner action is destroyed first, and only the end of the outermost scope may commit.
TEST(PlayerActionTest, TheSavesOfAnActionAndOfEverythingInsideItAreOneCommit) {
    RecordingStore store;
    {
        PlayerAction action(store);
        store.SetInt("coins", 0);
        {
            // A holder of state saving its keys together, as the lines do.
            engine::KeyValueStore::Transaction save(store);
            store.SetInt("status", 2);
            store.SetInt("level", 1);
        }
        PlayerAction inner(store);
        // The key was written earlier in the same action, so a later step must see and undo that
        // write; it is absent from the committed entries below.
        store.DeleteKey("level");
        store.SetString("scene", "Level 1");
        EXPECT_TRUE(store.committed().empty()) << "nothing is committed before the action ends";
    }
    ASSERT_EQ(store.commitCount(), 1u);
    EXPECT_EQ(store.committed(), (Entries{{"coins", 0}, {"scene", "Level 1"}, {"status", 2}}));
}

TEST(PlayerActionTest, AnActionLeftByAnExceptionCommitsNothingAndUndoesItsWrites) {
    RecordingStore store;
    // Written outside any action, so it is a commit of its own and the one counted below.
    store.SetInt("coins", 10);
    try {
        PlayerAction action(store);
        store.SetInt("coins", 0);
        store.SetInt("status", 2);
        // Unwinding destroys the action before the handler runs, so the scope has to tell this
        // exit from a normal one and roll back.
        throw std::runtime_error("the action failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store.commitCount(), 1u);
    EXPECT_EQ(store.committed(), (Entries{{"coins", 10}}));
    // Checks what the store holds for readers, not only what was committed: the 0 written in the
    // action must be gone there as well.
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_FALSE(store.HasKey("status"));
}

// The shipped first restaurant on a recording store, as a fresh install starts it.
class Level0ActionsTest : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }

    // Builds a new engine on a store that opens with the given entries, so a test can start fresh
    // or resume from a snapshot. The previous engine is shut down first.
    void Start(const Entries& saved = {}) {
        Stop();
        // Without the tutorial, whose steps are saved on taps that are no player action.
        Entries entries = saved;
        // emplace leaves an existing key alone, so a snapshot that already holds a tutorial step
        // keeps its own.
        entries.emplace("tutorial_step", 25);
        auto store = std::make_unique<RecordingStore>(entries);
        // The engine takes ownership of the store below; this raw pointer stays for looking at the
        // commits and is valid only as long as the engine lives.
        saves = store.get();
        engine::EngineServices services;
        services.store = std::move(store);
        services.clock = std::make_unique<engine::VirtualClock>();
        eng = std::make_unique<engine::Engine>(std::move(services));
        eng->LoadScene("Level 0");
        // Lets the scene run for half a second, so that its start-up work and saves are done
        // before a test acts.
        eng->RunFor(0.5, 0.02f);
    }
    void Stop() {
        // Start calls this before there is an engine, and TearDown calls it even when a test never
        // started one.
        if (!eng) return;
        eng->Quit();
        eng.reset();
        // The store was destroyed with the engine, so the pointer must not outlive it.
        saves = nullptr;
    }

    // Throws on a wrong path, so the test fails with the path in its message instead of through a
    // null pointer.
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* o = eng->activeScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    FactoryHandler& Coffee() { return *Object("Factories/coffee line").GetComponent<FactoryHandler>(); }
    game::Factory& CoffeeStation() {
        return *Object("Factories/coffee line/coffee station 1").GetComponent<game::Factory>();
    }
    static std::string Coffee(std::string_view postfix) { return "coffee_" + std::string(postfix); }
    static std::string Key(ECurrencyType type) { return CurrencyController::PrefName(type); }
    static std::string Balance(ECurrencyType type) { return CurrencyController::GetCurrentBalance(type).ToString(); }

    void OpenCoffee() {
        Coffee().TryOpenFactory();
        ASSERT_EQ(Coffee().status(), EFactoryHandlerStatus::opened);
        // Gives the newly opened line a few frames before the next step of a test.
        eng->RunFor(0.1, 0.02f);
    }
    // Opening the line spends all the starting coins, so the upgrades need money of their own.
    // Each upgrade adds one level: three lead from 1 to 4, five to 6.
    void UpgradeCoffee(int times) {
        CurrencyController::PutCurrency(ECurrencyType::coins, ScalableCurrency(5000.0f));
        for (int i = 0; i < times; ++i) Coffee().UpgradeFactoryHandler();
    }

    std::unique_ptr<engine::Engine> eng;
    RecordingStore* saves = nullptr;
};

TEST_F(Level0ActionsTest, EachActionIsOneCommitHoldingAllItChanged) {
    // One row of the test: prepare brings the game to the state before the action, act is the
    // single action measured, and check looks at the snapshot it left.
    struct Action {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        // Run on the committed state right after the action.
        std::function<void(const Entries&)> check;
    };
    // Filled in by one row's prepare and read by its check, so it is declared outside the table
    // that captures it by reference.
    std::string gems;
    // The functions look up Coffee() anew on each call, because every row runs on a new engine and
    // a kept reference would point into the old one.
    const std::vector<Action> actions = {
        {"opening the first line with all the starting coins", [] {}, [&] { Coffee().TryOpenFactory(); },
         [&](const Entries& saved) {
             EXPECT_EQ(RecordingStore::Text(saved, Key(ECurrencyType::coins)), ScalableCurrency::zero.ToString());
             EXPECT_EQ(RecordingStore::Int(saved, Coffee(FactoryHandler::_statusPrefNamePostfix)),
                       static_cast<int>(EFactoryHandlerStatus::opened));
             EXPECT_EQ(RecordingStore::Int(saved, Coffee(FactoryHandler::_openedFactoriesPrefNamePostfix)), 1);
         }},
        {"unpacking the delivered station",
         [&] {
             // The line is opened during preparation, so the commits of that step are not counted.
             // The handlers are added only afterwards and so answer to the unpacking.
             OpenCoffee();
             // Holders of state that save on the station's opening, each on its own.
             Coffee().OnAnyFactoryOpened += engine::Delegate<game::Factory*, game::Resource*>::FromCallable(
                 [&](game::Factory*, game::Resource*) { eng->store().SetInt("unpacked_stations", 1); });
             // Start saved step 25, so finding 3 in the snapshot proves that this handler's write
             // is in the commit.
             Coffee().OnAnyFactoryOpened += engine::Delegate<game::Factory*, game::Resource*>::FromCallable(
                 [&](game::Factory*, game::Resource*) { eng->store().SetInt("tutorial_step", 3); });
         },
         [&] { CoffeeStation().OnMouseClick(); },
         [&](const Entries& saved) {
             // Two handlers that know nothing of each other wrote these keys; both must be in the
             // one commit of the click.
             EXPECT_EQ(RecordingStore::Int(saved, "unpacked_stations"), 1);
             EXPECT_EQ(RecordingStore::Int(saved, "tutorial_step"), 3);
         }},
        {"an upgrade that earns a star",
         [&] {
             // Leaves the line at level 4, one upgrade short of the star, so the measured action
             // is the one that crosses the threshold.
             OpenCoffee();
             UpgradeCoffee(3);
             ASSERT_EQ(Coffee().level(), 4) << "the next level, 5, earns the first star";
         },
         [&] { Coffee().UpgradeFactoryHandler(); },
         [&](const Entries& saved) {
             EXPECT_EQ(RecordingStore::Int(saved, Coffee(FactoryHandler::_levelPrefNamePostfix)), 5);
             // The stars are saved under more than one key, and this one holds the count that the
             // first star raises to 1.
             EXPECT_EQ(RecordingStore::Int(saved, Coffee(FactoryHandler::_starsPrefNamePostfix) + ".y"), 1);
             EXPECT_EQ(RecordingStore::Int(saved, Coffee(FactoryHandler::_openedFactoriesPrefNamePostfix)), 2);
             // From here on the snapshot is compared with what the running game holds, so a value
             // changed in memory but left out of the commit is found.
             EXPECT_EQ(RecordingStore::Text(saved, Coffee(FactoryHandler::_upgradePricePrefNamePostfix)),
                       Coffee().upgradePrice().ToString());
             EXPECT_EQ(RecordingStore::Float(saved, game::FactoriesController::_updateProgressPrefName),
                       game::TaskManager::GetFactoriesController()->currentUpdateProgress());
             EXPECT_EQ(RecordingStore::Text(saved, Key(ECurrencyType::gems)), Balance(ECurrencyType::gems));
             EXPECT_EQ(RecordingStore::Text(saved, Key(ECurrencyType::coins)), Balance(ECurrencyType::coins));
         }},
        {"moving out",
         [&] {
             OpenCoffee();
             UpgradeCoffee(5);
             // Remembered before the move, since the check must show that the balance came through
             // unchanged.
             gems = Balance(ECurrencyType::gems);
             eng->FindObjectOfType<game::MovingOutWindow>(true)->EnableExpansionButton();
         },
         [&] { eng->FindObjectOfType<game::MovingOutWindow>(true)->Expanse(); },
         [&](const Entries& saved) {
             // The next scene and the removal of the old keys have to share a commit; otherwise a
             // kill between them could start Level 1 with the old line's state, or the old
             // restaurant without its progress.
             EXPECT_EQ(RecordingStore::Text(saved, game::Loading::_scenePrefName), "Level 1");
             for (const std::string& key :
                  {Coffee(FactoryHandler::_statusPrefNamePostfix), Coffee(FactoryHandler::_levelPrefNamePostfix),
                   std::string(game::FactoriesController::_updateProgressPrefName), Key(ECurrencyType::coins)})
                 EXPECT_FALSE(saved.contains(key)) << key << " is left from the restaurant moved out of";
             // Unlike the keys above, this one must be present in the new save, with the value 1.
             EXPECT_EQ(RecordingStore::Int(saved, game::ClientsController::_maxClientsPrefName), 1);
             EXPECT_EQ(RecordingStore::Text(saved, Key(ECurrencyType::gems)), gems) << "the gems of the star go along";
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        Start();
        action.prepare();
        // Counted after the preparation, so only the commits of the action itself make the
        // difference.
        const std::size_t before = saves->commitCount();
        action.act();
        // Exactly one: none would mean that the action was not saved, two that it could be cut in
        // half.
        EXPECT_EQ(saves->commitCount(), before + 1) << "a kill between two commits would split the action";
        action.check(saves->committed());
    }
}

// Takes the snapshot through a real restart, to show that the committed entries are enough for the
// game to resume from.
TEST_F(Level0ActionsTest, AKillRightAfterBuyingTheFirstLineRestartsWithTheLineOpenAndPaid) {
    Start();
    Coffee().TryOpenFactory();
    // A copy, not a reference: committed() refers into the store that Start destroys before it
    // builds the new one.
    const Entries saved = saves->committed();
    Start(saved);
    EXPECT_EQ(Coffee().status(), EFactoryHandlerStatus::opened);
    // With the line open and the balance at zero, the purchase was neither lost nor refunded by
    // the restart.
    EXPECT_EQ(CurrencyController::GetCurrentBalance(ECurrencyType::coins), ScalableCurrency::zero);
    EXPECT_EQ(Coffee().GetAvaliableFactoriesCount(), 1) << "the delivered station comes back usable";
}

}  // namespace
