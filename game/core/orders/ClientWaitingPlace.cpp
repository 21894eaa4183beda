/*
 * Ties the members of a waiting place to the scene's field names, so that each place can be
 * authored there.
 */
#include "game/core/orders/ClientWaitingPlace.h"

#include "engine/animation/SkeletonAnimation.h"
#include "game/core/orders/Tip.h"
#include "game/world/WayPoint.h"

namespace game {

void ClientWaitingPlace::Fields(engine::FieldVisitor& v, ClientWaitingPlace& self) {
    v("waitingPlace", self.waitingPlace);
    v("workerApproach", self.workerApproach);
    v("coinsFx", self.coinsFx);
    v("tip", self.tip);
}

}  // namespace game
