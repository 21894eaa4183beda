/*
 * Writes a restaurant floor as scene JSON, loads it into an engine and gives tests typed access to
 * the parts. Open sets the order: it stores the options, loads what SceneJson makes of them,
 * connects and bakes the walk graph, lets the sorter collect its sortables, applies the level
 * settings and runs one step. The accessors look objects up by name on each call and dereference
 * the result directly, so they need an earlier Open and an index within the options. Names written
 * in SceneJson must therefore stay in step with the names searched for here.
 */
#include "ClientsTestScene.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSorter.h"

namespace clients_test {

using nlohmann::json;

namespace {

json Ref(int id, const char* component) { return json{{"ref", id}, {"component", component}}; }

// Ids are one-based positions in the object list: the first Add returns 1 and its object sits at
// index 0, which is why Child and Component subtract 1. Objects are only appended, so an id stays
// valid for the builder's lifetime.
class SceneBuilder {
public:
    int Add(const std::string& name, engine::Vec3 position = {}, bool active = true) {
        const int id = static_cast<int>(_objects.size()) + 1;
        _objects.push_back(json{{"id", id},
                                {"name", name},
                                {"active", active},
                                {"children", json::array()},
                                {"components", json::array()},
                                {"transform", {{"position", {position.x, position.y, position.z}}}}});
        return id;
    }
    // Nesting is recorded only as an id in the parent's list; the child's own entry stays in the
    // flat object list.
    void Child(int parent, int child) { _objects[static_cast<std::size_t>(parent - 1)]["children"].push_back(child); }
    void Component(int id, const std::string& type, json fields = json::object()) {
        _objects[static_cast<std::size_t>(id - 1)]["components"].push_back(
            json{{"type", type}, {"fields", std::move(fields)}});
    }
    json Document() const { return json{{"scene", "Clients Floor"}, {"objects", _objects}}; }

private:
    std::vector<json> _objects;
};

}  // namespace

void ClientsFloorFixture::SetUp() {}

// Also fine for a test that never called Open, as resetting an empty pointer does nothing.
void ClientsFloorFixture::TearDown() { eng.reset(); }

json ClientsFloorFixture::SceneJson() const {
    SceneBuilder scene;
    const int graph = scene.Add("Graph");
    scene.Component(graph, "GraphBuilder");
    const int sorterId = scene.Add("Sorter");
    scene.Component(sorterId, "ZSorter");
    const int camera = scene.Add("Main Camera", {0.0f, 0.0f, -10.0f});
    scene.Component(camera, "Camera");
    const int input = scene.Add("Input");
    scene.Component(input, "InputHandler");

    // The hall comes first: baking names the container's first point "Start".
    const int points = scene.Add("WayPoints");
    // Points become children of the container in the order they are added, and Open relies on that
    // order to find the hall.
    auto addPoint = [&](const std::string& name, engine::Vec3 at) {
        const int id = scene.Add(name, at);
        scene.Component(id, "WayPoint");
        scene.Child(points, id);
        return id;
    };
    addPoint("Start", {0.0f, 0.0f, 0.0f});
    // Entrances stack upwards at x = -4 and exits at x = 4, one unit apart: two entrances stand at
    // y = 0 and y = 1.
    json entrances = json::array();
    for (int i = 0; i < options.entrances; ++i)
        entrances.push_back(
            Ref(addPoint("Entrance " + std::to_string(i), {-4.0f, static_cast<float>(i), 0.0f}), "WayPoint"));
    json exits = json::array();
    for (int i = 0; i < options.exits; ++i)
        exits.push_back(Ref(addPoint("Exit " + std::to_string(i), {4.0f, static_cast<float>(i), 0.0f}), "WayPoint"));

    json places = json::array();
    for (int i = 0; i < options.places; ++i) {
        const std::string n = std::to_string(i);
        // Places are two units apart, so three of them stand at x = -2, 0 and 2, each with its
        // approach point one unit below.
        const auto x = static_cast<float>(i) * 2.0f - 2.0f;
        const int place = addPoint("Place " + n, {x, 3.0f, 0.0f});
        const int approach = addPoint("Approach " + n, {x, 2.0f, 0.0f});
        // The coin effect and the tip start inactive and get no parent, so tip() and coinsFx()
        // search for them by bare name, without a container path.
        const int fx = scene.Add("Coins " + n, {x, 3.5f, 0.0f}, /*active=*/false);
        scene.Component(fx, "SkeletonAnimation", {{"skeleton", "Effects/coins"}});
        const int tipId = scene.Add("Tip " + n, {x, 3.2f, -1.0f}, /*active=*/false);
        scene.Component(tipId, "BoxCollider2D", {{"size", {0.5, 0.5}}});
        scene.Component(tipId, "Tip");
        places.push_back({{"waitingPlace", Ref(place, "WayPoint")},
                          {"workerApproach", Ref(approach, "WayPoint")},
                          {"coinsFx", Ref(fx, "SkeletonAnimation")},
                          {"tip", Ref(tipId, "Tip")}});
    }

    const int clientsId = scene.Add("Clients");
    auto addClient = [&](const std::string& name, bool active) {
        const int id = scene.Add(name, {0.0f, 8.0f, 0.0f}, active);
        scene.Component(id, "SkeletonAnimation", {{"skeleton", "Characters/customer"}});
        scene.Component(id, "Client",
                        {{"_graphBuilder", Ref(graph, "GraphBuilder")},
                         {"_zSorter", Ref(sorterId, "ZSorter")},
                         {"_skeleton", Ref(id, "SkeletonAnimation")},
                         {"_movingSpeed", 1.0},
                         {"_idleAnimationName", "idle"},
                         {"_upAngleAnimationName", "walk_up"},
                         {"_downAngleAnimationName", "walk_down"}});
        return id;
    };
    json placed = json::array();
    // Placed customers go both under "Clients", where placed() looks for them by path, and into
    // the controller's _clients list.
    for (int i = 0; i < options.placedClients; ++i) {
        const int id = addClient("Client " + std::to_string(i), true);
        scene.Child(clientsId, id);
        placed.push_back(Ref(id, "Client"));
    }
    json fields{{"_clientsStartPositions", entrances},
                {"_clientsEndPositions", exits},
                {"_clientsWaitingPositions", places},
                {"_clients", placed}};
    if (options.startNewClientOffset) fields["_startNewClientOffset"] = *options.startNewClientOffset;
    if (options.clientTemplate) {
        // The template is inactive and is neither a child of "Clients" nor in _clients; the
        // controller reaches it only through this reference.
        const int templateId = addClient("Client template", false);
        fields["_clientTemplate"] = Ref(templateId, "Client");
    }
    scene.Component(clientsId, "ClientsController", fields);
    return scene.Document();
}

void ClientsFloorFixture::Open(const FloorOptions& floor) {
    // Stored before loading because SceneJson reads the member, as PlaceIndexOf does later.
    options = floor;
    // A second Open in the same test keeps the engine and loads the new floor into it.
    if (!eng) eng = std::make_unique<engine::Engine>();
    eng->LoadSceneFromJson("Clients Floor", SceneJson().dump(), "clients floor");

    // The walk graph: every point joins the hall.
    auto& builder = *eng->activeScene().Find("Graph")->GetComponent<game::GraphBuilder>();
    engine::GameObject& container = *eng->activeScene().Find("WayPoints");
    game::WayPoint& hall = *container.child(0).GetComponent<game::WayPoint>();
    // Starts at 1 to skip the hall itself. The default options give nine points (hall, entrance,
    // exit, three places, three approaches) and so eight connections, with any two outer points
    // joined through the hall.
    for (std::size_t i = 1; i < container.childCount(); ++i)
        builder.ConnectPoints(hall, *container.child(i).GetComponent<game::WayPoint>());
    // Baking comes after the last connection, so that the whole star is in place when the graph is
    // baked.
    builder.BakeGraph();
    sorter().FindSortables();

    controller().ApplyLevelSettings(options.maxClients, options.clientsSpeed);
    Step();
}

// At least `count` is enough, and a count of 0 succeeds without a step. The limit is in steps of
// 0.02 s, so 2000 steps cover 40 seconds of game time.
bool ClientsFloorFixture::WaitForPending(std::size_t count, int limit) {
    return StepUntil([&] { return controller().CheckCurrentClientsAmount().size() >= count; }, limit);
}

game::ClientsController& ClientsFloorFixture::controller() const {
    return *eng->activeScene().Find("Clients")->GetComponent<game::ClientsController>();
}

game::Client& ClientsFloorFixture::placed(int i) const {
    return *eng->activeScene().Find("Clients/Client " + std::to_string(i))->GetComponent<game::Client>();
}

game::WayPoint& ClientsFloorFixture::point(const std::string& name) const {
    return *eng->activeScene().Find("WayPoints/" + name)->GetComponent<game::WayPoint>();
}

game::Tip& ClientsFloorFixture::tip(int place) const {
    return *eng->activeScene().Find("Tip " + std::to_string(place))->GetComponent<game::Tip>();
}

engine::SkeletonAnimation& ClientsFloorFixture::coinsFx(int place) const {
    return *eng->activeScene().Find("Coins " + std::to_string(place))->GetComponent<engine::SkeletonAnimation>();
}

game::ZSorter& ClientsFloorFixture::sorter() const {
    return *eng->activeScene().Find("Sorter")->GetComponent<game::ZSorter>();
}

// Compares addresses, not positions: a customer whose workerApproach is the point "Approach 2"
// gives 2. One with no approach point, or with a point outside this floor's places, gives -1.
int ClientsFloorFixture::PlaceIndexOf(const game::AbstractClient& client) const {
    for (int i = 0; i < options.places; ++i)
        if (client.workerApproach == &point("Approach " + std::to_string(i))) return i;
    return -1;
}

std::vector<game::Client*> ClientsFloorFixture::AllClients() const {
    return eng->FindObjectsOfType<game::Client>(true);
}

}  // namespace clients_test
