/*
 * Checks that sending a customer away and picking a tip each report one coin effect, with its
 * position. The fixture collects the reported positions in order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ClientsTestScene.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "game/economy/CurrencyController.h"

namespace clients_test {
namespace {

// The interface follows the coin effects through OnCoinsFxPlayed: it hears each one, at the
// effect's own position.
class ClientsCoinsFxEventTest : public ClientsFloorFixture {
protected:
    void OpenFloor() {
        Open({.places = 2, .startNewClientOffset = 1.0f, .maxClients = 1});
        game::CurrencyController::UseStore(&eng->store());
        controller().OnCoinsFxPlayed += engine::Delegate<engine::Vec3>(this, &ClientsCoinsFxEventTest::Heard);
    }
    void TearDown() override {
        // The currency store is set statically and would outlast the test, so it is cleared before
        // the base fixture tears down.
        game::CurrencyController::UseStore(nullptr);
        ClientsFloorFixture::TearDown();
    }
    void Heard(engine::Vec3 at) { heard.push_back(at); }

    std::vector<engine::Vec3> heard;
};

TEST_F(ClientsCoinsFxEventTest, SendingAwayAndPickingATipTellWhereTheCoinEffectPlays) {
    OpenFloor();
    ASSERT_TRUE(WaitForPending(1));
    game::AbstractClient* client = controller().clients().front();
    // Read while the customer still stands at the place, since the later checks need the index.
    const int place = PlaceIndexOf(*client);
    controller().SendAway(client, Coins(2.0f));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], coinsFx(place).gameObject().position());

    // Called directly, without a tap, to test the report alone.
    controller().TipPicked(&tip(place));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], coinsFx(place).gameObject().position());
}

}  // namespace
}  // namespace clients_test
