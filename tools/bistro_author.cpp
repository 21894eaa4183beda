// Authoring tool for restaurant scenes: runs one walk-graph or depth-sorting operation of the
// game's own code on a scene file and writes the file back in place.
//
//   bistro_author <scene.json> <operation> [arguments]
//
// The scene is read without going live, so no component's start-up logic runs: what is
// written back is the authored scene plus the operation's changes. Changes of the graph are
// baked at once, so a saved scene never carries stale distances.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSerializer.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSortable.h"
#include "game/world/ZSorter.h"

namespace {

// Goes to stdout when help is asked for and to stderr after a UsageError.
constexpr const char* kUsage = R"(usage: bistro_author <scene.json> <operation> [arguments]

operations (ids are the "id" values of the scene file's objects):
  bake                            bake the walk graph (distances from the start points)
  connect <pointId> <pointId>     connect two points, then bake
  disconnect <pointId> <pointId>  remove the edge between two points, then bake
  new-waypoint <x> <y> [pointId]  add a point at (x, y), connected to pointId when given, then bake
  extend <pointId> [vertical]     copy a point 0.5 units along x (or y with "vertical") and
                                  connect the copy to it, then bake
  test-path <fromId> <toId>       diagnostic search: clears the names of the graph's points,
                                  names the path's points by their index in it, prints the path
  sort                            find every depth-sortable object of the scene and assign
                                  the depths
The scene file is written back in place.
)";

// A failure to report: the message already names the file and the object.
class AuthorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Kept apart from AuthorError because main answers it with the usage text and exit code 2, while
// other failures get a single line and exit code 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Binary mode keeps the bytes as they are on disk. An empty file comes back as an empty string,
// which the Author constructor then refuses as invalid JSON.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AuthorError(path.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw AuthorError(path.string() + ": cannot read the file");
    return text.str();
}

// Writes next to the file and renames over it, so a failed write never leaves half a scene.
void WriteFileInPlace(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    // Appends to the name, so diner.json becomes diner.json.tmp in the same directory, where a
    // rename need not cross file systems.
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, since Windows may refuse to rename
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw AuthorError(temporary.string() + ": cannot create the file");
        out << text;
        // Pushes the buffered text out now, so that a full disk shows up in the check below and
        // the rename is not reached.
        out.flush();
        if (!out) throw AuthorError(temporary.string() + ": cannot write the file");
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // This reuses error and overwrites the rename's code, so the message below cannot draw on
        // it.
        std::filesystem::remove(temporary, error);
        throw AuthorError(path.string() + ": cannot replace the file");
    }
}

// The whole text must be digits of a positive int: "12a" stops before the end, "0" and "-3" fail
// the sign check, and a number too large for int sets ec. Refusing 0 leaves it free to mean "no
// point" in Run.
int ParseId(std::string_view text, const char* what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value <= 0)
        throw UsageError(std::string(what) + " must be an object id (a positive integer), not '" + std::string(text) +
                         "'");
    return value;
}

// from_chars ignores the locale, so the decimal separator is a dot on any machine. Trailing
// characters are refused, as in ParseId.
float ParseFloat(std::string_view text, const char* what) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size())
        throw UsageError(std::string(what) + " must be a number, not '" + std::string(text) + "'");
    return value;
}

// Holds one scene in memory and applies operations to it. The operations resolve ids and check the
// request before they change anything, and report refusals as AuthorError. Nothing here touches
// the disk: Run writes the result of Written once the operation has returned.
class Author {
public:
    Author(std::string file, const std::string& text) : _file(std::move(file)) {
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {  // out_of_range too: a number such as 1e400
            throw AuthorError(_file + ": invalid JSON: " + e.what());
        }
        // The scene takes its name from the "scene" string; without one, the file name serves, so
        // scenes/diner.json gives "diner".
        std::string name = std::filesystem::path(_file).stem().string();
        if (document.is_object() && document.contains("scene") && document["scene"].is_string())
            name = document["scene"].get<std::string>();
        _scene = std::make_unique<engine::Scene>(_engine, name);
        try {
            engine::SceneSerializer::Read(_engine, *_scene, document, _file);
        } catch (const engine::SerializationError& e) {
            // Passed on without the _file prefix, because Read was given the file name for its own
            // messages.
            throw AuthorError(e.what());
        }
    }
    ~Author() { _scene.reset(); }  // before the engine its objects belong to

