/*
 * Writes station scenes as JSON and runs them in an engine whose currency state is bound to that
 * engine's own store. The builder hands out ids from one counter and collects objects in one
 * array; components refer to each other by object id and component type, so a line must be added
 * before the controller that lists it. A test then starts an engine, fills its store if needed,
 * loads the finished JSON and ticks. Starting another engine destroys the previous one together
 * with its scene.
 */
#include "StationsTestScene.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/AudioController.h"

namespace stations_test {

// Registration is what lets the scene JSON create these test components by their type name, just
// like the game's own.
REGISTER_COMPONENT(StationsTestAudioSource, engine::Component);
REGISTER_COMPONENT(StationsTestUIProvider, engine::Component);

using nlohmann::json;

namespace {
// An object can carry several components, so a reference needs the component type besides the id.
json Ref(int id, const char* component) { return json{{"ref", id}, {"component", component}}; }

// The components go through json::array explicitly, because nlohmann::json turns a braced list of
// string-first pairs into an object. The default for fields is an empty object rather than null.
json StateObject(int id, const std::string& name, json fields = json::object()) {
    return json{{"id", id}, {"name", name}, {"components", json::array({json{{"type", "State"}, {"fields", fields}}})}};
}
}  // namespace

int SceneBuilder::AddStation(const StationOptions& options) {
    // The station takes its id before its states do. In an empty builder, a line with two full
    // stations is 1, its status objects are 2 to 4, the stations are 5 and 12, and their states
    // are 6 to 11 and 13 to 18.
    const int id = Next();
    // Box, unpacking (moves on to idle by itself), idle, working (moves on to ready after the
    // production time), ready (its successor is the idle look).
    const std::vector<std::pair<std::string, json>> states = {
        {"Closed", json::object()},
        {"Box", json::object()},
        {"Unpacking",
         json{{"_moveToNextState", true}, {"_stateDuration", options.unpackSeconds}, {"_customNextState", 3}}},
        {"Idle", json::object()},
        {"Working", json{{"_moveToNextState", true}, {"_stateDuration", options.productionTime}}},
        {"Ready", json{{"_customNextState", 3}}},
    };
    // The order of the children gives each state its number, counted from 0. The start state 1 is
    // therefore Box and the custom next state 3 is Idle; inserting or reordering states means
    // changing those numbers too.
    json children = json::array();
    std::vector<json> stateObjects;
    // Asking for fewer states keeps the first ones: 2 leaves Closed and Box. More than six is cut
    // to six, and zero or less gives a station without states.
    for (int i = 0; i < options.states && i < static_cast<int>(states.size()); ++i) {
        const int stateId = Next();
        children.push_back(stateId);
        // Held back so that the station itself goes into the document before its states.
        stateObjects.push_back(StateObject(stateId, states[static_cast<std::size_t>(i)].first,
                                           states[static_cast<std::size_t>(i)].second));
    }
    // The state controller and the working sound sit on the station's own object, which is why
    // both references use the station's id.
    _objects.push_back(json{
        {"id", id},
        {"name", "Station " + std::to_string(id)},
        {"children", children},
        {"components", json::array({json{{"type", "Factory"},
                                         {"fields", json{{"_stateController", Ref(id, "StateController")},
                                                         {"_workingStateAudio", Ref(id, "StationsTestAudioSource")}}}},
                                    json{{"type", "StateController"}, {"fields", json{{"_customStartState", 1}}}},
                                    json{{"type", "StationsTestAudioSource"}}})}});
    for (json& s : stateObjects) _objects.push_back(std::move(s));
    return id;
}

int SceneBuilder::AddLine(const LineOptions& options) {
    const int id = Next();
    json children = json::array();
    std::vector<json> stateObjects;
    // One child per status, in status order, so a status number picks its child: 2 is the opened
    // look. They come before the stations, which keeps them at positions 0 to 2 however many
    // stations follow.
    for (const char* name : {"Unavaliable", "Avaliable", "Opened"}) {
        const int stateId = Next();
        children.push_back(stateId);
        stateObjects.push_back(StateObject(stateId, name));
    }
    json stations = json::array();
    for (int i = 0; i < options.stations; ++i) {
        // Puts the station and its states into the document straight away, so they stand before
        // the line that owns them. The line finds them by id, not by position.
        const int station = AddStation(options.station);
        children.push_back(station);
        stations.push_back(Ref(station, "Factory"));
    }
    // The price is authored as 0; the line gets its selling price from the settings applied later.
    json fields{{"_producedResource",
                 json{{"_type", static_cast<int>(options.type)}, {"_price", json{{"_numeric", 0}}}, {"weight", 1.0}}},
                {"_factories", stations},
                {"_stateController", Ref(id, "StateController")}};
    json components =
        json::array({json{{"type", "FactoryHandler"}, {"fields", fields}}, json{{"type", "StateController"}}});
    if (options.uiProvider) {
        // Relies on the FactoryHandler being the first component. Anything placed before it would
        // receive this field instead.
        components[0]["fields"]["_uiProvider"] = Ref(id, "StationsTestUIProvider");
        components.push_back(json{{"type", "StationsTestUIProvider"}});
    }
    _objects.push_back(json{{"id", id},
                            {"name", std::string(game::ToString(options.type)) + " line"},
                            {"children", children},
                            {"components", components}});
    for (json& s : stateObjects) _objects.push_back(std::move(s));
    return id;
}

int SceneBuilder::AddController(const std::vector<int>& lines, float gemsPerStar) {
    // The controller is placed first but usually has the highest id, so ids do not tell the order
    // of objects in the document.
    const int id = Next();
    json refs = json::array();
    for (int line : lines) refs.push_back(Ref(line, "FactoryHandler"));
    const json fields{{"_factoryHandlers", refs},
                      {"_gemsCountForFactoryHandlersUpgrade", json{{"_numeric", gemsPerStar}}}};
    const json controller{{"id", id},
                          {"name", "Factories"},
                          {"components", json::array({json{{"type", "FactoriesController"}, {"fields", fields}}})}};
    // First in the scene, so that it starts before the lines and hears their first reports.
    _objects.insert(_objects.begin(), controller);
    return id;
}

int SceneBuilder::AddHolder() {
    const int id = Next();
    _objects.push_back(
        json{{"id", id}, {"name", "Holder"}, {"components", json::array({json{{"type", "ResourceHolder"}}})}});
    return id;
}

std::string SceneBuilder::Json() const { return json{{"scene", "Stations"}, {"objects", _objects}}.dump(); }

game::FactorySettings LineSettings(game::EResourceType type, std::vector<int> stars, int maxLevel) {
    game::FactorySettings s;
    s.type = type;
    s.openPrice = game::ScalableCurrency(100.0f);
    s.startLevel = 1;
    s.maxLevel = maxLevel;
    s.productionTime = 2.0f;
    s.income = game::ScalableCurrency(10.0f);
    s.incomeFunc = {game::EFunctionType::MULF, 1.1f};
    s.upgradePrice = game::ScalableCurrency(50.0f);
    s.upgradePriceFunc = {game::EFunctionType::MULF, 1.15f};
    // After the listed stars, steps follow every 25 levels: with the default values that means 75
    // and 100 after 50, the last one at the maximum level.
    s.stars = std::move(stars);
    s.defaultStarStep = 25;
    s.maxStarsCount = 3;
    return s;
}

void CopyLineKeys(const engine::KeyValueStore& from, engine::KeyValueStore& to, const std::string& item) {
    using Line = game::FactoryHandler;
    // Builds names such as "coffee_stars.x". A pair is saved as two ints, one key ending in ".x"
    // and one in ".y".
    const auto key = [&](std::string_view postfix, const char* pair = "") {
        return item + "_" + std::string(postfix) + pair;
    };
    const std::vector<std::string> ints = {
        key(Line::_levelPrefNamePostfix),           key(Line::_starsPrefNamePostfix, ".x"),
        key(Line::_starsPrefNamePostfix, ".y"),     key(Line::_starStepsPrefNamePostfix, ".x"),
        key(Line::_starStepsPrefNamePostfix, ".y"), key(Line::_statusPrefNamePostfix),
        key(Line::_openedFactoriesPrefNamePostfix)};
    const std::vector<std::string> floats = {key(Line::_productionTimeMultiplierPrefNamePostfix),
                                             key(Line::_resourcePriceMultiplierPrefNamePostfix)};
    const std::vector<std::string> texts = {key(Line::_lastClearIncomePrefNamePostfix),
                                            key(Line::_upgradePricePrefNamePostfix)};
    // A missing key fails the test but does not stop the loop, so one run reports all missing
    // keys. The odd fallback -12345 then lands in the target store, where it is easy to recognise.
    for (const std::string& k : ints) {
        EXPECT_TRUE(from.HasKey(k)) << k;
        to.SetInt(k, from.GetInt(k, -12345));
    }
    for (const std::string& k : floats) {
        EXPECT_TRUE(from.HasKey(k)) << k;
        to.SetFloat(k, from.GetFloat(k, -12345.0f));
    }
    for (const std::string& k : texts) {
        EXPECT_TRUE(from.HasKey(k)) << k;
        to.SetString(k, from.GetString(k));
    }
}

void StationsFixture::SetUp() {
    // Has to exist before the engine starts, since starting it connects this delegate to the click
    // event.
    _clickCounter = engine::Delegate<>::FromCallable([this] { ++clickSounds; });
    StartEngine();
}

void StationsFixture::TearDown() {
    // Disconnected while the engine is still alive, because the event's listeners belong to that
    // engine.
    game::AudioController::OnNeedToPlayClickSound -= _clickCounter;
    eng.reset();
    // The store was destroyed with the engine, so the currency code must not keep pointing to it.
    game::CurrencyController::UseStore(nullptr);
}

// Without a given store the engine gets a new, empty one in memory. The click count is not reset,
// so it adds up over all engines of one test.
void StationsFixture::StartEngine(std::unique_ptr<engine::KeyValueStore> store) {
    eng.reset();
    engine::EngineServices services;
    services.store = store ? std::move(store) : std::make_unique<engine::MemoryKeyValueStore>();
    eng = std::make_unique<engine::Engine>(std::move(services));
    // The sound requests are each engine's own: the counter listens to this one's.
    game::AudioController::OnNeedToPlayClickSound += _clickCounter;
    // The store must be set before the level settings are applied, because balances already saved
    // in it win over the start values. A store handed in with coins therefore keeps them.
    game::CurrencyController::UseStore(&eng->store());
    // No coin balance is saved in a fresh store, so these become the balances.
    game::CurrencyController::ApplyLevelSettings(
        {game::ECurrencyType::coins, game::ECurrencyType::gems},
        {{game::ECurrencyType::coins, 0.0f}, {game::ECurrencyType::gems, 0.0f}});
}

void StationsFixture::LoadScene(const std::string& json) {
    eng->LoadSceneFromJson("Stations", json, "stations test scene");
}

void StationsFixture::SetBalance(game::ECurrencyType type, const game::ScalableCurrency& amount) {
    // Withdrawing exactly the current balance is allowed and leaves zero, so the put that follows
    // sets the balance instead of adding to an old one. For a zero amount the withdrawal alone is
    // enough.
    game::CurrencyController::WithdrawCurrency(type, Balance(type));
    if (amount > game::ScalableCurrency::zero) game::CurrencyController::PutCurrency(type, amount);
}

game::ScalableCurrency StationsFixture::Balance(game::ECurrencyType type) {
    return game::CurrencyController::GetCurrentBalance(type);
}

// Fixed frames of 0.02 s make runs repeatable; 2 seconds are about 100 frames.
void StationsFixture::Run(double seconds) { eng->RunFor(seconds, 0.02f); }

}  // namespace stations_test
