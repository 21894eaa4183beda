/*
 * Turns a world position into a point on the canvas and sends a row of coins from there to the
 * counter, with one Fly routine for each coin. Launch takes coins from the pool, or copies the
 * template when it is empty, and lists them in _flying. Fly raises the coin itself, then hands it
 * to the coin's own BasicMovements and waits for that to stop. ReturnCoin is the one way back into
 * the pool, used on arrival, on switching off and when a routine does not start.
 */
#include "game/ui/CoinsFlight.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/orders/ClientsController.h"
#include "game/ui/BasicMovements.h"

namespace game {

REGISTER_COMPONENT(CoinsFlight, engine::Component);

namespace {

// A coin with a rectangle is placed through it; any other coin is placed through its transform and
// keeps its z.
void Place(BasicMovements& coin, engine::Vec2 local) {
    if (auto* rect = coin.GetComponent<engine::RectTransform>()) rect->setLocalPosition(local);
    else coin.transform().localPosition = {local.x, local.y, coin.transform().localPosition.z};
}

}  // namespace

void CoinsFlight::Fields(engine::FieldVisitor& v, CoinsFlight& self) {
    v("_clientsController", self._clientsController);
    v("_camera", self._camera);
    v("_counter", self._counter);
    v("_coinTemplate", self._coinTemplate);
    v("_coinsPerFlight", self._coinsPerFlight);
    v("_spread", self._spread);
    v("_riseHeight", self._riseHeight);
    v("_riseDuration", self._riseDuration);
    v("_launchInterval", self._launchInterval);
}

void CoinsFlight::Start() {
    if (!_clientsController) return;
    _coinsFxPlayed = _clientsController->OnCoinsFxPlayed.Connect(this, &CoinsFlight::Launch);
}

void CoinsFlight::OnDisable() {
    // Nothing is left hanging in mid-air: the flights stop and their coins go back.
    StopAllRoutines();
    while (!_flying.empty()) ReturnCoin(_flying.back());
}

const engine::Camera* CoinsFlight::ViewCamera() const {
    if (_camera) return _camera;
    // The camera found is not stored, so without a set camera each launch searches again.
    return engine().FindObjectOfType<engine::Camera>();
}

void CoinsFlight::Launch(engine::Vec3 worldPosition) {
    // A launch while switched off is dropped, since OnDisable has already run and would not
    // collect its coins.
    if (!isActiveAndEnabled()) return;
    if (!_counter || !_coinTemplate) {
        engine::Log::Warning("CoinsFlight on '" + gameObject().name() +
                             "': no counter or coin template to fly coins with");
        return;
    }
    const engine::Camera* camera = ViewCamera();
    const auto* space = GetComponent<engine::RectTransform>();
    if (!camera || !space) {
        engine::Log::Warning("CoinsFlight on '" + gameObject().name() +
                             "': needs a camera in the scene and a RectTransform on its own object");
        return;
    }
    const SDL_FPoint screen = camera->View(engine::Canvas::kScreenWidth, engine::Canvas::kScreenHeight)
                                  .WorldToScreen({worldPosition.x, worldPosition.y});
    const std::optional<engine::Vec2> local = space->ScreenToLocal({screen.x, screen.y});
    if (!local) return;

    // A negative count from the scene launches nothing.
    const int count = std::max(_coinsPerFlight, 0);
    for (int i = 0; i < count; ++i) {
        BasicMovements* coin = TakeCoin();
        // The row is centred on the place: 4 coins with a spread of 18 start at -27, -9, 9 and 27.
        const float offset = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * _spread;
        const engine::Vec2 from{local->x + offset, local->y};
        // Placing comes before switching on, so a reused coin does not show where its last flight
        // ended. It then waits visibly at its start until its delay is over.
        Place(*coin, from);
        coin->gameObject().SetActive(true);
        _flying.push_back(coin);
        // An empty handle means no routine is left to bring the coin back, so it is returned here.
        if (!StartRoutine(Fly(coin, from, static_cast<float>(i) * _launchInterval))) ReturnCoin(coin);
    }
}

engine::Routine CoinsFlight::Fly(BasicMovements* coin, engine::Vec2 from, float delay) {
    if (delay > 0.0f) {
        auto wait = engine::WaitSeconds{delay};
        co_await wait;
    }
    // Up from the place first, slowing at the top, so that each coin is seen to leave it.
    for (float t = 0.0f;;) {
        t += engine().time().deltaTime();
        // A duration of zero or less puts the coin at the top at once and avoids the division.
        const float k = _riseDuration > 0.0f ? std::min(t / _riseDuration, 1.0f) : 1.0f;
        // Halfway through the time k is 0.5 and eased is 0.75, so with a height of 50 the coin is
        // already 37.5 up.
        const float eased = 1.0f - (1.0f - k) * (1.0f - k);
        Place(*coin, {from.x, from.y + _riseHeight * eased});
        // Leaving before the wait lets the flight to the counter begin in the frame that reaches
        // the top.
        if (k >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    coin->moveType = BasicMovements::MoveType::movePosition;
    // The target must be set before StartMoving, which chooses no movement step without one.
    coin->ChangeTargetRect(_counter);
    coin->StartMoving();
    auto arrived = engine::WaitUntil{[coin] { return !coin->isMoving(); }};
    co_await arrived;
    ReturnCoin(coin);
}

BasicMovements* CoinsFlight::TakeCoin() {
    // Copies are made only when no idle coin is left, and they are kept for later flights.
    if (!_pool.empty()) {
        BasicMovements* coin = _pool.back();
        _pool.pop_back();
        return coin;
    }
    engine::GameObject& copy = engine().Instantiate(_coinTemplate->gameObject(), &gameObject());
    copy.SetActive(false);
    auto* coin = copy.GetComponent<BasicMovements>();
    // The flight decides when a coin starts moving.
    coin->setMoveOnStart(false);
    return coin;
}

void CoinsFlight::ReturnCoin(BasicMovements* coin) {
    // Without a target a step still under way ends by itself on the coin's next frame.
    coin->ChangeTargetRect(nullptr);
    coin->gameObject().SetActive(false);
    std::erase(_flying, coin);
    // The search keeps a coin returned twice from being listed twice, which would hand it to two
    // flights at once.
    if (std::find(_pool.begin(), _pool.end(), coin) == _pool.end()) _pool.push_back(coin);
}

}  // namespace game
