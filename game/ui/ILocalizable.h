#pragma once
// A screen element whose texts come from the localisation table. It subscribes its Localize to
// the language-change event when it starts and unsubscribes when it is destroyed, so every
// element alive at a language change fills its texts again, in the order they subscribed.
#include <vector>

#include "engine/core/Subscription.h"

namespace game {

class ILocalizable {
public:
    virtual ~ILocalizable() = default;

    // Fills every text of the element from the table in the current language.
    virtual void Localize() = 0;

    // Subscribes Localize to LocalizationManager::OnLocalizationChanged.
    void InitializeOnStart();
    // Removes that subscription again.
    void FinalizeOnDestroy();

protected:
    ILocalizable() = default;
    ILocalizable(const ILocalizable&) = delete;
    ILocalizable& operator=(const ILocalizable&) = delete;

private:
    // Subscriptions still held; any not finalised go with the element, so a language change
    // never calls into an element that no longer exists.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
