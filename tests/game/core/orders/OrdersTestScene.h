#pragma once
// Headless restaurants for the order-flow tests: a restaurant scene written as scene JSON (so
// that the authored fields are read the way a level reads them) from a level settings file
// written into a scratch resource folder, with test doubles for what is drawn or heard and for
// the walking: workers and customers whose walks end when the test says so, or on the next
// fixed step.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/IMovingOutWindow.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/Chef.h"
#include "game/core/orders/ClientsController.h"
#include "game/common/EResourceType.h"
#include "game/core/orders/IProgressSlider.h"
#include "game/core/orders/IRoundBar.h"
#include "game/core/orders/ISpriteImage.h"
#include "game/core/orders/Waiter.h"
#include "game/common/ScalableCurrency.h"
#include "game/common/IPlayableAudioSource.h"

namespace game {
class Factory;
class FactoryHandler;
class FactoriesController;
class TaskManager;
class WayPoint;
class WorkersController;
}  // namespace game

namespace orders_test {

// ---- doubles ----------------------------------------------------------------------------

// A character whose walks end on request: Arrive() puts it on the target and ends the walk.
// With _instantWalk set, a walk ends by itself on the next fixed step.
template <class Base>
class WalkingDouble : public Base {
public:
    void GoTo(game::WayPoint* wayPoint, bool toEnd) override {
        target = wayPoint;
        lastToEnd = toEnd;
        walkPending = true;
        ++walks;
    }
    // Ends the current walk; false when there is none.
    bool Arrive() {
        if (!walkPending) return false;
        walkPending = false;
        this->SetPosition(target);
        this->OnPathEndReached.Invoke(target);
        return true;
    }

