/*
 * Checks the coins that fly from a place in the world to the counter on the screen. The flight
 * listens to the clients controller's coin effect event, turns the world place into a screen spot
 * and sends out copies of a template coin, each carried by its own BasicMovements. Coins that
 * arrive, or are cut short, go to a pool from which the next flight takes them. The tests raise
 * the event or call Launch, run frames until no coin is flying, then look at the pool and at the
 * number of coin objects.
 */
#include "game/ui/CoinsFlight.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"
#include "game/core/orders/ClientsController.h"
#include "game/ui/BasicMovements.h"

namespace {

using game::BasicMovements;
using game::CoinsFlight;

// A camera over the world, a clients controller whose coin effects the flight follows, and a
// screen canvas with the counter (its centre at screen point (100, 40)) and the flight layer
// holding the coin template.
constexpr const char* kScene = R"({ "scene": "Flight", "objects": [
  { "id": 1, "name": "Main Camera", "components": [ { "type": "Camera", "fields": { "_orthographicSize": 5 } } ] },
  { "id": 2, "name": "Clients", "components": [ { "type": "ClientsController" } ] },
  { "id": 3, "name": "Interface", "children": [4, 5], "components": [
    { "type": "Canvas", "fields": { "_renderMode": "screenSpace" } } ] },
  { "id": 4, "name": "Counter", "components": [
    { "type": "RectTransform", "fields": { "_anchorMin": [0, 1], "_anchorMax": [0, 1], "_pivot": [0.5, 0.5],
                                            "_anchoredPosition": [100, -40], "_sizeDelta": [40, 40] } } ] },
  { "id": 5, "name": "Coins Flight", "children": [6], "components": [
    { "type": "RectTransform", "fields": { "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0] } },
    { "type": "CoinsFlight", "fields": {
        "_clientsController": { "ref": 2, "component": "ClientsController" },
        "_counter": { "ref": 4, "component": "RectTransform" },
        "_coinTemplate": { "ref": 6, "component": "BasicMovements" },
        "_coinsPerFlight": 3, "_spread": 20, "_riseHeight": 40 } } ] },
  { "id": 6, "name": "Coin", "active": false, "components": [
    { "type": "RectTransform", "fields": { "_sizeDelta": [30, 30] } },
    { "type": "Image" },
    { "type": "BasicMovements", "fields": { "moveType": "movePosition", "_moveOnStart": false, "_speed": 1500 } } ] } ] })";

class CoinsFlightTest : public ::testing::Test {
protected:
    // This work is in SetUp because the fatal assertions below return from the function, which a
    // constructor does not allow.
    void SetUp() override {
        eng.LoadSceneFromJson("Flight", kScene, "Flight.json");
        eng.Tick(0.02f);
        flight = eng.FindObjectOfType<CoinsFlight>();
        clients = eng.FindObjectOfType<game::ClientsController>();
        ASSERT_NE(flight, nullptr);
        ASSERT_NE(clients, nullptr);
    }
    static engine::Vec2 ScreenCentre(const engine::GameObject& o) {
        // A missing rectangle is reported as a failure and gives the zero point, so the caller
        // goes on without reading an empty optional.
        const std::optional<engine::UiRect> r = o.GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_TRUE(r.has_value());
        return r ? engine::Vec2{r->x + r->width * 0.5f, r->y + r->height * 0.5f} : engine::Vec2{};
    }
    // Tests the condition before each frame and once more after the last, so success on the final
    // frame still counts. If it holds at the start, no frame is run.
    template <class Predicate>
    bool FramesUntil(Predicate done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng.Tick(0.02f);
        }
        return done();
    }
    std::size_t CoinObjects() const { return flight->gameObject().childCount() - 1; }  // less the template

    engine::Engine eng;
    CoinsFlight* flight = nullptr;
    game::ClientsController* clients = nullptr;
};

