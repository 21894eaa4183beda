#pragma once
// The records a purchase service and the game exchange: what the game sells (its catalogue),
// what the store knows of each product (its price), one purchase as the store reports it, and
// why a purchase or the store's start failed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace engine {

// A consumable product can be bought again and again; a non-consumable one once per player.
enum class ProductType { Consumable, NonConsumable };

enum class PurchaseFailureReason {
    PurchasingUnavailable,    // the store has not started, or refuses purchases on this device
    ExistingPurchasePending,  // another purchase waits for the player's answer
    ProductUnavailable,       // no such product, or it is not on sale
    UserCancelled,            // the player said no
    DuplicateTransaction,     // a non-consumable product that is already bought (or paid, not delivered yet)
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// What the game sells: the product's id in the store and its type.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// A product as the store lists it once started.
struct Product {
    ProductDefinition definition;
    // The price in the player's currency (4.99) and its ISO 4217 code ("EUR").
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
    // On sale: listed by the store, and for a non-consumable product not bought yet.
    bool availableToPurchase = false;
    // A non-consumable product the player has bought (its purchase was completed).
    bool owned = false;
};

// One purchase the store confirmed: paid for, and waiting for the game to complete it once it
// has delivered what was bought. The transaction id is the store's and unique.
struct Purchase {
    std::string productId;
    std::string transactionId;
};

// What the game answers when it is told of a purchase: Complete once it has delivered it (the
// store then forgets the purchase, in the same store transaction), Pending to complete it later
// with PurchaseService::CompletePurchase.
enum class PurchaseProcessingResult { Complete, Pending };

}  // namespace engine

template <>
struct engine::EnumNames<engine::PurchaseFailureReason> {
    static constexpr std::array<std::string_view, 5> kNames{"PurchasingUnavailable", "ExistingPurchasePending",
                                                            "ProductUnavailable", "UserCancelled",
                                                            "DuplicateTransaction"};
};

template <>
struct engine::EnumNames<engine::InitializationFailureReason> {
    static constexpr std::array<std::string_view, 3> kNames{"PurchasingUnavailable", "NoProductsAvailable",
                                                            "AppNotKnown"};
};