    std::string Written() const { return engine::SceneSerializer::Write(*_scene).dump(2) + "\n"; }

    // Graph() checks the entries again here, so a change made just before by Connect or
    // NewWayPoint is covered too. The printed number counts the container's direct children that
    // have a WayPoint, not the entries of the graph.
    void Bake() {
        game::GraphBuilder& graph = Graph();
        Guard(graph.gameObject(), [&] { graph.BakeGraph(); });
        std::size_t points = 0;
        for (const auto& child : graph.container()->children()) points += child->GetComponent<game::WayPoint>() ? 1 : 0;
        std::cout << "baked the walk graph: " << points << " points\n";
    }

    void Connect(int idA, int idB) {
        game::WayPoint &a = Point(idA), &b = Point(idB);
        game::GraphBuilder& graph = Graph();
        if (&a == &b) throw AuthorError(Where(a.gameObject()) + ": a point cannot be connected to itself");
        // Asked both ways round because the adjacency is stored per point and a file may hold an
        // edge in one direction only. Such an edge counts as connected, so Connect refuses it.
        if (graph.AreConnected(a, b) || graph.AreConnected(b, a))
            throw AuthorError(Where(a.gameObject()) + " and " + Describe(b.gameObject()) + " are connected already");
        graph.ConnectPoints(a, b);
        std::cout << "connected " << Describe(a.gameObject()) << " and " << Describe(b.gameObject()) << "\n";
        Bake();
    }

    void Disconnect(int idA, int idB) {
        game::WayPoint &a = Point(idA), &b = Point(idB);
        game::GraphBuilder& graph = Graph();
        // An edge in either direction is enough to go on; the request is refused when neither
        // exists.
        if (!graph.AreConnected(a, b) && !graph.AreConnected(b, a))
            throw AuthorError(Where(a.gameObject()) + " and " + Describe(b.gameObject()) + " are not connected");
        graph.DisconnectPoints(a, b);
        std::cout << "disconnected " << Describe(a.gameObject()) << " and " << Describe(b.gameObject()) << "\n";
        Bake();
    }

    void NewWayPoint(float x, float y, int connectToId) {
        // Looked up before anything is created, so an unknown id fails while the scene is still
        // unchanged. An id of 0 means the new point stays unconnected.
        game::WayPoint* connectTo = connectToId > 0 ? &Point(connectToId) : nullptr;
        game::GraphBuilder& graph = Graph();
        game::WayPoint* created = nullptr;
        Guard(graph.gameObject(), [&] { created = &graph.CreateWayPointAt({x, y}, connectTo); });
        // Must come before the message, which prints the id the user needs for the next command.
        // created is set by now, because Guard throws when the creation fails.
        Number(created->gameObject());
        std::cout << "created " << Describe(created->gameObject()) << " at (" << x << ", " << y << ")";
        if (connectTo) std::cout << ", connected to " << Describe(connectTo->gameObject());
        std::cout << "\n";
        Bake();
    }

    void Extend(int id, bool vertical) {
        game::WayPoint& from = Point(id);
        game::GraphBuilder& graph = Graph();
        game::WayPoint* created = nullptr;
        Guard(graph.gameObject(), [&] { created = &graph.CreateNewWayPoint(from, vertical); });
        Number(created->gameObject());
        // Read back from the copy instead of computed here, because CreateNewWayPoint chooses the
        // offset.
        const engine::Vec3 p = created->gameObject().position();
        std::cout << "created " << Describe(created->gameObject()) << " at (" << p.x << ", " << p.y
                  << "), connected to " << Describe(from.gameObject()) << "\n";
        Bake();
    }

