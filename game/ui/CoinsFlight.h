#pragma once
// Coins that fly into the coin counter: whenever a waiting place plays its coin effect (a
// customer pays, a tip is collected), a few coin icons rise from that place's spot on the
// screen, one after another, and fly to the counter, where they vanish.
//
// The object sits on the screen canvas with a rectangle (stretched over the canvas); the coins
// are its children. The place's world position goes to the screen through the camera and from
// there into this object's space. Coins are copies of `_coinTemplate` (an inactive coin image
// carrying BasicMovements set to movePosition) kept in a pool: a coin that arrives, or that is
// under way when this object is switched off, is hidden and goes back to the pool.
//
// Scene fields: "_clientsController" (whose coin effects it follows), "_camera" (the scene's
// first camera when unset), "_counter" (RectTransform the coins fly to), "_coinTemplate"
// (BasicMovements), "_coinsPerFlight" (default 4), "_spread" (canvas units between
// neighbouring coins at the start, default 18), "_riseHeight" (canvas units, default 50),
// "_riseDuration" (seconds, default 0.25), "_launchInterval" (seconds between two coins
// leaving, default 0.06).
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class BasicMovements;
class ClientsController;

class CoinsFlight : public engine::Component {
public:
    // Sends a flight of coins from this world position to the counter.
    void Launch(engine::Vec3 worldPosition);

    // Coins on their way, and idle coins ready to be reused.
    const std::vector<BasicMovements*>& flyingCoins() const { return _flying; }
    const std::vector<BasicMovements*>& pooledCoins() const { return _pool; }

    static void Fields(engine::FieldVisitor& v, CoinsFlight& self);

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Fly(BasicMovements* coin, engine::Vec2 from, float delay);
    BasicMovements* TakeCoin();
    void ReturnCoin(BasicMovements* coin);
    const engine::Camera* ViewCamera() const;

    ClientsController* _clientsController = nullptr;
    engine::Camera* _camera = nullptr;
    engine::RectTransform* _counter = nullptr;
    BasicMovements* _coinTemplate = nullptr;
    int _coinsPerFlight = 4;
    float _spread = 18.0f;
    float _riseHeight = 50.0f;
    float _riseDuration = 0.25f;
    float _launchInterval = 0.06f;

    std::vector<BasicMovements*> _flying;
    std::vector<BasicMovements*> _pool;
    engine::Subscription _coinsFxPlayed;
};

}  // namespace game
