#pragma once
// One one-shot upgrade of a restaurant, bought once with coins: a line that cooks faster or
// sells dearer, every line selling dearer, chefs or waiters walking faster, one more chef,
// customers walking faster, room for more customers. Levels list the upgrades they offer by id.
#include <string>

#include "game/common/EResourceType.h"
#include "game/common/ScalableCurrency.h"
#include "game/upgrades/EAffectorTargetType.h"
#include "game/upgrades/EAffectorType.h"

namespace game {

class Affector {
public:
    std::string id;  // key of the table, of the levels' lists and of the cards
    EAffectorTargetType targetType = EAffectorTargetType::factory;
    EAffectorType affectorType = EAffectorType::time;
    // The multiplier (`time`, `price`) or, cut toward zero to a whole number, the increment (`plus`).
    float factor = 1.0f;
    ScalableCurrency price;  // in coins
    std::string titleId;     // the card's title and body, localised
    std::string bodyId;

    // The line of a `factory` upgrade.
    EResourceType GetFactoryResourceType() const { return _factoryResourceType; }
    // For `workers` with `time`: chefs (true) or waiters (false).
    bool IsWorkerChef() const { return _isChef; }
    // The increment of a `plus` upgrade.
    int Increment() const { return static_cast<int>(factor); }

    void setFactoryResourceType(EResourceType type) { _factoryResourceType = type; }
    void setIsChef(bool isChef) { _isChef = isChef; }

private:
    EResourceType _factoryResourceType = EResourceType::coffee;
    bool _isChef = true;
};

}  // namespace game
