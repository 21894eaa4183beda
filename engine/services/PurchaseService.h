#pragma once
// The platform's in-app purchase service as the game sees it. The game starts it with its
// catalogue and a listener, looks products up (prices, whether they are on sale), starts
// purchases, and completes each confirmed purchase once it has delivered it. The service keeps
// every confirmed purchase until it is completed, across runs: one confirmed while the game was
// killed is told to the listener again at the next start.
//
// On the desktop the service is SandboxPurchaseService: no money is involved.
#include <string_view>
#include <vector>

#include "engine/services/IPurchaseListener.h"
#include "engine/services/PurchaseTypes.h"

namespace engine {

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Starts the store with the products the game sells; the listener hears OnInitialized or
    // OnInitializeFailed, then every confirmed purchase not completed yet. A second call (the
    // next restaurant's controller) starts it again for the new listener.
    virtual void Initialize(std::vector<ProductDefinition> catalogue, IPurchaseListener& listener) = 0;
    // The listener going away: nothing is told to it afterwards. Purchases stay as they are.
    virtual void RemoveListener(const IPurchaseListener& listener) = 0;
    virtual bool initialized() const = 0;

    // The product with this id, or null when the store does not list it (or has not started).
    virtual const Product* FindProduct(std::string_view id) const = 0;
    // Starts buying the product; the answer comes through the listener.
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // The game has delivered the purchase: the store forgets it (a non-consumable product stays
    // owned). A transaction id it does not hold is ignored.
    virtual void CompletePurchase(std::string_view transactionId) = 0;
};

}  // namespace engine
