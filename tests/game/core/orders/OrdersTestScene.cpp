/*
 * Turns a RestaurantOptions value into two JSON documents, a level settings file in a scratch
 * folder and a scene, and runs a headless engine on them. Opening a restaurant closes the previous
 * one, writes the settings, seeds or keeps the saved entries, builds the scene children first,
 * starts the engine, runs one frame and then activates the placed customers. The saved entries
 * belong to the fixture and not to the engine, so a second restaurant can start from what the
 * first one stored. The accessors at the end find objects by the names given while building, so
 * those names must stay in step with the lookups.
 */
#include "OrdersTestScene.h"

#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/upgrades/PersistentBoostersHandler.h"
#include "game/world/WayPoint.h"

namespace orders_test {

// The scene JSON below uses these names as component types and inside references, so a renamed
// double has to be renamed in those strings too.
REGISTER_COMPONENT(TestChef, game::Chef);
REGISTER_COMPONENT(TestWaiter, game::Waiter);
REGISTER_COMPONENT(TestClient, game::AbstractClient);
REGISTER_COMPONENT(TestSound, engine::Component);
REGISTER_COMPONENT(TestRoundBar, engine::Component);
REGISTER_COMPONENT(TestSlider, engine::Component);
REGISTER_COMPONENT(TestImage, engine::Component);
REGISTER_COMPONENT(TestMovingOutWindow, engine::Component);
REGISTER_COMPONENT(RecordingClientsController, game::ClientsController);

using nlohmann::json;

// Fills the base store from the shared map once, at construction. Later writes go back into the
// same map through WriteEntry. The pointer is dereferenced here, so it must not be null.
SharedStore::SharedStore(std::shared_ptr<Entries> entries) : _entries(std::move(entries)) {
    for (const auto& [key, value] : *_entries) LoadEntry(key, value);
}

namespace {

// A reference is an object id plus the type name of one component on that object, for example
// {"ref": 4, "component": "WayPoint"}. Without a component the key is left out, not written as
// null.
json Ref(int id, const char* component = nullptr) {
    json ref{{"ref", id}};
    if (component) ref["component"] = component;
    return ref;
}

json Amount(float value) { return json{{"_numeric", value}}; }

// The one spelling of a resource type for the settings, the saved station keys and the object
// names, so line() and station() find what the builder named.
std::string Name(game::EResourceType type) { return std::string(game::ToString(type)); }

// Builds the scene document object by object; ids are handed out in order, and an object's
// components may be given after its id is known (components that refer to their own object).
class SceneBuilder {
public:
    // The id is the position in the list plus one: the first object gets 1 and the third gets 3.
    // Children are given as ids, so they have to be added before their parent. An object without a
    // position gets no transform entry at all.
    int Add(const std::string& name, json children = json::array(),
            std::optional<engine::Vec3> position = std::nullopt) {
        const int id = static_cast<int>(_objects.size()) + 1;
        json object{{"id", id}, {"name", name}, {"components", json::array()}, {"children", std::move(children)}};
        if (position) object["transform"] = json{{"position", {position->x, position->y, position->z}}};
        _objects.push_back(std::move(object));
        return id;
    }
    // Takes an id that Add returned; id 1 is element 0. Components are appended in call order, and
    // the same object can be given several.
    void Component(int id, const std::string& type, json fields = json::object()) {
        _objects[static_cast<std::size_t>(id - 1)]["components"].push_back(
            json{{"type", type}, {"fields", std::move(fields)}});
    }
    // A child object carrying one State.
    int AddState(const std::string& name, json fields = json::object()) {
        const int id = Add(name);
        Component(id, "State", std::move(fields));
        return id;
    }
    int Point(const std::string& name, engine::Vec3 position) {
        const int id = Add(name, json::array(), position);
        Component(id, "WayPoint");
        return id;
    }
    // The objects go out as one flat list, with the hierarchy held only in their lists of child
    // ids.
    std::string Json() const { return json{{"scene", "Test Restaurant"}, {"objects", _objects}}.dump(); }

private:
    // Append only: removing or reordering an element would break the link between an id and its
    // index, and with it every reference already made.
    std::vector<json> _objects;
};

// A worker with its arrival presentation: 0 arrives, 1 waits for a tap, 2 walks in, 3 works.
// Its machine waits for its owner to start it.
int AddWorker(SceneBuilder& scene, const char* type, const std::string& name, int sorter, int home,
              const RestaurantOptions& options, float speed) {
    // Both timed states share this length. With the default of 0.2 s a started worker spends 0.2 s
    // in state 0, stays in state 1 until something moves it on, and spends another 0.2 s in state
    // 2 before it works.
    const float seconds = options.arrivalStateSeconds;
    json states = json::array();
    states.push_back(scene.AddState("Arrive", {{"_moveToNextState", true}, {"_stateDuration", seconds}}));
    states.push_back(scene.AddState("Wave"));
    states.push_back(scene.AddState("Walk in", {{"_moveToNextState", true}, {"_stateDuration", seconds}}));
    states.push_back(scene.AddState("Work"));
    const int id = scene.Add(name, states, engine::Vec3{0.0f, 0.0f, -0.5f});
    // These fields name a StateController and a TestRoundBar that are added only afterwards. That
    // works because a reference here is just an id and a name, and the id is known as soon as Add
    // returns.
    scene.Component(id, type,
                    {{"_stateController", Ref(id, "StateController")},
                     {"_roundBarFill", Ref(id, "TestRoundBar")},
                     {"_zSorter", Ref(sorter, "ZSorter")},
                     {"_connectedWayPoints", {Ref(home, "WayPoint")}},
                     {"_movingSpeed", speed},
                     {"_idleAnimationName", "idle"},
                     {"_interactAnimationName", "interact"},
                     {"_instantWalk", options.instantWalks}});
    scene.Component(id, "StateController", {{"_customStart", true}});
    scene.Component(id, "TestRoundBar");
    return id;
}

}  // namespace

json LevelSettingsJson(const RestaurantOptions& options) {
    json lines = json::array();
    // One record per line, in the order of the options. Only the type, top level, production time,
    // income and opened flag vary; the opening and upgrade prices are the same for each line. The
    // number of stations is not part of the settings, it comes from the scene.
    for (const TestLine& line : options.lines)
        lines.push_back(json{{"type", Name(line.type)},
                             {"openPrice", Amount(100.0f)},
                             {"startLevel", 1},
                             {"maxLevel", line.maxLevel},
                             {"productionTime", line.productionTime},
                             {"income", Amount(line.price)},
                             {"incomeFunc", {{"type", "MULF"}, {"factor", 1.1}}},
                             {"upgradePrice", Amount(50.0f)},
                             {"upgradePriceFunc", {{"type", "MULF"}, {"factor", 1.15}}},
                             {"stars", {5}},
                             {"defaultStarStep", 5},
                             {"maxStarsCount", 3},
                             {"avaliableAtStart", true},
                             {"openedAtStart", line.opened}});
    // The nested braces matter: the start values are a list holding one record, coins with amount
    // 0. With a fresh store, a positive coin balance is therefore something the restaurant earned
    // while running.
    return json{{"_level", 3},
                {"_restaurantName", "test_bistro"},
                {"_nextRestaurantName", "next_bistro"},
                {"_factoriesSettings", lines},
                {"_currenciesStartValues", {{{"type", "coins"}, {"amount", 0}}}},
                {"_visibleCurrencies", {"coins", "gems"}},
                {"_chefsStartCount", options.chefsStartCount},
                {"_waitersStartCount", options.waitersStartCount},
                {"_startChefsMovingSpeed", options.chefsSpeed},
                {"_startWaitersMovingSpeed", options.waitersSpeed},
                {"_maxClientsAtStart", options.maxClientsAtStart},
                {"_clientsStartMovingSpeed", options.clientsSpeed}};
}

// ---- fixture ----------------------------------------------------------------------------

void RestaurantFixture::SetUp() {
    // The counter lives as long as the process and the process id separates test programs running
    // side by side, so each test gets its own folder: the first ends in -1, the next in -2.
    static int counter = 0;
    _resourceRoot = std::filesystem::temp_directory_path() /
                    ("bistro-orders-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // An output file stream does not create folders, so this one must exist before a restaurant
    // writes its settings into it.
    std::filesystem::create_directories(_resourceRoot / "Levels");
    // The game's main configuration: the bubbles find the item sprites through it.
    std::filesystem::create_directories(_resourceRoot / "MainConfig");
    // Throws if the source is missing, which fails the test during set-up instead of later, when a
    // sprite is looked up.
    std::filesystem::copy_file(engine::ResourceStore::DefaultRoot() / "MainConfig" / "Config.json",
                               _resourceRoot / "MainConfig" / "Config.json");
}

// The engine goes first, so that its destroy hooks still find the store in place. The currency
// controller and the boosters keep static state that outlives the engine, and it is cleared so
// that the next test does not start with a binding to a destroyed store.
void RestaurantFixture::TearDown() {
    Close();
    game::CurrencyController::UseStore(nullptr);
    game::PersistentBoostersHandler::NullBoosters();
    // With an error code the removal reports trouble here instead of throwing, so a leftover
    // folder does not fail a test.
    std::error_code ignored;
    std::filesystem::remove_all(_resourceRoot, ignored);
}

// Resetting an empty pointer does nothing, so a test may close its restaurant itself and TearDown
// can close again. The saved entries stay.
void RestaurantFixture::Close() { eng.reset(); }

void RestaurantFixture::Open(const RestaurantOptions& options, bool keepSavedState) {
    OpenWithSettings(options, LevelSettingsJson(options), keepSavedState);
}

void RestaurantFixture::OpenWithSettings(const RestaurantOptions& options, const json& settingsJson,
                                         bool keepSavedState) {
    // The old engine must be gone before the entries are replaced or read again: whatever it
    // stores while shutting down belongs to the old run.
    Close();
    {
        // The inner block closes the stream, so the whole file is on disk before the engine reads
        // it. Opening it again replaces the settings of the previous restaurant.
        std::ofstream file(_resourceRoot / "Levels" / "Test.json");
        file << settingsJson.dump(2);
    }
    if (!keepSavedState) {
        // A new map, not a cleared one. The seeding below happens only on this path; with kept
        // state openedStations is ignored and the saved counts decide.
        saved = std::make_shared<SharedStore::Entries>();
        // Stations unpacked in an earlier run come up open and idle.
        for (const TestLine& line : options.lines)
            (*saved)[Name(line.type) + "_factories_opened"] = line.openedStations;
    }

    SceneBuilder scene;
    // The currency controller comes first: it binds the balances to the engine's store when it
    // is created, before the task manager applies the start balances.
    scene.Component(scene.Add("Currency"), "CurrencyController");
    const int level = scene.Add("Level");
    // The path is relative to the scratch folder and has no extension; it names the
    // Levels/Test.json written above.
    scene.Component(level, "LevelSettingsProvider", {{"_levelSettings", "Levels/Test"}});
    const int sorter = scene.Add("Sorter");
    scene.Component(sorter, "ZSorter");

    // Walk-graph points: the chefs' spawn point and home, one serving point and one waiting
    // place per customer; the stations' points come with the stations.
    json points = json::array();
    const int spawn = scene.Point("Spawn", {-5.0f, 0.0f, 0.0f});
    const int home = scene.Point("Kitchen", {-3.0f, 0.0f, 0.0f});
    points.push_back(spawn);
    points.push_back(home);
    std::vector<int> places;
    json waitingPlaces = json::array();
    // Customer i has its approach at (i, 2) and its place at (i, 3), so customer 1 uses (1, 2) and
    // (1, 3). SendClientToPlace and approach() rely on the same numbering in the names.
    for (int i = 0; i < options.clients; ++i) {
        const int approachId = scene.Point("Approach " + std::to_string(i), {static_cast<float>(i), 2.0f, 0.0f});
        points.push_back(approachId);
        places.push_back(scene.Point("Place " + std::to_string(i), {static_cast<float>(i), 3.0f, 0.0f}));
        waitingPlaces.push_back(
            {{"waitingPlace", Ref(places.back(), "WayPoint")}, {"workerApproach", Ref(approachId, "WayPoint")}});
        points.push_back(places.back());
    }
    // The customers' way in and out.
    const int door = scene.Point("Door", {0.0f, 6.0f, 0.0f});
    points.push_back(door);

    // Station lines with their stations as children: a line has one state per status, a
    // station its six states (closed, box, unpacking, idle, working for the production time, ready).
    json lineRefs = json::array();
    for (std::size_t l = 0; l < options.lines.size(); ++l) {
        const TestLine& lineOptions = options.lines[l];
        json lineChildren = json::array();
        for (const char* status : {"Unavaliable", "Avaliable", "Opened"})
            lineChildren.push_back(scene.AddState(status));
        json stations = json::array();
        for (int s = 0; s < lineOptions.stations; ++s) {
            const std::string name = Name(lineOptions.type) + " station " + std::to_string(s);
            const int point =
                scene.Point(name + " point", {static_cast<float>(l) * 2.0f, -2.0f - static_cast<float>(s), 0.0f});
            points.push_back(point);
            json states = json::array();
            states.push_back(scene.AddState("Closed"));
            states.push_back(scene.AddState("Box"));
            // State numbers count from 0 in the order of these pushes, so 3 is Idle. Unpacking
            // goes there after 0.5 s. Working runs into Ready after the production time, and Ready
            // leads back to 3 but has no timer, so something has to move it on. Inserting a state
            // means renumbering these values and the start state below.
            states.push_back(scene.AddState(
                "Unpacking", {{"_moveToNextState", true}, {"_stateDuration", 0.5}, {"_customNextState", 3}}));
            states.push_back(scene.AddState("Idle"));
            states.push_back(scene.AddState(
                "Working", {{"_moveToNextState", true}, {"_stateDuration", lineOptions.productionTime}}));
            states.push_back(scene.AddState("Ready", {{"_customNextState", 3}}));
            const int station = scene.Add(name, states);
            scene.Component(station, "Factory",
                            {{"_stateController", Ref(station, "StateController")},
                             {"_workingStateAudio", Ref(station, "TestSound")},
                             {"_connectedWayPoints", {Ref(point, "WayPoint")}}});
            // 1 is Box in the list above.
            scene.Component(station, "StateController", {{"_customStartState", 1}});
            scene.Component(station, "TestSound");
            stations.push_back(Ref(station, "Factory"));
            lineChildren.push_back(station);
        }
        const int line = scene.Add(Name(lineOptions.type) + " line", lineChildren);
        // The type is written as a number here but as a name in the settings. The price is 0
        // because the line's real price is in the settings, as income.
        scene.Component(line, "FactoryHandler",
                        {{"_producedResource",
                          {{"_type", static_cast<int>(lineOptions.type)},
                           {"_price", Amount(0.0f)},
                           {"weight", lineOptions.weight}}},
                         {"_factories", stations},
                         {"_stateController", Ref(line, "StateController")}});
        scene.Component(line, "StateController");
        lineRefs.push_back(Ref(line, "FactoryHandler"));
    }
    const int factoriesId = scene.Add("Factories");
    scene.Component(factoriesId, "FactoriesController", {{"_factoryHandlers", lineRefs}});

    json holders = json::array();
    for (int h = 0; h < options.holders; ++h) {
        const int point = scene.Point("Holder point " + std::to_string(h), {-1.0f, static_cast<float>(h), 0.0f});
        points.push_back(point);
        const int holder = scene.Add("Holder " + std::to_string(h));
        scene.Component(holder, "ResourceHolder", {{"_connectedWayPoints", {Ref(point, "WayPoint")}}});
        holders.push_back(Ref(holder, "ResourceHolder"));
    }
    // Has to come after the last point is made: a point added later would not be a child of this
    // object, and lookups such as "WayPoints/Place 0" depend on that parent.
    scene.Add("WayPoints", points);

    json chefs = json::array();
    json waiters = json::array();
    json workerObjects = json::array();
    // Placed workers are authored with speed 1, while the settings carry 2 for chefs and 3 for
    // waiters by default, so the two sources can be told apart.
    for (int i = 0; i < options.placedChefs; ++i) {
        const int id = AddWorker(scene, "TestChef", "Chef " + std::to_string(i), sorter, home, options, 1.0f);
        chefs.push_back(Ref(id, "TestChef"));
        workerObjects.push_back(id);
    }
    for (int i = 0; i < options.placedWaiters; ++i) {
        const int id = AddWorker(scene, "TestWaiter", "Waiter " + std::to_string(i), sorter, home, options, 1.0f);
        waiters.push_back(Ref(id, "TestWaiter"));
        workerObjects.push_back(id);
    }
    const int workersId = scene.Add("Workers", workerObjects);
    scene.Component(workersId, "WorkersController",
                    {{"_chefs", chefs},
                     {"_waiters", waiters},
                     {"_chefSpawnPoint", Ref(spawn, "WayPoint")},
                     {"_walkingSoundAudioSource", Ref(workersId, "TestSound")}});
    scene.Component(workersId, "TestSound");

    json clientRefs = json::array();
    json clientObjects = json::array();
    for (int i = 0; i < options.clients; ++i) {
        // Customers stand at the same spot as the door point until they are sent to a place.
        const int id = scene.Add("Client " + std::to_string(i), json::array(), engine::Vec3{0.0f, 6.0f, 0.0f});
        scene.Component(id, "TestClient",
                        {{"_voiceSoundAudioSource", Ref(id, "TestSound")},
                         {"_idleAnimationName", "idle"},
                         {"_instantWalk", options.instantWalks}});
        scene.Component(id, "TestSound");
        clientRefs.push_back(Ref(id, "TestClient"));
        clientObjects.push_back(id);
    }
    const int clientsId = scene.Add("Clients", clientObjects);
    // Customers come only when a test sends them (SendClientToPlace), never by the arrival count.
    scene.Component(clientsId, "RecordingClientsController",
                    {{"_clients", clientRefs},
                     {"_startNewClientOffset", 1e9},
                     {"_clientsStartPositions", {Ref(door, "WayPoint")}},
                     {"_clientsEndPositions", {Ref(door, "WayPoint")}},
                     {"_clientsWaitingPositions", waitingPlaces}});

    const int ui = scene.Add("UI");
    scene.Component(ui, "TaskManagerUIProvider",
                    {{"_movingOutWindow", Ref(ui, "TestMovingOutWindow")},
                     {"_progressBar", Ref(ui, "TestSlider")},
                     {"_progressBarImage", Ref(ui, "TestImage")},
                     {"_progressBarSprites", {"UI/progress_fill", "UI/progress_fill_max"}}});
    scene.Component(ui, "TestSlider");
    scene.Component(ui, "TestImage");
    scene.Component(ui, "TestMovingOutWindow");

    // Last: everything it applies the settings to exists by then.
    const int manager = scene.Add("Task manager");
    scene.Component(manager, "TaskManager",
                    {{"_levelSettingsProvider", Ref(level, "LevelSettingsProvider")},
                     {"_factoriesController", Ref(factoriesId, "FactoriesController")},
                     {"_workersController", Ref(workersId, "WorkersController")},
                     {"_clientsController", Ref(clientsId, "RecordingClientsController")},
                     {"_resourceHolders", holders}});

    engine::EngineServices services;
    // The store reads the entries while it is being constructed, so a test that plants saved
    // values has to do so before opening the restaurant.
    services.store = std::make_unique<SharedStore>(saved);
    services.resources = std::make_unique<engine::ResourceStore>(_resourceRoot);
    eng = std::make_unique<engine::Engine>(std::move(services));
    eng->LoadSceneFromJson("Test Restaurant", scene.Json(), "test restaurant");
    // The first frame lets the clients controller start and pool the placed customers. Activating
    // them before it would find the pool empty.
    Tick();
    clients().ActivatePlacedClients();
}

// Valid for i from 0 to one less than the number of customers; another index throws from Object().
// Each call adds both subscriptions, so call it once for a visit.
void RestaurantFixture::SendClientToPlace(int i) {
    TestClient& c = client(i);
    c.workerApproach = &approach(i);
    // What the clients controller's arrival step subscribes when it brings a customer in.
    c.OnClientReachedPathEnd += engine::Delegate<game::AbstractClient*>(
        &clients(), &game::ClientsController::ProceedClientOccupiedWaitingPlace);
    c.OnPartOfOrderDelivered += engine::Delegate<game::Resource*, game::AbstractClient*>(
        &clients(), &game::ClientsController::CheckOrderByClient);
    // The walking double only records the target here. The arrival event fires later, on a fixed
    // step or from ArriveAll(), when the approach and both handlers are already set.
    c.GoTo(Object("WayPoints/Place " + std::to_string(i)).GetComponent<game::WayPoint>(), true);
}

bool RestaurantFixture::ArriveAll() {
    bool any = false;
    // Arrive() stands on the left of the or, so it runs even when an earlier walk has ended; the
    // other way round, the first success would skip the rest. An arrival may start a new walk: if
    // that character's turn is still to come it ends in this same pass, otherwise it waits for the
    // next call.
    for (TestChef* c : eng->FindObjectsOfType<TestChef>(true)) any = c->Arrive() || any;
    for (TestWaiter* w : eng->FindObjectsOfType<TestWaiter>(true)) any = w->Arrive() || any;
    for (TestClient* c : eng->FindObjectsOfType<TestClient>(true)) any = c->Arrive() || any;
    return any;
}

void RestaurantFixture::Run(double seconds) { eng->RunFor(seconds, 0.02f); }

engine::GameObject& RestaurantFixture::Object(const std::string& name) const {
    engine::GameObject* object = eng->activeScene().Find(name);
    // A wrong name or index fails with the name in the message, not with a null dereference in the
    // accessors. An engine must be open, and the returned reference does not outlive it.
    if (!object) throw std::logic_error("test restaurant has no object " + name);
    return *object;
}

game::TaskManager& RestaurantFixture::taskManager() const {
    return *Object("Task manager").GetComponent<game::TaskManager>();
}
game::WorkersController& RestaurantFixture::workers() const {
    return *Object("Workers").GetComponent<game::WorkersController>();
}
RecordingClientsController& RestaurantFixture::clients() const {
    return *Object("Clients").GetComponent<RecordingClientsController>();
}
game::FactoriesController& RestaurantFixture::factories() const {
    return *Object("Factories").GetComponent<game::FactoriesController>();
}
// The lookup is by type alone, so the options should hold each resource type once. Two lines of
// one type would share this name and also the saved key for opened stations.
game::FactoryHandler& RestaurantFixture::line(game::EResourceType type) const {
    return *Object(Name(type) + " line").GetComponent<game::FactoryHandler>();
}
game::Factory& RestaurantFixture::station(game::EResourceType type, int index) const {
    return *line(type).factories().at(static_cast<std::size_t>(index));
}
TestChef& RestaurantFixture::chef(int i) const {
    // The index counts in the controller's own list, not in the scene names that client() uses. An
    // index out of range, or a chef that is not a test double, throws.
    return dynamic_cast<TestChef&>(*workers().chefs().at(static_cast<std::size_t>(i)));
}
TestWaiter& RestaurantFixture::waiter(int i) const {
    return dynamic_cast<TestWaiter&>(*workers().waiters().at(static_cast<std::size_t>(i)));
}
TestClient& RestaurantFixture::client(int i) const {
    return *Object("Clients/Client " + std::to_string(i)).GetComponent<TestClient>();
}
game::WayPoint& RestaurantFixture::approach(int i) const {
    return *Object("WayPoints/Approach " + std::to_string(i)).GetComponent<game::WayPoint>();
}
TestSound& RestaurantFixture::walkingSound() const { return *Object("Workers").GetComponent<TestSound>(); }
TestSlider& RestaurantFixture::slider() const { return *Object("UI").GetComponent<TestSlider>(); }
TestImage& RestaurantFixture::fillImage() const { return *Object("UI").GetComponent<TestImage>(); }
TestMovingOutWindow& RestaurantFixture::movingOutWindow() const {
    return *Object("UI").GetComponent<TestMovingOutWindow>();
}

// Reads the static currency controller, which works on the store of the running engine, so ask for
// the balance before Close().
game::ScalableCurrency RestaurantFixture::Coins() {
    return game::CurrencyController::GetCurrentBalance(game::ECurrencyType::coins);
}

}  // namespace orders_test
