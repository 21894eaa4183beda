#pragma once
// Headless station scenes for the station tests: stations with the six authored states the
// code relies on, lines with one state per status, and the factories controller, written as
// scene JSON so that the authored fields are read the way a restaurant scene reads them.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/store/KeyValueStore.h"
#include "game/config/FactorySettings.h"
#include "game/common/EResourceType.h"
#include "game/core/stations/IFactoryHandlerUIProvider.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"
#include "game/common/IAudioSource.h"

namespace stations_test {

// The working sound of a station, as a component the station refers to.
class StationsTestAudioSource : public engine::Component, public game::IAudioSource {
public:
    void SetMute(bool muted) override { _muted = muted; }
    bool IsMuted() const override { return _muted; }

private:
    bool _muted = false;
};

// A line's bubbles: records what the line told it.
class StationsTestUIProvider : public engine::Component, public game::IFactoryHandlerUIProvider {
public:
    void Initialize(game::EResourceType resourceType) override { initialized.push_back(resourceType); }
    std::vector<game::EResourceType> initialized;
};

struct StationOptions {
    explicit StationOptions(float productionTime = 2.0f, int states = 6)
        : productionTime(productionTime), states(states) {}
    float productionTime;
    // Six for a real station; fewer for the "too few states" cases.
    int states;
    float unpackSeconds = 0.5f;
};

struct LineOptions {
    explicit LineOptions(game::EResourceType type = game::EResourceType::coffee, int stations = 2)
        : type(type), stations(stations) {}
    LineOptions& WithUIProvider() {
        uiProvider = true;
        return *this;
    }
    game::EResourceType type;
    int stations;
    StationOptions station;
    bool uiProvider = false;
};

// Builds a scene document object by object; ids are handed out in order.
class SceneBuilder {
public:
    // A station as a root object, or as a child to be attached by AddLine.
    int AddStation(const StationOptions& options = StationOptions());
    // A line with its stations as children.
    int AddLine(const LineOptions& options);
    // Placed first in the scene, so that it starts before the lines.
    int AddController(const std::vector<int>& lines, float gemsPerStar = 2.0f);
    int AddHolder();
    std::string Json() const;

private:
    int Next() { return ++_lastId; }
    int _lastId = 0;
    nlohmann::json _objects = nlohmann::json::array();
};

// A line's settings with the worked example's stars; everything else plain.
game::FactorySettings LineSettings(game::EResourceType type, std::vector<int> stars = {10, 25, 50}, int maxLevel = 100);

// Copies the saved keys a line writes (by their saved types) from one store to another, and
// fails the test for a key that is missing.
void CopyLineKeys(const engine::KeyValueStore& from, engine::KeyValueStore& to, const std::string& item);

// One engine, its currency statics bound to the engine's store, and a click-sound counter.
class StationsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the engine (destroying the old one first), optionally with a given store.
    void StartEngine(std::unique_ptr<engine::KeyValueStore> store = nullptr);
    void LoadScene(const std::string& json);
    // Makes the balance exactly `amount`, through the controller's own operations.
    void SetBalance(game::ECurrencyType type, const game::ScalableCurrency& amount);
    static game::ScalableCurrency Balance(game::ECurrencyType type);
    // Runs frames of 0.02 s for `seconds` of game time.
    void Run(double seconds);
    engine::KeyValueStore& store() { return eng->store(); }

    std::unique_ptr<engine::Engine> eng;
    int clickSounds = 0;

private:
    engine::Delegate<> _clickCounter;
};

}  // namespace stations_test
