#pragma once
// The price above a worker who carries an item. It listens to its worker: shown with the item's
// price while the worker carries it (to the customer or to a holder), hidden otherwise.
// The label is any text label that implements ITextTarget next to engine::Component; it is
// shown and hidden by switching the label's object on and off.
//   { "type": "WorkerUIProvider", "fields": { "_worker": { "ref": 12, "component": "Chef" },
//     "_resourcePriceText": { "ref": 14 } } }
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/AbstractWorker.h"

namespace game {

class ITextTarget;

class WorkerUIProvider : public engine::Component {
public:
    // Shows the price while `info` is being carried with its item; hides the label otherwise.
    void UpdateUI(TaskInfoPtr info);

    AbstractWorker* worker() const { return _worker; }
    static void Fields(engine::FieldVisitor& v, WorkerUIProvider& self);

protected:
    void Start() override;

private:
    void ShowLabel(bool shown);

    AbstractWorker* _worker = nullptr;
    ITextTarget* _resourcePriceText = nullptr;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
