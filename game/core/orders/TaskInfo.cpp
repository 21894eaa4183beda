/*
 * Sets up a new task with neither station nor holder, since both are filled in only at later
 * stages.
 */
#include "game/core/orders/TaskInfo.h"

namespace game {

TaskInfo::TaskInfo(ETaskStatus status, Resource* resource, AbstractWorker* worker, AbstractClient* client)
    : status(status), resource(resource), worker(worker), factory(nullptr), client(client), holder(nullptr) {}

TaskInfo::TaskInfo(Resource* resource, AbstractWorker* worker, AbstractClient* client)
    : TaskInfo(ETaskStatus::pending, resource, worker, client) {}

}  // namespace game
