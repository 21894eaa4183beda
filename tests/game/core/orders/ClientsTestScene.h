#pragma once
// A headless restaurant floor for the customer tests: entrances, exits and waiting places on a
// star-shaped walk graph around a hall point, the clients controller with its placed customers
// (real Client components that walk the graph, fast), each place with a coin effect and a tip,
// and a camera and input handler for taps. The scene is written as scene JSON, so that the
// authored fields are read the way a level reads them.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/core/orders/Client.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/Tip.h"
#include "game/common/ScalableCurrency.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {
class WayPoint;
class ZSorter;
}  // namespace game

namespace clients_test {

struct FloorOptions {
    int placedClients = 3;
    int places = 3;
    int entrances = 1;
    int exits = 1;
    // Unset: the controller's own default.
    std::optional<float> startNewClientOffset = std::nullopt;
    bool clientTemplate = false;
    // World units per second; fast enough that one fixed step covers any edge of the graph.
    float clientsSpeed = 1000.0f;
    int maxClients = 3;
};

class ClientsFloorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the floor (again: the earlier one is unloaded and saves), applies the level's
    // settings as the task manager does when it is created, and runs one frame so that
    // everything starts.
    void Open(const FloorOptions& options = {});

    // One frame of one fixed step.
    void Step() { eng->Tick(0.02f); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    // Steps until `done` holds; false if it did not within `limit` steps.
    template <class Predicate>
    bool StepUntil(Predicate done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Lets customers come (offset steps) until `count` are waiting at their places.
    bool WaitForPending(std::size_t count, int limit = 2000);

    game::ClientsController& controller() const;
    game::Client& placed(int i) const;
    game::WayPoint& point(const std::string& name) const;
    game::Tip& tip(int place) const;
    engine::SkeletonAnimation& coinsFx(int place) const;
    game::ZSorter& sorter() const;
    // The place a customer was sent to, from its worker approach point.
    int PlaceIndexOf(const game::AbstractClient& client) const;
    std::vector<game::Client*> AllClients() const;
    static game::ScalableCurrency Coins(float amount) { return game::ScalableCurrency(amount); }

    std::unique_ptr<engine::Engine> eng;
    FloorOptions options;

private:
    nlohmann::json SceneJson() const;
};

}  // namespace clients_test
