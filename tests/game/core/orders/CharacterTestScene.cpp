/*
 * Builds character test scenes as JSON text and loads them into an engine for the tests to step.
 * The builder calls append objects to one list and note points, edges and sorter members on the
 * side; Json() then adds the graph, the points container and the sorter, which need the complete
 * set. A point has to be added before a character or station that stands on it, because such a
 * reference becomes an id at once, while edges stay names until Json() runs. Load() parses the
 * text, caches the way points, bakes the graph and hands out skeleton data.
 */
#include "CharacterTestScene.h"

#include <stdexcept>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"

namespace characters_test {

// Registered so that the JSON written by Character() can name these types in its "type" fields.
REGISTER_COMPONENT(CharactersTestRoundBar, engine::Component);
REGISTER_COMPONENT(CharactersTestLabel, engine::Component);
REGISTER_COMPONENT(CharactersTestVoice, engine::Component);

using nlohmann::json;

namespace {
// Ids of the three objects that Json() adds itself. Next() increments from 10 before returning, so
// builder objects start at 11 and cannot collide with these.
constexpr int kGraph = 1;
constexpr int kPoints = 2;
constexpr int kSorter = 3;

// Points at an object by id, or at one component on it when a type name is given: Ref(11,
// "WayPoint") gives ref 11 and component WayPoint.
json Ref(int id, const char* component = nullptr) {
    json ref{{"ref", id}};
    if (component) ref["component"] = component;
    return ref;
}

// A state is an object of its own; the owner of the state machine lists its id among its children.
json StateObject(int id, const std::string& name, json fields = json::object()) {
    return json{{"id", id}, {"name", name}, {"components", json::array({json{{"type", "State"}, {"fields", fields}}})}};
}

// These are the clips a test skeleton has. The "work" prefix that Character() sets as the interact
// animation has entries here only with a direction suffix.
const char* kAnimations[] = {"idle",          "idle_coffee", "walk_up", "walk_down", "walk_down_coffee",
                             "work_right",    "work_left",   "work_up", "work_down", "work_left_coffee",
                             "work_up_coffee"};
}  // namespace

std::shared_ptr<const engine::SkeletonData> TestSkeleton(const std::vector<std::string>& skins) {
    // The default skin goes first, so the standard arguments give the order default, blue, green,
    // red.
    json skinList = json::array({json{{"name", "default"}}});
    for (const std::string& name : skins) skinList.push_back(json{{"name", name}});
    json animations = json::object();
    for (const char* name : kAnimations) animations[name] = json{{"duration", 1.0}};
    const json doc{{"skeleton", "test"},
                   {"bones", json::array({json{{"name", "root"}}})},
                   {"skins", skinList},
                   {"animations", animations}};
    return std::make_shared<const engine::SkeletonData>(engine::SkeletonData::FromJson(doc, "test skeleton"));
}

// Names must be unique: a repeated name would take over the id in _points while standing twice in
// _pointOrder.
CharacterScene& CharacterScene::Point(const std::string& name, float x, float y) {
    const int id = Next();
    _points[name] = id;
    // The map sorts by name, so this list keeps the order of the calls for the graph entries and
    // the container's children.
    _pointOrder.push_back(name);
    _objects.push_back(json{{"id", id},
                            {"name", name},
                            {"transform", json{{"position", json::array({x, y, 0.0f})}}},
                            {"components", json::array({json{{"type", "WayPoint"}}})}});
    return *this;
}

// Stored once per pair and by name, so an edge may be added before its points; Json() writes it in
// both directions.
CharacterScene& CharacterScene::Edge(const std::string& a, const std::string& b) {
    _edges.emplace_back(a, b);
    return *this;
}

// Throws std::out_of_range for a point that was not added, so a misspelt name stops the test while
// the scene is being built.
json CharacterScene::PointRef(const std::string& name) const { return Ref(_points.at(name), "WayPoint"); }

CharacterScene& CharacterScene::Sortable(const std::string& name, float x, float y, float z, int layer, float yOffset,
                                         bool active) {
    const int id = Next();
    // Shares the list with characters marked Sorted(), so the sorter's entries follow the order of
    // the builder calls.
    _sorted.push_back(id);
    _objects.push_back(
        json{{"id", id},
             {"name", name},
             {"active", active},
             {"transform", json{{"position", json::array({x, y, z})}}},
             {"components",
              json::array({json{{"type", "BaseObject"}, {"fields", json{{"_layer", layer}, {"yOffset", yOffset}}}}})}});
    return *this;
}

// Ids are handed out before the objects are written, because the character's fields and child list
// refer to them. For a worker with id 11 the presentation is 12, its states 13 to 16, the bar 17
// and the price label 18.
CharacterScene& CharacterScene::Character(const CharacterSetup& setup) {
    const int id = Next();
    const bool worker = setup.type == "Chef" || setup.type == "Waiter";
    const bool client = setup.type == "AbstractClient";
    json fields{{"_graphBuilder", Ref(kGraph, "GraphBuilder")},
                {"_movingSpeed", setup.speed},
                {"_skeleton", Ref(id, "SkeletonAnimation")},
                {"_idleAnimationName", "idle"},
                {"_interactAnimationName", "work"},
                {"_upAngleAnimationName", "walk_up"},
                {"_downAngleAnimationName", "walk_down"},
                {"_layer", setup.layer},
                {"yOffset", setup.yOffset}};
    // Without a start point the field is left out, since PointRef would throw on a name that was
    // never added.
    if (!setup.startPoint.empty()) fields["_connectedWayPoints"] = json::array({PointRef(setup.startPoint)});
    if (setup.inSorter) {
        fields["_zSorter"] = Ref(kSorter, "ZSorter");
        _sorted.push_back(id);
    }
    json components = json::array();
    json children = json::array();
    // Child objects are held back here and appended after the character, whose JSON already refers
    // to them by id.
    std::vector<json> extra;
    if (worker) {
        const int presentation = Next();
        json states = json::array();
        // The list order becomes the child order of the state machine. Only Hired and Arriving are
        // told to move on after a time.
        const std::vector<std::pair<std::string, json>> stateSetups = {
            {"Hired", json{{"_moveToNextState", true}, {"_stateDuration", 0.5}}},
            {"Tap", json::object()},
            {"Arriving", json{{"_moveToNextState", true}, {"_stateDuration", 0.5}}},
            {"Working", json::object()},
        };
        for (const auto& [name, stateFields] : stateSetups) {
            const int stateId = Next();
            states.push_back(stateId);
            extra.push_back(StateObject(stateId, name, stateFields));
        }
        extra.push_back(json{{"id", presentation},
                             {"name", "Presentation"},
                             {"children", states},
                             {"components", json::array({json{{"type", "StateController"},
                                                              {"fields", json{{"_customStart", true}}}}})}});
        const int bar = Next();
        extra.push_back(json{
            {"id", bar}, {"name", "Bar"}, {"components", json::array({json{{"type", "CharactersTestRoundBar"}}})}});
        const int price = Next();
        extra.push_back(json{
            {"id", price}, {"name", "Price"}, {"components", json::array({json{{"type", "CharactersTestLabel"}}})}});
        children = json::array({presentation, bar, price});
        fields["_stateController"] = Ref(presentation, "StateController");
        fields["_roundBarFill"] = Ref(bar, "CharactersTestRoundBar");
        // The fields are copied into the component here, so the state controller and bar
        // references must be set before this line.
        components.push_back(json{{"type", setup.type}, {"fields", fields}});
        // The worker is referenced by the type name AbstractWorker, which serves both Chef and
        // Waiter. The price label is referenced as an object, with no component named.
        components.push_back(
            json{{"type", "WorkerUIProvider"},
                 {"fields", json{{"_worker", Ref(id, "AbstractWorker")}, {"_resourcePriceText", Ref(price)}}}});
    } else if (client) {
        // The voice component sits on the customer's own object, so the reference uses the
        // character's id.
        fields["_voiceSoundAudioSource"] = Ref(id, "CharactersTestVoice");
        components.push_back(json{{"type", setup.type}, {"fields", fields}});
        components.push_back(json{{"type", "CharactersTestVoice"}});
    } else {
        components.push_back(json{{"type", setup.type}, {"fields", fields}});
    }
    // The target of the _skeleton reference above, added for all kinds of character.
    components.push_back(json{{"type", "SkeletonAnimation"}});
    _objects.push_back(json{{"id", id},
                            {"name", setup.name},
                            {"children", children},
                            {"transform", json{{"position", json::array({setup.x, setup.y, setup.z})}}},
                            {"components", components}});
    for (json& object : extra) _objects.push_back(std::move(object));
    return *this;
}

// Unlike a worker's presentation, the states are direct children of the station, whose object
// carries both the Factory and the StateController.
CharacterScene& CharacterScene::Station(const StationSetup& setup) {
    const int id = Next();
    // State numbers count from zero in this order, so 3 is Idle and the start state 1 below is
    // Box. Unpacking goes to Idle after 0.5 s; Ready names Idle as its next state too, but has no
    // timed move. Reordering the list means changing these numbers.
    const std::vector<std::pair<std::string, json>> states = {
        {"Closed", json::object()},
        {"Box", json::object()},
        {"Unpacking", json{{"_moveToNextState", true}, {"_stateDuration", 0.5}, {"_customNextState", 3}}},
        {"Idle", json::object()},
        {"Working", json{{"_moveToNextState", true}, {"_stateDuration", setup.productionTime}}},
        {"Ready", json{{"_customNextState", 3}}},
    };
    json children = json::array();
    std::vector<json> stateObjects;
    for (const auto& [name, fields] : states) {
        const int stateId = Next();
        children.push_back(stateId);
        stateObjects.push_back(StateObject(stateId, name, fields));
    }
    _objects.push_back(
        json{{"id", id},
             {"name", setup.name},
             {"children", children},
             {"transform", json{{"position", json::array({setup.x, setup.y, 0.0f})}}},
             {"components",
              json::array({json{{"type", "Factory"},
                                {"fields", json{{"_stateController", Ref(id, "StateController")},
                                                {"_connectedWayPoints", json::array({PointRef(setup.point)})}}}},
                           json{{"type", "StateController"}, {"fields", json{{"_customStartState", 1}}}}})}});
    for (json& s : stateObjects) _objects.push_back(std::move(s));
    return *this;
}

// Turns the edge pairs into a neighbour list per point. With edges A-B and B-C, A lists B, B lists
// A and C, and C lists B; a point without edges gets an empty list. Nothing in the builder
// changes, so it can be called again after more objects are added.
std::string CharacterScene::Json() const {
    json entries = json::array();
    for (const std::string& name : _pointOrder) {
        json neighbours = json::array();
        for (const auto& [a, b] : _edges) {
            if (a == name) neighbours.push_back(PointRef(b));
            if (b == name) neighbours.push_back(PointRef(a));
        }
        entries.push_back(json{{"key", PointRef(name)}, {"value", json{{"list", neighbours}}}});
    }
    // Making the points children of "WayPoints" gives them the paths that Load() looks up.
    json pointIds = json::array();
    for (const std::string& name : _pointOrder) pointIds.push_back(_points.at(name));
    // Placed objects and characters are both referenced as ZSortable, so the sorter's list treats
    // them alike.
    json sortables = json::array();
    for (int id : _sorted) sortables.push_back(Ref(id, "ZSortable"));

    json objects = json::array({
        json{{"id", kGraph},
             {"name", "Graph"},
             {"components",
              json::array({json{{"type", "GraphBuilder"}, {"fields", json{{"_graph", json{{"entries", entries}}}}}}})}},
        json{{"id", kPoints}, {"name", "WayPoints"}, {"children", pointIds}},
        json{{"id", kSorter},
             {"name", "Sorter"},
             {"components", json::array({json{{"type", "ZSorter"}, {"fields", json{{"_sortables", sortables}}}}})}},
    });
    for (const json& object : _objects) objects.push_back(object);
    return json{{"scene", "Characters"}, {"objects", objects}}.dump();
}

// The scene has to be loaded first, since the points, the graph and the animations are looked up
// in it. The cached point pointers refer to objects of that scene.
void CharacterFixture::Load(const CharacterScene& scene) {
    eng.LoadSceneFromJson("Characters", scene.Json(), "character test scene");
    for (const std::string& name : scene.pointNames()) _points[name] = &Get<game::WayPoint>("WayPoints/" + name);
    // Scenes come with the graph baked.
    if (!scene.pointNames().empty()) Get<game::GraphBuilder>("Graph").BakeGraph();
    // One skeleton data object is shared by all the animations found.
    const std::shared_ptr<const engine::SkeletonData> skeleton = TestSkeleton();
    for (engine::SkeletonAnimation* animation : eng.FindObjectsOfType<engine::SkeletonAnimation>(true))
        animation->SetSkeletonData(skeleton);
}

engine::GameObject& CharacterFixture::Object(const std::string& path) {
    engine::GameObject* object = eng.activeScene().Find(path);
    // Fails with the path in the message, so a misspelt name is easy to find.
    if (!object) throw std::runtime_error("no object " + path + " in the test scene");
    return *object;
}

game::WayPoint& CharacterFixture::Point(const std::string& name) const { return *_points.at(name); }

void CharacterFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) eng.Tick(eng.time().fixedDeltaTime());
}

// The condition is checked before each frame, so the result is 0 if it already holds. A result
// equal to the limit is ambiguous: the condition may have come true on the last frame or not at
// all, so check it again where that matters.
int CharacterFixture::StepUntil(const std::function<bool()>& done, int limit) {
    int frames = 0;
    while (!done() && frames < limit) {
        Step();
        ++frames;
    }
    return frames;
}

}  // namespace characters_test
