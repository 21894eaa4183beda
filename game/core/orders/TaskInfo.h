#pragma once
// One item for one customer, moving through the stages of ETaskStatus. Workers, stations and
// holders are filled in and cleared as the stages pass; all pointers are non-owning.
#include "game/core/orders/ETaskStatus.h"

namespace game {

class AbstractClient;
class AbstractWorker;
class Factory;
class Resource;
class ResourceHolder;

class TaskInfo {
public:
    TaskInfo(ETaskStatus status, Resource* resource, AbstractWorker* worker, AbstractClient* client);
    // A new task: status pending.
    TaskInfo(Resource* resource, AbstractWorker* worker, AbstractClient* client);

    ETaskStatus status;
    Resource* resource;      // null once the item has been handed over
    AbstractWorker* worker;  // the worker on the current stage, null between stages
    Factory* factory;        // the reserved station, null until reserved and after the item is ready
    AbstractClient* client;
    ResourceHolder* holder;  // null when the item is delivered directly
};

}  // namespace game
