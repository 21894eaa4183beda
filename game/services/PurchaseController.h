#pragma once
// The shop's packs of coins and gems, sold through the platform's purchase service
// (engine::PurchaseService; on the desktop the sandbox store).
//
// When the controller starts it waits, a frame at a time, for the purchase service, then starts
// it with every consumable pack as a consumable product and every non-consumable pack as a
// non-consumable one. The shop's buttons call PurchaseConsumable / PurchaseNonConsumable with
// the pack's index in its list; the store asks the player, and a confirmed purchase comes back
// through ProcessPurchase.
//
// A confirmed purchase is credited by its product id, whichever pack was started last: one left
// waiting by an earlier run is credited at the next start like any other. Before crediting, the
// save is backed up ("purchase"). Every reward of the pack is put to the balances in the pack's
// order, and the purchase is completed, in one player action with the store forgetting it: a
// kill leaves it paid and uncredited (credited at the next start) or credited and completed,
// never credited twice. A purchase of a product the controller does not sell is kept by the
// store uncompleted, for a build that knows it.
//
// Non-consumable packs are credited once ever: their ids are saved in
// "purchased_non_consumables" with the credit, a second purchase is refused (DuplicateTransaction)
// before the store is asked, and a confirmation of one already credited is completed without a
// second credit. The store refuses them as well once it has completed them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SessionEvent.h"
#include "engine/core/SessionValue.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/services/IPurchaseListener.h"
#include "engine/services/PurchaseService.h"
#include "game/services/ShopProductPack.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class PurchaseController : public engine::Component, public engine::IPurchaseListener {
public:
    static constexpr std::string_view _boughtNonConsumablesPrefName = "purchased_non_consumables";
    // The desktop store's prices.
    static constexpr std::string_view kSandboxListing = "Configs/Shop/SandboxStore";

    std::vector<ShopProductPack> consumable;
    std::vector<ShopProductPack> nonConsumable;
    // The index, in its list, of the pack whose purchase was started last.
    int currentProductIndex = 0;

    // The started store; null until it reports success.
    static inline engine::SessionValue<engine::PurchaseService*> m_StoreController;
    static inline engine::SessionValue<bool> _isEnabled;
    bool isInitialized() const { return m_StoreController && _isEnabled && _initializedHere; }

    // A pack was bought (the purchase data), before its rewards are credited.
    static inline engine::SessionEvent<const engine::Purchase&> OnSuccessfullPurchaseConsumable;
    static inline engine::SessionEvent<const engine::Purchase&> OnSuccessfullPurchaseNonConsumable;
    // A pack's rewards were credited.
    static inline engine::SessionEvent<const ShopProductPack&> OnPurchaseConsumableShopProduct;
    static inline engine::SessionEvent<const ShopProductPack&> OnPurchaseNonConsumableShopProduct;
    // A purchase failed or could not start; the product is null when the store does not list it.
    static inline engine::SessionEvent<const engine::Product*, engine::PurchaseFailureReason> PurchaseFailed;
    // The store started: prices can be shown.
    static inline engine::SessionEvent<> OnStoreInitialized;

    // For the shop's buttons: buy the pack at `index` of its list.
    void PurchaseConsumable(int index);
    void PurchaseNonConsumable(int index);

    // The price of a product as the shop shows it: the whole part of its price, a space and
    // the currency code ("4 EUR" for 4.99 EUR). Nothing before the store started or for a
    // product it does not list.
    static std::optional<std::string> GetCost(std::string_view id);
    // The amount of the first reward of the pack with that id in the chosen list; 0 without one.
    float CheckProductAmount(std::string_view id, bool isConsumable) const;
    // The pack with that id in either list, or null.
    const ShopProductPack* FindPack(std::string_view id) const;
    // A non-consumable pack already credited: it is not sold again.
    bool WasBought(std::string_view id) const;

    // The sandbox store over the engine's save, priced by kSandboxListing; null (logged) when the
    // listing cannot be read: the game then runs without a shop.
    static std::unique_ptr<engine::PurchaseService> StartSandboxStore(engine::Engine& engine);

    // The purchase service's calls.
    void OnInitialized() override;
    void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Purchase& purchase) override;
    void OnPurchaseFailed(const engine::Product* product, engine::PurchaseFailureReason reason) override;

    static void Fields(engine::FieldVisitor& v, PurchaseController& self);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine InitializeStore();
    void PurchaseProduct(const std::vector<ShopProductPack>& packs, int index);
    void Credit(const ShopProductPack& pack);
    std::vector<std::string> BoughtNonConsumables() const;

    // The packs' table among the resources; empty to keep the lists as set.
    std::string _productsTable = "Configs/Shop/ShopProducts";
    engine::PurchaseService* _service = nullptr;
    bool _initializedHere = false;
};

}  // namespace game
