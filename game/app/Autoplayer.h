#pragma once
// A scripted player for the headless simulator and the offscreen run: a few times a second it
// does what a patient player would do with the taps the game offers: unpack delivered
// stations, open a line it can afford, buy the cheapest affordable upgrade, collect tips, and
// move out to the next restaurant once every line is at its maximum.
// It uses the same public calls the bubbles' buttons and the tap routing make; it never
// reaches into private state. It also counts what the run's summary reports.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/app/ISummaryProvider.h"
#include "game/core/orders/EResourceType.h"
#include "game/economy/ECurrencyType.h"
#include "game/economy/ScalableCurrency.h"

namespace game {

class Resource;
class AbstractClient;
class ClientsController;
class Tip;

class Autoplayer : public engine::Component, public ISummaryProvider {
public:
    static void Fields(engine::FieldVisitor& v, Autoplayer& self);
    void AddSummary(SummaryLines& lines) const override;

    int customersServed() const { return _customersServed; }
    const ScalableCurrency& coinsEarned() const { return _coinsEarned; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Play();
    bool MoveOut();
    bool UnpackBoxes();
    bool OpenOrUpgradeLines();
    void CollectTips();
    void CountPut(ECurrencyType type, ScalableCurrency amount);
    void CountDelivery(Resource* resource, AbstractClient* client);
    void NoteTip(Tip* tip);
    void ForgetTips(const std::string& scene);

    float _thinkInterval = 0.5f;  // seconds between two decisions, like a player's taps
    float _sinceLastThink = 0.0f;
    int _customersServed = 0;
    ScalableCurrency _coinsEarned;
    bool _subscribed = false;
    ClientsController* _countingDeliveries = nullptr;
    std::vector<Tip*> _shownTips;
};

}  // namespace game
