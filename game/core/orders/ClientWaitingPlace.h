#pragma once
// One waiting place of the restaurant, authored with the scene: where the customer stands,
// where a worker stands to serve it, the coin effect played there and the place's tip.
#include "engine/scene/FieldVisitor.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class Tip;
class WayPoint;

struct ClientWaitingPlace {
    WayPoint* waitingPlace = nullptr;
    WayPoint* workerApproach = nullptr;
    engine::SkeletonAnimation* coinsFx = nullptr;
    Tip* tip = nullptr;

    static void Fields(engine::FieldVisitor& v, ClientWaitingPlace& self);
};

}  // namespace game