    // Finding no path is a result, not an error: the tool still ends with exit code 0, and Run
    // writes the scene back in both cases.
    void TestPath(int fromId, int toId) {
        game::WayPoint &from = Point(fromId), &to = Point(toId);
        game::GraphBuilder& graph = Graph();
        // TestFindPath takes no arguments and works on these two points, so they must be set
        // first.
        graph.setTestPoints(&from, &to);
        std::optional<game::GraphBuilder::Path> path;
        Guard(graph.gameObject(), [&] { path = graph.TestFindPath(); });
        if (!path) {
            std::cout << "no path from object " << fromId << " to object " << toId << "\n";
            return;
        }
        std::cout << "path of " << path->size() << " points:";
        // Prints ids rather than names, since the search has just renamed the points and ids are
        // what the command line takes.
        for (const game::WayPoint* p : *path) std::cout << " " << p->gameObject().fileId();
        std::cout << "\n";
    }

    void Sort() {
        game::ZSorter& sorter = Single<game::ZSorter>("ZSorter");
        // Checked up front because Sort leaves the depths unchanged at such a thickness, and the
        // tool would then report success. The negated comparison also refuses NaN, and 0.05 itself
        // is refused.
        if (!(sorter.layerThickness > 0.05f))
            throw AuthorError(Where(sorter.gameObject()) +
                              ", component ZSorter: field 'layerThickness' must be greater than 0.05");
        sorter.FindSortables();
        sorter.Sort();
        std::cout << "sorted " << sorter.sortables().size() << " objects\n";
    }

private:
    // Gives for example: object 12 'Door'. Where puts the file name and a colon in front.
    std::string Describe(const engine::GameObject& object) const {
        return "object " + std::to_string(object.fileId()) + " '" + object.name() + "'";
    }
    std::string Where(const engine::GameObject& object) const { return _file + ": " + Describe(object); }

    // Runs a game operation, naming the file and the object when it refuses.
    void Guard(const engine::GameObject& object, const std::function<void()>& operation) const {
        try {
            // Errors raised as AuthorError inside operation pass through unchanged, so the file
            // and object are not put in front twice. This handler must stand before the one for
            // std::exception, its base class.
            operation();
        } catch (const AuthorError&) {
            throw;
        } catch (const std::exception& e) {
            throw AuthorError(Where(object) + ": " + e.what());
        }
    }

    // Walks depth first, a parent before its children. visit must not add or remove objects,
    // because the loops iterate over the live lists of roots and children.
    void ForEachObject(const std::function<void(engine::GameObject&)>& visit) const {
        // A std::function, so that the lambda can call itself through the captured reference.
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            visit(o);
            for (const auto& child : o.children()) walk(*child);
        };
        for (const auto& root : _scene->roots()) walk(*root);
    }

    engine::GameObject& Object(int id) const {
        engine::GameObject* found = nullptr;
        ForEachObject([&](engine::GameObject& o) {
            // With duplicate ids the first object in walk order wins; the walk still runs to its
            // end.
            if (!found && o.fileId() == id) found = &o;
        });
        if (!found) throw AuthorError(_file + ": no object with id " + std::to_string(id));
        return *found;
    }

    game::WayPoint& Point(int id) const {
        engine::GameObject& object = Object(id);
        auto* point = object.GetComponent<game::WayPoint>();
        if (!point) throw AuthorError(Where(object) + ": has no WayPoint component");
        return *point;
    }

    template <class T>
    T& Single(const char* typeName) const {
        // Collects all components of the type, so two on the same object count as two. typeName is
        // used for the messages alone; T decides what is searched for.
        std::vector<T*> found;
        ForEachObject([&](engine::GameObject& o) {
            for (T* c : o.GetComponents<T>()) found.push_back(c);
        });
        if (found.empty()) throw AuthorError(_file + ": the scene has no " + typeName);
        if (found.size() > 1)
            throw AuthorError(_file + ": the scene has more than one " + typeName + " (" +
                              Describe(found[0]->gameObject()) + ", " + Describe(found[1]->gameObject()) + ")");
        return *found.front();
    }

    // The scene's graph, checked for entries that would make the adjacency ambiguous.
    game::GraphBuilder& Graph() const {
        game::GraphBuilder& graph = Single<game::GraphBuilder>("GraphBuilder");
        const auto& entries = graph.graph().entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string field = ", component GraphBuilder: field '_graph.entries[" + std::to_string(i) + "]'";
            // Tested before the comparison below. By the time a duplicate is reported, its key is
            // known not to be null and can be described.
            if (!entries[i].key) throw AuthorError(Where(graph.gameObject()) + field + ": the entry names no point");
            // Compares an entry with the ones before it, so the later of two is reported: equal
            // keys at 0 and 2 name '_graph.entries[2]'.
            for (std::size_t j = 0; j < i; ++j)
                if (entries[j].key == entries[i].key)
                    throw AuthorError(Where(graph.gameObject()) + field + ": " +
                                      Describe(entries[i].key->gameObject()) + " has an entry already");
        }
        return graph;
    }

    // Gives a new object (and anything copied with it) a fresh id, so it can be named on the
    // next command line.
    void Number(engine::GameObject& object) const {
        // Starts from the highest id in the whole scene. If that is 14, the new object becomes 15
        // and its children follow from 16. An id copied along with the object is overwritten, so
        // it cannot clash with its source.
        int next = 0;
        ForEachObject([&](engine::GameObject& o) { next = std::max(next, o.fileId()); });
        std::function<void(engine::GameObject&)> number = [&](engine::GameObject& o) {
            o.setFileId(++next);
            for (const auto& child : o.children()) number(*child);
        };
        number(object);
    }

    std::string _file;
    // Declared before _scene, so that the reverse order of destruction also ends the scene before
    // the engine.
    engine::Engine _engine;
    std::unique_ptr<engine::Scene> _scene;
};

