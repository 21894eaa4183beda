/*
 * Pins down how a WayPoint keeps the objects bound to it, whether code or a scene file binds them.
 * Two tests build objects directly on an Engine and bind them through calls. The last one loads
 * the same relations from JSON and checks that ids in the file became pointers on both sides.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "game/world/BaseObject.h"
#include "game/world/WayPoint.h"

namespace {

// Something bindable that is not a placed object.
class Bindable : public game::IPathBindable {
public:
    // Stays empty, since nothing fills _points; the class passes as a bindable without being a
    // BaseObject.
    const std::vector<game::WayPoint*>& connectedWayPoints() const override { return _points; }

private:
    std::vector<game::WayPoint*> _points;
};

TEST(WayPointTest, ConnectedObjectsAreKeptOnceEach) {
    engine::Engine eng;
    auto& point = eng.CreateObject("P").AddComponent<game::WayPoint>();
    auto& station = eng.CreateObject("Station").AddComponent<game::BaseObject>();
    auto& holder = eng.CreateObject("Holder").AddComponent<game::BaseObject>();
    // A fresh point, neither baked nor loaded with a value, reports -1.
    EXPECT_FLOAT_EQ(point.distanceFromStart(), -1.0f);

    point.AddObjectToConnectedList(station);
    point.AddObjectToConnectedList(holder);
    // The second add of station must change neither the count nor its first place.
    point.AddObjectToConnectedList(station);
    EXPECT_EQ(point.connectedObjects(), (std::vector<game::BaseObject*>{&station, &holder}));

    EXPECT_TRUE(point.RemoveObjectFromConnectedList(station));
    EXPECT_FALSE(point.RemoveObjectFromConnectedList(station));
    EXPECT_EQ(point.connectedObjects(), (std::vector<game::BaseObject*>{&holder}));
}

TEST(WayPointTest, OnlyPlacedObjectsCanBeBound) {
    engine::Engine eng;
    auto& point = eng.CreateObject("P").AddComponent<game::WayPoint>();
    Bindable other;
    // Adding a foreign bindable throws, while removing it just reports false, as for an object
    // that was not bound.
    EXPECT_THROW(point.AddObjectToConnectedList(other), std::invalid_argument);
    EXPECT_FALSE(point.RemoveObjectFromConnectedList(other));
    EXPECT_TRUE(point.connectedObjects().empty());
}

TEST(WayPointTest, BindingsAndDistanceAreSceneData) {
    // Refs are object ids. Station points ahead to id 2, which has not been read yet at that place
    // in the file.
    const char* scene = R"({ "scene": "W", "objects": [
        { "id": 1, "name": "Station", "components": [ { "type": "BaseObject", "fields": {
            "yOffset": 0.5, "_layer": 2, "_connectedWayPoints": [ { "ref": 2 } ] } } ] },
        { "id": 2, "name": "P", "components": [ { "type": "WayPoint", "fields": {
            "_distanceFromStart": 4.5, "_connectedObjects": [ { "ref": 1 } ] } } ] } ] })";
    engine::Engine eng;
    eng.LoadSceneFromJson("W", scene, "W.json");
    auto* station = eng.activeScene().Find("Station")->GetComponent<game::BaseObject>();
    auto* point = eng.activeScene().Find("P")->GetComponent<game::WayPoint>();
    ASSERT_TRUE(station && point);
    EXPECT_FLOAT_EQ(point->distanceFromStart(), 4.5f);
    EXPECT_EQ(point->connectedObjects(), (std::vector<game::BaseObject*>{station}));
    EXPECT_EQ(station->connectedWayPoints(), (std::vector<game::WayPoint*>{point}));
    EXPECT_EQ(station->layer(), game::EZSortingLayer::layer2);
    EXPECT_FLOAT_EQ(station->yOffset, 0.5f);
    // BaseObject is a ZSortable by name too.
    EXPECT_EQ(eng.activeScene().Find("Station")->GetComponent("ZSortable"), station);
}

}  // namespace