TEST_F(CoinsFlightTest, CoinsRiseFromThePlacesScreenSpotAndFlyIntoTheCounterThenGoBackToThePool) {
    const engine::Vec3 place{1.0f, -2.0f, 0.0f};
    // The expected spot comes from the camera's own conversion. The view size given here has to
    // agree with the one the flight works in, or the two spots would differ.
    const SDL_FPoint spot =
        eng.FindObjectOfType<engine::Camera>()->View(540.0f, 960.0f).WorldToScreen({place.x, place.y});
    // The coins are sent while the event is being raised, so they can be checked without running a
    // frame.
    clients->OnCoinsFxPlayed.Invoke(place);

    ASSERT_EQ(flight->flyingCoins().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Side by side around the spot, at most the rise above it.
        const engine::Vec2 c = ScreenCentre(flight->flyingCoins()[i]->gameObject());
        // Three coins with a spread of 20 stand at -20, 0 and 20 from the spot.
        EXPECT_NEAR(c.x, spot.x + (static_cast<float>(i) - 1.0f) * 20.0f, 1e-3f) << i;
        // Screen y grows downwards, so rising means a smaller y: from the spot itself to at most
        // 40 above it.
        EXPECT_LE(c.y, spot.y + 1e-3f) << i;
        EXPECT_GE(c.y, spot.y - 40.0f - 1e-3f) << i;
        EXPECT_TRUE(flight->flyingCoins()[i]->gameObject().activeSelf()) << i;
    }

    // Watch them get there: each coin is last seen on the counter's centre.
    std::vector<BasicMovements*> coins = flight->flyingCoins();
    ASSERT_TRUE(FramesUntil([&] { return flight->flyingCoins().empty(); }, 200)) << "coins still flying";
    // The pointers copied before the flight remain usable, because coins that arrive are switched
    // off and kept, not destroyed. They also keep their last place, which is what is measured
    // here.
    for (BasicMovements* coin : coins) {
        const engine::Vec2 c = ScreenCentre(coin->gameObject());
        EXPECT_NEAR(c.x, 100.0f, 0.01f);
        EXPECT_NEAR(c.y, 40.0f, 0.01f);
        EXPECT_FALSE(coin->gameObject().activeSelf());
    }
    EXPECT_EQ(flight->pooledCoins().size(), 3u);

    // The next flight reuses them.
    clients->OnCoinsFxPlayed.Invoke(place);
    EXPECT_EQ(flight->flyingCoins().size(), 3u);
    EXPECT_TRUE(flight->pooledCoins().empty());
    // Still three objects: the second flight emptied the pool instead of making new copies.
    EXPECT_EQ(CoinObjects(), 3u);
    ASSERT_TRUE(FramesUntil([&] { return flight->flyingCoins().empty(); }, 200));
    EXPECT_EQ(flight->pooledCoins().size(), 3u);
}

TEST_F(CoinsFlightTest, SwitchingTheFlightOffMidwayPutsEveryCoinBack) {
    flight->Launch({-2.0f, 1.0f, 0.0f});
    for (int i = 0; i < 5; ++i) eng.Tick(0.02f);
    // Makes sure that the switch-off really catches coins in the air; with none flying, the checks
    // below would prove nothing about an interrupted flight.
    ASSERT_FALSE(flight->flyingCoins().empty());

    flight->gameObject().SetActive(false);
    EXPECT_TRUE(flight->flyingCoins().empty());
    // The coins are put back during the switch-off itself, as no frame runs in between.
    EXPECT_EQ(flight->pooledCoins().size(), 3u);
    for (BasicMovements* coin : flight->pooledCoins()) EXPECT_FALSE(coin->gameObject().activeSelf());

    // Effects while it is off send nothing; back on, flights work again with the same coins.
    flight->Launch({-2.0f, 1.0f, 0.0f});
    EXPECT_TRUE(flight->flyingCoins().empty());
    flight->gameObject().SetActive(true);
    flight->Launch({-2.0f, 1.0f, 0.0f});
    ASSERT_TRUE(FramesUntil([&] { return flight->flyingCoins().empty(); }, 200));
    EXPECT_EQ(flight->pooledCoins().size(), 3u);
    // The interrupted flight, the refused one and the last one together left just three coin
    // objects, so none was lost or made twice.
    EXPECT_EQ(CoinObjects(), 3u);
}

}  // namespace
