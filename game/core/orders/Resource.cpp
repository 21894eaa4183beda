/*
 * Builds, loads, compares and prints an item's selling terms.
 */
#include "game/core/orders/Resource.h"

#include "game/common/ScalableCurrencyFieldTraits.h"

namespace game {

Resource::Resource(EResourceType type, ScalableCurrency price, float weight)
    : _type(type), _price(price), _weight(weight) {}

void Resource::Fields(engine::FieldVisitor& v, Resource& self) {
    v("_type", self._type);
    v("_price", self._price);
    v("weight", self._weight);
}

bool Resource::Equals(const Resource* a, const Resource* b) {
    // Comparing the pointers themselves here keeps a null from being dereferenced below.
    if (a == nullptr || b == nullptr) return a == b;
    // Weight doesn't count: coffee at 5 with weight 1 equals coffee at 5 with weight 3.
    return a->_type == b->_type && a->_price == b->_price;
}

std::string Resource::ToString() const { return std::string(game::ToString(_type)) + " " + _price.ToString(); }

}  // namespace game
