/*
 * Exercises game::GraphBuilder in four areas: path search, baking of distances, editing of the
 * graph, and saving and loading it as scene JSON. Most tests build a WalkGraph from named points
 * and edges, call BakeGraph, then compare paths as lists of names or read values stored on the
 * points. The bake comes first because FindPath picks the end it searches from, and its costs, by
 * the baked distances. The order of points and edges is part of the input: it sets where a bake
 * starts and which of two equal routes wins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "WalkGraph.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneSerializer.h"
#include "game/world/BaseObject.h"

namespace {

using world_test::Names;
using world_test::PointAt;
using world_test::WalkGraph;

// ---------------------------------------------------------------------------------------
// Path search

struct PathCase {
    const char* what;
    std::vector<PointAt> points;  // container order: the first is the bake's start
    std::vector<std::pair<std::string, std::string>> edges;
    std::string from, to;
    // nullopt stands for no path, while an empty Names stands for a path that was found but has no
    // points, as when both ends are the same. The two must not be mixed up in a row.
    std::optional<Names> expected;
};

const std::vector<PointAt> kChain = {{"A", 0, 0}, {"B", 1, 0}, {"C", 2, 0}};
const std::vector<std::pair<std::string, std::string>> kChainEdges = {{"A", "B"}, {"B", "C"}};

// S's list is [X, Y]; X and Y lie symmetrically, so both routes to E cost the same.
const std::vector<PointAt> kDiamond = {{"S", 0, 0}, {"X", 1, 1}, {"Y", 1, -1}, {"E", 2, 0}};
// The order of the first two pairs matters. X and Y both lie sqrt 2 from S, so X is handled first
// and E gets X as its predecessor. The route through Y costs the same 2 x sqrt 2 and must not
// replace it; swapping the pairs would change the expected path.
const std::vector<std::pair<std::string, std::string>> kDiamondEdges = {{"S", "X"}, {"S", "Y"}, {"X", "E"}, {"Y", "E"}};

// Baked from S: X = 2, Y = 1, E = 3 (reached through X). Both routes S-E cost 3, but Y is
// cheaper so far, so a search that picks by cost so far settles E through Y; picking by
// cost plus estimate, or by entry order, would settle it through X.
const std::vector<PointAt> kUneven = {{"S", 0, 0}, {"X", 2, 0}, {"Y", 1, 0}, {"E", 3, 0}};
// Traced from S: X opens at 2 and Y at 1, so Y is taken and E gets 1 + 2 = 3. X is taken next and
// offers 2 + 1 = 3, which is not less, so Y stays. With the estimate added, X and Y would tie at
// 3.
const std::vector<std::pair<std::string, std::string>> kUnevenEdges = {{"S", "X"}, {"S", "Y"}, {"X", "E"}, {"Y", "E"}};

// Each part is baked from its own first point, giving A = 0, B = 1, P = 0 and Q = 1. Distances of
// different parts can therefore be equal or in either order, which the three rows without a path
// use: B-P is 1 to 0, P-B is 0 to 1 and Q-B is 1 to 1.
const std::vector<PointAt> kTwoParts = {{"A", 0, 0}, {"B", 1, 0}, {"P", 5, 5}, {"Q", 6, 5}};
const std::vector<std::pair<std::string, std::string>> kTwoPartsEdges = {{"A", "B"}, {"P", "Q"}};

// Paths are listed from `from` even when the search itself runs the other way. In the E to S row
// the search starts at S (0) rather than E (3) and goes through Y. Started at E it would take X
// first, at cost 1 against 2 for Y, and give E, X, S, so the row tells the two apart.
const std::vector<PathCase> kPathCases = {
    {"the same point gives an empty path", kChain, kChainEdges, "B", "B", Names{}},
    {"a chain forwards", kChain, kChainEdges, "A", "C", Names{"A", "B", "C"}},
    {"a chain backwards runs from `from`", kChain, kChainEdges, "C", "A", Names{"C", "B", "A"}},
    {"an equal later route keeps the first predecessor", kDiamond, kDiamondEdges, "S", "E", Names{"S", "X", "E"}},
    {"the open point with the least cost so far is taken", kUneven, kUnevenEdges, "S", "E", Names{"S", "Y", "E"}},
    {"the search runs from the point baked nearer the start", kUneven, kUnevenEdges, "E", "S", Names{"E", "Y", "S"}},
    {"separate parts: none (from larger distance)", kTwoParts, kTwoPartsEdges, "B", "P", std::nullopt},
    {"separate parts: none (from smaller distance)", kTwoParts, kTwoPartsEdges, "P", "B", std::nullopt},
    {"separate parts: none (equal distances)", kTwoParts, kTwoPartsEdges, "Q", "B", std::nullopt},
    {"a point without edges is reached by nothing",
     {{"A", 0, 0}, {"B", 1, 0}, {"Lone", 3, 3}},
     {{"A", "B"}},
     "A",
     "Lone",
     std::nullopt},
};

TEST(GraphBuilderFindPathTest, Cases) {
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.what);
        WalkGraph g(c.points, c.edges);
        g.builder.BakeGraph();
        EXPECT_EQ(g.Path(c.from, c.to), c.expected);
    }
}

// The chain is baked and connected, so the null end is the sole reason for the missing path. A
// null at either end, or at both, gives an empty result, not an exception.
TEST(GraphBuilderFindPathTest, AbsentEndsGiveNone) {
    WalkGraph g(kChain, kChainEdges);
    g.builder.BakeGraph();
    EXPECT_FALSE(g.builder.FindPath(nullptr, &g.Point("A")));
    EXPECT_FALSE(g.builder.FindPath(&g.Point("A"), nullptr));
    EXPECT_FALSE(g.builder.FindPath(nullptr, nullptr));
}

TEST(GraphBuilderFindPathTest, ScratchValuesAreLeftOnThePoints) {
    WalkGraph g(kUneven, kUnevenEdges);
    g.builder.BakeGraph();
    // This has to be an ASSERT: the values read below belong to this one search and mean nothing
    // if it took another route.
    ASSERT_EQ(g.Path("S", "E"), (Names{"S", "Y", "E"}));
    game::WayPoint &s = g.Point("S"), &x = g.Point("X"), &y = g.Point("Y"), &e = g.Point("E");
    EXPECT_FLOAT_EQ(s.lastDistanceToStart, 0.0f);
    EXPECT_FLOAT_EQ(s.lastDistanceToEnd, 3.0f);
    EXPECT_FLOAT_EQ(x.lastDistanceToStart, 2.0f);
    // The remaining distance is the difference of the baked values, 3 - 2 = 1 for X and 3 - 1 = 2
    // for Y.
    EXPECT_FLOAT_EQ(x.lastDistanceToEnd, 1.0f);
    // X is not on the resulting path but was opened from S, so it keeps its predecessor and costs
    // too. Code that reads these fields afterwards can't take them as a sign that a point is on
    // the path.
    EXPECT_EQ(x.aStarLast, &s);
    EXPECT_FLOAT_EQ(y.lastDistanceToEnd, 2.0f);
    EXPECT_EQ(e.aStarLast, &y);
    EXPECT_FLOAT_EQ(e.lastDistanceToStart, 3.0f);
    EXPECT_FLOAT_EQ(e.lastDistanceToEnd, 0.0f);
}

TEST(GraphBuilderFindPathTest, UnbakedPointsTakePartWithMinusOne) {
    // Never baked: every distance is -1, every cost 0, and the entry order decides.
    WalkGraph g(kChain, kChainEdges);
    EXPECT_EQ(g.Path("A", "C"), (Names{"A", "B", "C"}));
    EXPECT_EQ(g.Path("C", "A"), (Names{"C", "B", "A"}));

    // A point added after the bake keeps -1: from A (0) the search runs from D instead.
    g.builder.BakeGraph();
    game::WayPoint& d = g.builder.CreateNewWayPoint(g.Point("C"), false);
    // g.Path takes names, so a point made through the builder has to be entered here before it can
    // be looked up.
    g.byName["D"] = &d;
    EXPECT_FLOAT_EQ(d.distanceFromStart(), -1.0f);
    // D's -1 is less than A's 0, so D counts as the nearer end. The path is still listed from A.
    EXPECT_EQ(g.Path("A", "D"), (Names{"A", "B", "C", "D"}));
    EXPECT_EQ(g.Path("D", "A"), (Names{"D", "C", "B", "A"}));
    EXPECT_FLOAT_EQ(d.lastDistanceToStart, 0.0f);  // D was the search's start both times
}

TEST(GraphBuilderFindPathTest, RepeatedSearchesGiveTheSamePath) {
    // Scratch values of one search must not leak into the next.
    WalkGraph g(kUneven, kUnevenEdges);
    g.builder.BakeGraph();
    // Two routes join X and Y, over S and over E, and both cost 3. The tie makes the result
    // sensitive to leftover costs or predecessors, so the first answer is kept and compared after
    // a search between other ends.
    const auto first = g.Path("X", "Y");
    EXPECT_EQ(g.Path("E", "S"), (Names{"E", "Y", "S"}));
    EXPECT_EQ(g.Path("X", "Y"), first);
}

// ---------------------------------------------------------------------------------------
// Baking

TEST(GraphBuilderBakeTest, DistancesFollowTheBreadthFirstTree) {
    // Two hops over P (2 x sqrt 26) beat three short hops over Q and R (2 in all):
    // fewest hops first, not the shortest distance.
    WalkGraph g({{"S", 0, 0}, {"P", 1, 5}, {"Q", 0.5f, 0}, {"R", 1.5f, 0}, {"A", 2, 0}},
                {{"S", "P"}, {"P", "A"}, {"S", "Q"}, {"Q", "R"}, {"R", "A"}});
    g.builder.BakeGraph();
    const float sp = std::sqrt(26.0f);
    EXPECT_FLOAT_EQ(g.Point("S").distanceFromStart(), 0.0f);
    EXPECT_FLOAT_EQ(g.Point("P").distanceFromStart(), sp);
    EXPECT_FLOAT_EQ(g.Point("Q").distanceFromStart(), 0.5f);
    EXPECT_FLOAT_EQ(g.Point("R").distanceFromStart(), 1.5f);
    // S's list is P, Q, so P is expanded first and gives A its distance, sqrt 26 + sqrt 26, about
    // 10.2. R comes to A later with 1.5 + 0.5 = 2, but a point that already has a distance keeps
    // it.
    EXPECT_FLOAT_EQ(g.Point("A").distanceFromStart(), sp + sp);
}

TEST(GraphBuilderBakeTest, EarlierNeighboursComeFirstAmongEqualHops) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> edges;
        float expectedA;
    };
    // P is sqrt 26 from both S and A, while Q is 1 from both. A is two hops away either way, so
    // its distance is about 10.2 or 2 depending only on which neighbour S lists first.
    const float far = 2.0f * std::sqrt(26.0f);
    const std::vector<Case> cases = {
        {{{"S", "P"}, {"S", "Q"}, {"P", "A"}, {"Q", "A"}}, far},  // P listed first in S's list
        {{{"S", "Q"}, {"S", "P"}, {"P", "A"}, {"Q", "A"}}, 2.0f},
    };
    for (const Case& c : cases) {
        WalkGraph g({{"S", 0, 0}, {"P", 1, 5}, {"Q", 1, 0}, {"A", 2, 0}}, c.edges);
        g.builder.BakeGraph();
        EXPECT_FLOAT_EQ(g.Point("A").distanceFromStart(), c.expectedA);
    }
}

TEST(GraphBuilderBakeTest, DepthPlaysNoPart) {
    WalkGraph g({{"A", 0, 0, 5.0f}, {"B", 3, 4, -2.0f}}, {{"A", "B"}});
    g.builder.BakeGraph();
    // The flat offset of 3 and 4 gives 5. Counting the depth difference of 7 as well would give
    // sqrt 74, about 8.6.
    EXPECT_FLOAT_EQ(g.Point("B").distanceFromStart(), 5.0f);
}

TEST(GraphBuilderBakeTest, EveryPartStartsAtItsFirstChildInContainerOrder) {
    // The graph's first entry is A, but the container's first child is B: B is the start.
    // P-Q is not connected to it and starts at P; the point without edges starts itself.
    WalkGraph g({{"B", 3, 4}, {"A", 0, 0}, {"Lone", 9, 9}, {"Q", 1, 1}, {"P", 1, 2}}, {{"A", "B"}, {"P", "Q"}});
    // The capture has to exist before the bake, or the message checked at the end would be missed.
    engine::LogCapture log;
    g.builder.BakeGraph();
    EXPECT_FLOAT_EQ(g.Point("B").distanceFromStart(), 0.0f);
    EXPECT_FLOAT_EQ(g.Point("A").distanceFromStart(), 5.0f);
    EXPECT_FLOAT_EQ(g.Point("Lone").distanceFromStart(), 0.0f);
    EXPECT_FLOAT_EQ(g.Point("Q").distanceFromStart(), 0.0f);  // Q comes before P among the children
    EXPECT_FLOAT_EQ(g.Point("P").distanceFromStart(), 1.0f);
    // Baking renames the start point's object. g.Point("B") still finds it, because the lookup
    // goes by the name given to the test graph and not by the object's current name.
    EXPECT_EQ(g.points.child(0).name(), "Start");
    EXPECT_EQ(g.points.child(1).name(), "A");
    EXPECT_TRUE(log.Contains("Graph Baked"));
}

// Without a point there is nowhere to start, and the bake throws instead of finishing with nothing
// done.
TEST(GraphBuilderBakeTest, AGraphWithoutPointsIsRefused) {
    WalkGraph g;
    EXPECT_THROW(g.builder.BakeGraph(), std::runtime_error);
}

// ---------------------------------------------------------------------------------------
// Authoring

TEST(GraphBuilderAuthoringTest, ConnectAndDisconnectWorkOnEachListOnce) {
    WalkGraph g({{"A", 0, 0}, {"B", 1, 0}});
    game::WayPoint &a = g.Point("A"), &b = g.Point("B");
    EXPECT_FALSE(g.builder.AreConnected(a, b));

    g.builder.ConnectPoints(a, b);  // points without an entry get one
    ASSERT_EQ(g.builder.graph().size(), 2u);
    // The entry for the first argument is added before that of the second, which makes a the
    // graph's first point.
    EXPECT_EQ(g.builder.graph().firstPoint(), &a);
    EXPECT_TRUE(g.builder.AreConnected(a, b));
    EXPECT_TRUE(g.builder.AreConnected(b, a));

    g.builder.ConnectPoints(a, b);  // no test for an existing edge
    EXPECT_EQ(*g.builder.graph().Neighbours(&a), (std::vector<game::WayPoint*>{&b, &b}));

    // One call removes one occurrence from each of the two lists, whichever way round the points
    // are given. The doubled edge therefore needs two calls before the points count as
    // unconnected.
    g.builder.DisconnectPoints(b, a);
    EXPECT_EQ(*g.builder.graph().Neighbours(&a), (std::vector<game::WayPoint*>{&b}));
    EXPECT_EQ(*g.builder.graph().Neighbours(&b), (std::vector<game::WayPoint*>{&a}));
    g.builder.DisconnectPoints(a, b);
    EXPECT_FALSE(g.builder.AreConnected(a, b));
    EXPECT_FALSE(g.builder.AreConnected(b, a));
    g.builder.DisconnectPoints(a, b);  // nothing left to remove
    // Disconnecting empties the neighbour lists but leaves both points as entries of the graph.
    EXPECT_EQ(g.builder.graph().size(), 2u);
}

TEST(GraphBuilderAuthoringTest, CreateNewWayPointCopiesAndConnects) {
    struct Case {
        bool isVertical;
        // The source lies at (1, 2, -0.5). The copy is moved by 0.5 along y when vertical and
        // along x otherwise, and it keeps the depth.
        engine::Vec3 expected;
    };
    for (const Case& c : {Case{false, {1.5f, 2.0f, -0.5f}}, Case{true, {1.0f, 2.5f, -0.5f}}}) {
        WalkGraph g({{"A", 0, 0}, {"B", 1, 2, -0.5f}}, {{"A", "B"}});
        game::WayPoint& b = g.Point("B");
        // The rotation, the connected station and the bake give b values that differ from a fresh
        // point's. The checks below can then show that the copy does not take them over.
        b.gameObject().transform().localRotation = 30.0f;
        auto& station = g.eng.CreateObject("Station").AddComponent<game::BaseObject>();
        b.AddObjectToConnectedList(station);
        g.builder.BakeGraph();

        game::WayPoint& copy = g.builder.CreateNewWayPoint(b, c.isVertical);
        engine::GameObject& object = copy.gameObject();
        EXPECT_EQ(object.name(), "WayPoint");
        EXPECT_EQ(object.parent(), &g.points);
        // The copy goes to the end of the container, so the first child, where a bake starts,
        // stays the same.
        EXPECT_EQ(&g.points.child(g.points.childCount() - 1), &object);
        EXPECT_EQ(object.position(), c.expected);
        EXPECT_EQ(object.transform().localRotation, 0.0f);
        EXPECT_EQ(object.fileId(), 0);
        EXPECT_FLOAT_EQ(copy.distanceFromStart(), -1.0f);
        EXPECT_TRUE(copy.connectedObjects().empty());
        EXPECT_EQ(b.connectedObjects().size(), 1u);
        // The copy is linked to its source alone and does not inherit b's edge to A.
        EXPECT_EQ(*g.builder.graph().Neighbours(&copy), (std::vector<game::WayPoint*>{&b}));
        EXPECT_EQ(g.builder.graph().Neighbours(&b)->back(), &copy);
        EXPECT_TRUE(g.builder.graph().Contains(&copy));
    }
}

TEST(GraphBuilderAuthoringTest, CreateWayPointAtPlacesANewPoint) {
    WalkGraph g({{"A", 0, 0, -1.0f}, {"B", 1, 0}}, {{"A", "B"}});
    // The second argument is both the point to copy and the one to connect to. Depth comes from
    // it: B has 0, so the new point gets 0 and not A's -1.
    game::WayPoint& linked = g.builder.CreateWayPointAt({4, 5}, &g.Point("B"));
    EXPECT_EQ(linked.gameObject().position(), (engine::Vec3{4, 5, 0}));
    EXPECT_TRUE(g.builder.AreConnected(g.Point("B"), linked));

    game::WayPoint& lone = g.builder.CreateWayPointAt({7, 8}, nullptr);  // copies the first point
    EXPECT_EQ(lone.gameObject().position(), (engine::Vec3{7, 8, -1.0f}));
    EXPECT_EQ(lone.gameObject().parent(), &g.points);
    // A point made without a source gets an entry with an empty list, so it belongs to the graph
    // but is not linked to the point it was copied from. The ASSERT guards the dereference that
    // follows.
    ASSERT_NE(g.builder.graph().Neighbours(&lone), nullptr);
    EXPECT_TRUE(g.builder.graph().Neighbours(&lone)->empty());

    WalkGraph empty;
    // With no source given and no first point to fall back on, there is nothing to copy, so the
    // call throws.
    EXPECT_THROW(empty.builder.CreateWayPointAt({0, 0}, nullptr), std::runtime_error);
}

// A new point is placed in its source's container, so a source that has none makes the call throw.
TEST(GraphBuilderAuthoringTest, APointOutsideAContainerCannotBeCopied) {
    WalkGraph g;
    auto& loose = g.eng.CreateObject("Loose").AddComponent<game::WayPoint>();
    EXPECT_THROW(g.builder.CreateNewWayPoint(loose, false), std::runtime_error);
}

TEST(GraphBuilderAuthoringTest, TestFindPathNamesThePathAndLogsDistances) {
    WalkGraph g({{"A", 0, 0}, {"B", 1.5f, 0}, {"C", 1.5f, 2}, {"Other", 9, 9}}, {{"A", "B"}, {"B", "C"}});
    g.builder.BakeGraph();
    g.builder.setTestPoints(&g.Point("C"), &g.Point("A"));
    engine::LogCapture log;
    auto path = g.builder.TestFindPath();
    ASSERT_TRUE(path);
    // Points on the path are named by their position in it, counted from the test start, and other
    // points get an empty name. This also replaces the name "Start" that the bake gave to A.
    EXPECT_EQ(g.Point("C").gameObject().name(), "0");
    EXPECT_EQ(g.Point("B").gameObject().name(), "1");
    EXPECT_EQ(g.Point("A").gameObject().name(), "2");
    EXPECT_EQ(g.Point("Other").gameObject().name(), "");
    // One line is logged for each point of the path, with its baked distance: C is 1.5 + 2 = 3.5,
    // B is 1.5 and A is 0.
    EXPECT_EQ(log.Text(), "<color=cyan>3.5</color>\n<color=cyan>1.5</color>\n<color=cyan>0</color>\n");

    g.builder.setTestPoints(&g.Point("A"), &g.Point("Other"));
    engine::LogCapture none;
    EXPECT_FALSE(g.builder.TestFindPath());
    EXPECT_EQ(none.Text(), "<color=red>No Path!</color>\n");
    // C was named "0" by the first run. A search that fails still clears the old names, so no
    // numbers from an earlier path remain.
    EXPECT_EQ(g.Point("C").gameObject().name(), "");
}

// ---------------------------------------------------------------------------------------
// Scene files

TEST(GraphBuilderSceneTest, BakedSceneReloadsBakedWithTheSamePaths) {
    // A small restaurant floor: a 4 x 3 grid, a corridor to the door and a separate kitchen.
    std::vector<PointAt> points;
    std::vector<std::pair<std::string, std::string>> edges;
    // The column comes first, then the row: G30 is the right end of the bottom row. One digit each
    // is enough for a 4 x 3 grid.
    auto name = [](int x, int y) { return "G" + std::to_string(x) + std::to_string(y); };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            points.push_back({name(x, y), 1.5f * static_cast<float>(x), 1.2f * static_cast<float>(y), -0.1f});
            // Linking only to the left and lower neighbours adds each grid edge once, 9 across and
            // 8 up. Both ends are in the points list by then, since rows are filled from the
            // bottom left.
            if (x > 0) edges.emplace_back(name(x - 1, y), name(x, y));
            if (y > 0) edges.emplace_back(name(x, y - 1), name(x, y));
        }
    points.push_back({"Door", 7.0f, -2.0f});
    points.push_back({"Hall", 5.0f, -1.0f});
    edges.emplace_back("G30", "Hall");
    edges.emplace_back("Hall", "Door");
    edges.emplace_back("G00", "G11");  // a diagonal shortcut
    points.push_back({"Kitchen", -5, 5});
    points.push_back({"Oven", -6, 5});
    // The kitchen has no edge to the floor, so some of the recorded pairs have no path, and that
    // result must survive the reload as well.
    edges.emplace_back("Kitchen", "Oven");

    WalkGraph g(points, edges);
    g.builder.BakeGraph();
    // Holds a result for each ordered pair, 16 x 16 = 256, including the empty ones. Both
    // directions are kept because equal routes may be settled differently.
    std::map<std::pair<std::string, std::string>, std::optional<Names>> before;
    std::map<std::string, float> distances;
    for (const PointAt& a : points) {
        distances[a.name] = g.Point(a.name).distanceFromStart();
        for (const PointAt& b : points) before[{a.name, b.name}] = g.Path(a.name, b.name);
    }
    // Names as objects carry them after the bake (the first child is now "Start").
    const nlohmann::json written = engine::SceneSerializer::Write(g.eng.activeScene());
    const std::string text = written.dump(2);

    engine::Engine reloaded;
    reloaded.LoadSceneFromJson("Level", text, "Level.json");
    auto* builder = reloaded.FindObjectOfType<game::GraphBuilder>();
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->container(), nullptr);
    // The mapping below pairs points with children by index, so the counts must agree. Names would
    // not do, as the first child's has changed.
    ASSERT_EQ(builder->container()->childCount(), points.size());
    std::map<std::string, game::WayPoint*> byName;  // same order as the points were added
    for (std::size_t i = 0; i < points.size(); ++i)
        byName[points[i].name] = builder->container()->child(i).GetComponent<game::WayPoint>();
    EXPECT_EQ(builder->container()->child(0).name(), "Start");

    for (const PointAt& a : points) {
        ASSERT_NE(byName[a.name], nullptr);
        // Compared exactly, without a float tolerance. The search settles ties by comparing these
        // values, so a small change from the trip through text could turn a path.
        EXPECT_EQ(byName[a.name]->distanceFromStart(), distances[a.name]) << a.name;
        for (const PointAt& b : points) {
            auto path = builder->FindPath(byName[a.name], byName[b.name]);
            std::optional<Names> names;
            // names stays empty when there is no path. When there is one it is set first, so the
            // path from a point to itself becomes an empty list and matches the earlier result.
            if (path) {
                names.emplace();
                for (game::WayPoint* p : *path)
                    for (const auto& [n, w] : byName)
                        if (w == p) names->push_back(n);
            }
            EXPECT_EQ(names, (before[{a.name, b.name}])) << a.name << " to " << b.name;
        }
    }
    // And written again, the objects are the same.
    EXPECT_TRUE(engine::SceneSerializer::Write(reloaded.activeScene())["objects"] == written["objects"]);
}

TEST(GraphBuilderSceneTest, GraphFieldsReadFromAFile) {
    // References give an object's id, with or without a component name, and both forms lead to the
    // WayPoint here. The distances 0 and 2 are read from the fields, so the search below works
    // without a bake.
    const char* scene = R"({ "scene": "G", "objects": [
        { "id": 1, "name": "Graph", "components": [ { "type": "GraphBuilder", "fields": {
            "_graph": { "entries": [
                { "key": { "ref": 3 }, "value": { "list": [ { "ref": 4 } ] } },
                { "key": { "ref": 4, "component": "WayPoint" }, "value": { "list": [ { "ref": 3 }, null ] } } ] },
            "_testStart": { "ref": 3 }, "_testEnd": null } } ] },
        { "id": 2, "name": "Points", "children": [3, 4] },
        { "id": 3, "name": "A", "components": [ { "type": "WayPoint", "fields": { "_distanceFromStart": 0 } } ] },
        { "id": 4, "name": "B", "transform": { "position": [2, 0] },
          "components": [ { "type": "WayPoint", "fields": { "_distanceFromStart": 2 } } ] } ] })";
    engine::Engine eng;
    eng.LoadSceneFromJson("G", scene, "G.json");
    auto* builder = eng.FindObjectOfType<game::GraphBuilder>();
    ASSERT_NE(builder, nullptr);
    auto* a = eng.activeScene().Find("Points/A")->GetComponent<game::WayPoint>();
    auto* b = eng.activeScene().Find("Points/B")->GetComponent<game::WayPoint>();
    EXPECT_EQ(builder->testStart(), a);
    EXPECT_EQ(builder->testEnd(), nullptr);
    // No field of the builder names a container. It is found as the object that holds the graph's
    // points.
    EXPECT_EQ(builder->container(), eng.activeScene().Find("Points"));
    // An empty reference in a neighbour list is passed over.
    EXPECT_EQ(builder->FindPath(b, a), (std::optional<game::GraphBuilder::Path>{{b, a}}));
}

TEST(GraphBuilderSceneTest, ANeighbourThatIsNotAPointIsAnError) {
    // The neighbour refers to id 1, the Graph object itself, which carries a GraphBuilder but no
    // WayPoint. Loading must stop there instead of storing an empty neighbour.
    const char* scene = R"({ "scene": "G", "objects": [
        { "id": 1, "name": "Graph", "components": [ { "type": "GraphBuilder", "fields": {
            "_graph": { "entries": [ { "key": { "ref": 2 }, "value": { "list": [ { "ref": 1 } ] } } ] } } } ] },
        { "id": 2, "name": "A", "components": [ { "type": "WayPoint" } ] } ] })";
    engine::Engine eng;
    try {
        eng.LoadSceneFromJson("G", scene, "G.json");
        // Reached only if loading succeeds. An exception of another type is not caught below and
        // fails the test too.
        FAIL() << "loaded";
    } catch (const engine::SerializationError& e) {
        const std::string message = e.what();
        // The message has to lead to the faulty spot by file, object and field. The search is
        // case-sensitive, so the text "_graph" does not satisfy the check for "Graph".
        EXPECT_NE(message.find("G.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Graph"), std::string::npos) << message;
        EXPECT_NE(message.find("_graph"), std::string::npos) << message;
    }
}

}  // namespace
