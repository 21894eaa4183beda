/*
 * Turns a worker's task events into a price label: a task with an item in one of the two
 * delivering states shows the price, and anything else hides the label. Start hides it through the
 * same path before it subscribes.
 */
#include "game/core/orders/WorkerUIProvider.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskInfo.h"
#include "game/common/ITextTarget.h"

namespace game {

REGISTER_COMPONENT(WorkerUIProvider, engine::Component);

void WorkerUIProvider::Fields(engine::FieldVisitor& v, WorkerUIProvider& self) {
    v("_worker", self._worker);
    v("_resourcePriceText", self._resourcePriceText);
}

void WorkerUIProvider::UpdateUI(TaskInfoPtr info) {
    const bool carrying =
        info && info->resource &&
        (info->status == ETaskStatus::deliveringFromHolder || info->status == ETaskStatus::deliveringToEndPoint);
    // The text is set before the label is switched on, so it does not appear with the previous
    // item's price.
    if (carrying && _resourcePriceText) _resourcePriceText->SetText(info->resource->price().ToDisplayString());
    ShowLabel(carrying);
}

void WorkerUIProvider::ShowLabel(bool shown) {
    // The cast crosses from the text interface to the component that owns the object. It gives
    // null for an unset label too, which is then skipped.
    if (auto* label = dynamic_cast<engine::Component*>(_resourcePriceText)) label->gameObject().SetActive(shown);
}

void WorkerUIProvider::Start() {
    // A task without an item: the label starts hidden.
    UpdateUI(std::make_shared<TaskInfo>(nullptr, nullptr, nullptr));
    if (!_worker) {
        engine::Log::Error("WorkerUIProvider on '" + gameObject().name() + "' has no worker (_worker)");
        return;
    }
    // Both events share one handler because the task's status alone decides whether the label
    // shows.
    _subscriptions.push_back(_worker->OnStartDelivering.Connect(this, &WorkerUIProvider::UpdateUI));
    _subscriptions.push_back(_worker->OnTaskFinished.Connect(this, &WorkerUIProvider::UpdateUI));
}

}  // namespace game
