#pragma once
// What a purchase service tells the game, always on the main thread: that it started (or could
// not), that a purchase was confirmed and is to be delivered, and that one failed.
#include <string>

#include "engine/services/PurchaseTypes.h"

namespace engine {

class IPurchaseListener {
public:
    virtual ~IPurchaseListener() = default;

    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A confirmed purchase: the one the player just made, or one left waiting by an earlier run
    // (repeated at every start until it is completed). The service wraps the call and the
    // completion of a Complete answer in one store transaction: what the listener writes for the
    // purchase is committed together with the store forgetting it, or neither is.
    virtual PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) = 0;
    // `product` is null for an id the store does not list.
    virtual void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) = 0;
};

}  // namespace engine
