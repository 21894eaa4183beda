#pragma once
// The bubbles of one station line, on a world canvas beside it: before the line is bought
// the open bubble (price and open button), afterwards the information bubble (level, item,
// income per item, production time, upgrade price and button, stars and star progress).
// Everything follows the line's events; a tap on the line toggles its bubble, and at most one
// bubble of the whole restaurant is open at a time. A tap on empty ground closes it.
// A pointer over the line shows whenever something there is affordable: an arrow for an
// upgrade, an exclamation mark for the purchase. When a star pays gems, a gem pops up in
// the information bubble.
#include <optional>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/stations/IFactoryHandlerUIProvider.h"
#include "game/core/stations/IntPair.h"
#include "game/ui/BasicAnimations.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class Button;
class SkeletonAnimation;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class FactoryHandler;
class StarsAndProgressBarUIProvider;

class FactoryHandlerUIProvider : public engine::Component, public IFactoryHandlerUIProvider, public ILocalizable {
public:
    static constexpr const char* _levelLocalizationKey = "level";
    static constexpr const char* _resourceLocalizationKeyPrefix = "resource_";
    static constexpr const char* _secondsLocalizationKey = "seconds_shortened";
    static constexpr const char* _maxLocalizationKey = "max";
    // The pointer's animations: this prefix, then the upgrade's or the purchase's name.
    static constexpr const char* _pushAnimationPrefix = "active_";
    static constexpr const char* _pushUpgradeAnimation = "arrow";
    static constexpr const char* _pushOpenAnimation = "ExclamationPoint";
    // How long the gem may finish its pop once the line is at its maximum level.
    static constexpr float _gemHideDelay = 0.8f;

    ~FactoryHandlerUIProvider() override;

    void Initialize(EResourceType resourceType) override;
    void Localize() override;

    // Hides the bubble open in the restaurant, if any, and forgets it.
    static void CloseOpenedBubble();
    static engine::GameObject* nowOpenedBubble() { return _nowOpenedBubble; }

    // Handlers of the line's events.
    void OpenOrCloseInfoBubble();
    void OpenOrCloseOpenBubble();
    void UpdateBubble(std::optional<IntPair> starStage, std::optional<float> starsProgress);
    void UpdateUpgradeButtonStatus(bool avaliable, bool opened);

    // The item's name for people: "hotDog" gives "Hot Dog".
    std::string ParseResourceName() const;

    static void Fields(engine::FieldVisitor& v, FactoryHandlerUIProvider& self);

protected:
    void OnDestroy() override;

private:
    void OpenOrClose(engine::GameObject* bubble, bool isOpenBubble);
    void ShowLevelText();
    void ShowResourceName();
    void ShowProductionTime();
    void PlayGemReward();
    void Unsubscribe();

    static inline engine::SessionValue<engine::GameObject*> _nowOpenedBubble;

    FactoryHandler* _factoryHandler = nullptr;
    engine::UiImage* _resourceIcon = nullptr;
    engine::GameObject* _openBubble = nullptr;
    engine::Button* _openButton = nullptr;
    engine::Text* _openButtonText = nullptr;
    engine::GameObject* _bubble = nullptr;
    engine::Text* _levelText = nullptr;
    engine::Text* _resourceNameText = nullptr;
    engine::Text* _incomeText = nullptr;
    engine::Text* _productionTimeText = nullptr;
    engine::Button* _upgradeButton = nullptr;
    engine::Text* _upgradeButtonText = nullptr;
    std::string _maxButtonSprite;
    StarsAndProgressBarUIProvider* _starsProvider = nullptr;
    engine::SkeletonAnimation* _push = nullptr;
    engine::UiImage* _gem = nullptr;
    engine::AnimationCurve _gemScaleAnimationCurve;
    std::optional<BasicAnimations> _basicAnimations;

    // Made once, on the first Initialize: the line loads again when a level is applied again.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