// Turns the arguments into a deferred call, then loads, runs and writes. The file is written last,
// so an exception from any earlier step leaves it as it was.
int Run(const std::vector<std::string>& args) {
    if (args.size() < 2) throw UsageError("a scene file and an operation are needed");
    const std::string& file = args[0];
    const std::string& operation = args[1];
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    auto expect = [&](std::size_t least, std::size_t most) {
        if (rest.size() < least || rest.size() > most)
            throw UsageError("wrong number of arguments for '" + operation + "'");
    };

    // Arguments are checked before the scene is touched.
    std::function<void(Author&)> run;
    if (operation == "bake") {
        expect(0, 0);
        run = [](Author& a) { a.Bake(); };
    } else if (operation == "connect" || operation == "disconnect") {
        expect(2, 2);
        const int a = ParseId(rest[0], "the first point"), b = ParseId(rest[1], "the second point");
        // Captured by value: a and b go out of scope before run is called.
        if (operation == "connect") run = [=](Author& au) { au.Connect(a, b); };
        else run = [=](Author& au) { au.Disconnect(a, b); };
    } else if (operation == "new-waypoint") {
        expect(2, 3);
        const float x = ParseFloat(rest[0], "x"), y = ParseFloat(rest[1], "y");
        // 0 stands for no connection, a value ParseId cannot return.
        const int connectTo = rest.size() > 2 ? ParseId(rest[2], "the point to connect to") : 0;
        run = [=](Author& a) { a.NewWayPoint(x, y, connectTo); };
    } else if (operation == "extend") {
        expect(1, 2);
        const int id = ParseId(rest[0], "the point");
        bool vertical = false;
        if (rest.size() > 1) {
            // "horizontal" is accepted too and spells out the default.
            if (rest[1] == "vertical") vertical = true;
            else if (rest[1] != "horizontal")
                throw UsageError("the direction is 'horizontal' or 'vertical', not '" + rest[1] + "'");
        }
        run = [=](Author& a) { a.Extend(id, vertical); };
    } else if (operation == "test-path") {
        expect(2, 2);
        const int from = ParseId(rest[0], "the start point"), to = ParseId(rest[1], "the end point");
        run = [=](Author& a) { a.TestPath(from, to); };
    } else if (operation == "sort") {
        expect(0, 0);
        run = [](Author& a) { a.Sort(); };
    } else {
        throw UsageError("unknown operation '" + operation + "'");
    }

    Author author(file, ReadFile(file));
    run(author);
    // Runs for all operations, test-path included, so the layout of the file becomes that of
    // dump(2) even where little has changed.
    WriteFileInPlace(file, author.Written());
    std::cout << "wrote " << file << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised as the sole argument; next to others, -h would be taken as a file name or
    // operation.
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << kUsage;
        return 0;
    }
    try {
        return Run(args);
    } catch (const UsageError& e) {
        std::cerr << "bistro_author: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "bistro_author: " << e.what() << "\n";
        return 1;
    }
}