    game::WayPoint* target = nullptr;
    bool lastToEnd = true;
    bool walkPending = false;
    int walks = 0;
    bool instantWalk = false;

protected:
    void FixedUpdate() override {
        Base::FixedUpdate();
        if (instantWalk) Arrive();
    }
};

// "_instantWalk" is authored, so that hired copies walk like the worker they copy.
class TestChef : public WalkingDouble<game::Chef> {
public:
    static void Fields(engine::FieldVisitor& v, TestChef& self) { v("_instantWalk", self.instantWalk); }
};
class TestWaiter : public WalkingDouble<game::Waiter> {
public:
    static void Fields(engine::FieldVisitor& v, TestWaiter& self) { v("_instantWalk", self.instantWalk); }
};
class TestClient : public WalkingDouble<game::AbstractClient> {
public:
    static void Fields(engine::FieldVisitor& v, TestClient& self) { v("_instantWalk", self.instantWalk); }
};

class TestSound : public engine::Component, public game::IPlayableAudioSource {
public:
    void Play() override {
        ++plays;
        playing = true;
    }
    void Stop() override {
        ++stops;
        playing = false;
    }
    void SetMute(bool muted) override { _muted = muted; }
    bool IsMuted() const override { return _muted; }
    int plays = 0;
    int stops = 0;
    bool playing = false;

private:
    bool _muted = false;
};

class TestRoundBar : public engine::Component, public game::IRoundBar {
public:
    void SetFillAmount(float fill) override { fills.push_back(fill); }
    void SetShown(bool isShown) override { shown = isShown; }
    std::vector<float> fills;
    bool shown = false;
};

class TestSlider : public engine::Component, public game::IProgressSlider {
public:
    void SetValue(float v) override { values.push_back(v); }
    std::vector<float> values;
};

class TestImage : public engine::Component, public game::ISpriteImage {
public:
    void SetSprite(const std::string& path) override { sprites.push_back(path); }
    std::vector<std::string> sprites;
};

class TestMovingOutWindow : public engine::Component, public game::IMovingOutWindow {
public:
    struct Init {
        std::string current, next;
        int maxLevel;
    };
    void Initialize(const std::string& current, const std::string& next, int maxLevel) override {
        inits.push_back({current, next, maxLevel});
    }
    void EnableExpansionButton() override { ++expansionEnabled; }
    std::vector<Init> inits;
    int expansionEnabled = 0;
};

// Records every customer sent away with its tip, then does what the controller does.
class RecordingClientsController : public game::ClientsController {
public:
    void SendAway(game::AbstractClient* client, const game::ScalableCurrency& tipRevenue) override {
        sentAway.emplace_back(client, tipRevenue);
        game::ClientsController::SendAway(client, tipRevenue);
    }
    // The tests bring customers in themselves: the placed customers, pooled when the controller
    // starts, go back into the active list in scene order, standing where they are.
    void ActivatePlacedClients() {
        for (game::AbstractClient* client : pooledClients()) activeClients().push_back(client);
        pooledClients().clear();
    }
    std::vector<std::pair<game::AbstractClient*, game::ScalableCurrency>> sentAway;
};

// A key-value store whose entries outlive it: engines made one after another with stores over
// the same entries see one saved state, as a game restarted on the same device does.
class SharedStore final : public engine::KeyValueStore {
public:
    using Entries = std::map<std::string, Value, std::less<>>;
    explicit SharedStore(std::shared_ptr<Entries> entries);

protected:
    void WriteEntry(std::string_view key, const Value& value) override { (*_entries)[std::string(key)] = value; }
    void EraseEntry(std::string_view key) override {
        if (auto it = _entries->find(key); it != _entries->end()) _entries->erase(it);
    }
    void EraseAllEntries() override { _entries->clear(); }
    void BeginBatch() override {}
    void CommitBatch() override {}
    void RollbackBatch() override {}

private:
    std::shared_ptr<Entries> _entries;
};

// ---- restaurants ------------------------------------------------------------------------

struct TestLine {
    game::EResourceType type = game::EResourceType::coffee;
    int stations = 1;
    // Stations unpacked before: they come up open and idle.
    int openedStations = 1;
    float productionTime = 2.0f;
    float price = 10.0f;
    float weight = 1.0f;
    bool opened = true;
    int maxLevel = 10;
};

struct RestaurantOptions {
    std::vector<TestLine> lines = {TestLine{}};
    int placedChefs = 1;
    int placedWaiters = 0;
    int chefsStartCount = 1;
    int waitersStartCount = 0;
    float chefsSpeed = 2.0f;
    float waitersSpeed = 3.0f;
    int clients = 3;
    int maxClientsAtStart = 3;
    float clientsSpeed = 1.0f;
    int holders = 0;
    // Walks of workers and customers end on the next fixed step by themselves.
    bool instantWalks = false;
    // Seconds each of the timed arrival states of a newly hired worker lasts.
    float arrivalStateSeconds = 0.2f;
};

// The level settings record of the options, as authored JSON.
nlohmann::json LevelSettingsJson(const RestaurantOptions& options);

class RestaurantFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Builds and loads the restaurant, then runs one frame so that every component starts.
    // A fresh store unless `keepSavedState` is set (then the saved state of the last one).
    void Open(const RestaurantOptions& options, bool keepSavedState = false);
    // Writes `settingsJson` as the level's settings file and loads a restaurant for it.
    void OpenWithSettings(const RestaurantOptions& options, const nlohmann::json& settingsJson, bool keepSavedState);
    // Ends the engine (every component's destroy hooks run).
    void Close();

    // Customer i walks to its waiting place and arrives there on the next fixed step (or on
    // ArriveAll()); the test stands in for the clients controller's arrival step.
    void SendClientToPlace(int i);
    // Ends every pending walk of workers and customers, in list order; true if any ended.
    bool ArriveAll();
    // Runs frames of 0.02 s for `seconds` of game time.
    void Run(double seconds);
    void Tick() { eng->Tick(0.02f); }

    game::TaskManager& taskManager() const;
    game::WorkersController& workers() const;
    RecordingClientsController& clients() const;
    game::FactoriesController& factories() const;
    game::FactoryHandler& line(game::EResourceType type) const;
    game::Factory& station(game::EResourceType type, int index) const;
    TestChef& chef(int i) const;
    TestWaiter& waiter(int i) const;
    TestClient& client(int i) const;
    game::WayPoint& approach(int i) const;
    TestSound& walkingSound() const;
    TestSlider& slider() const;
    TestImage& fillImage() const;
    TestMovingOutWindow& movingOutWindow() const;
    engine::KeyValueStore& store() const { return eng->store(); }
    static game::ScalableCurrency Coins();

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<SharedStore::Entries> saved = std::make_shared<SharedStore::Entries>();

private:
    engine::GameObject& Object(const std::string& name) const;
    std::filesystem::path _resourceRoot;
};

}  // namespace orders_test
