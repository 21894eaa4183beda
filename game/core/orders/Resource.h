#pragma once
// One item kind with its current selling terms in the restaurant: its type, the coins paid for
// one delivered item and how often customers order it.
//
// Each station line owns exactly one Resource and rewrites its price on upgrades. Orders, tasks
// and the list of orderable items hold pointers to that same instance, never copies, so a
// price change reaches deliveries already under way: a delivery pays the price of the moment.
//
// Two resources are equal when their types and prices are equal; the hash is the type alone,
// so it stays stable while a line's price changes.
#include <cstddef>
#include <string>

#include "engine/scene/FieldVisitor.h"
#include "game/common/EResourceType.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class Resource {
public:
    // Resources are authored with their station line; the default is what an empty record reads as.
    Resource() = default;
    Resource(EResourceType type, ScalableCurrency price, float weight);

    // Authored fields: "_type" (the enumeration's number), "_price" and "weight".
    static void Fields(engine::FieldVisitor& v, Resource& self);

    EResourceType type() const { return _type; }
    const ScalableCurrency& price() const { return _price; }
    void setPrice(const ScalableCurrency& price) { _price = price; }
    float weight() const { return _weight; }

    // Absent resources (null) are equal to each other and to nothing else.
    static bool Equals(const Resource* a, const Resource* b);
    int GetHashCode() const { return static_cast<int>(_type); }
    // "{type} {price}", e.g. "coffee 12.5a".
    std::string ToString() const;

    friend bool operator==(const Resource& a, const Resource& b) { return Equals(&a, &b); }

    // Hash and equality of resource pointers by value, for maps keyed by the shared instances.
    struct PtrHash {
        std::size_t operator()(const Resource* r) const { return r ? static_cast<std::size_t>(r->GetHashCode()) : 0; }
    };
    struct PtrEqual {
        bool operator()(const Resource* a, const Resource* b) const { return Equals(a, b); }
    };

private:
    EResourceType _type = EResourceType::coffee;
    ScalableCurrency _price;
    float _weight = 0.0f;
};

}  // namespace game
