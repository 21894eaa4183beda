#pragma once
// The boosters window's card for one booster: icon with a lock mark, level, description, the
// growth from this level's value to the next, the price in gems and the buy button. The
// boosters handler fills and updates it; the card chooses among its three looks:
//   - unavailable (the restaurant is below the booster's unlock level): locked icon, the
//     "unlocks in restaurant N" description, no level or growth, the button off whatever the gems;
//   - locked (available, level 0): locked icon and the unlock text only; the button follows the gems;
//   - unlocked (level 1 or more): icon, level, description with the value, growth and price.
// Equal current and next values are the maximum level: the price reads "max", the growth is
// hidden and the button stays off, even though CheckAvaliability still answers whether the gems
// would cover the price.
//   { "type": "PersistentBoosterCard", "fields": {
//       "_icon": { "ref": 21, "component": "Image" }, "_lock": { "ref": 22 },
//       "_levelText": { "ref": 23, "component": "Text" }, "_descriptionText": { "ref": 24, "component": "Text" },
//       "_growthText": { "ref": 25, "component": "Text" }, "_unlockText": { "ref": 26, "component": "Text" },
//       "_priceText": { "ref": 27, "component": "Text" }, "_buyButton": { "ref": 28, "component": "Button" } } }
// with the button's click bound to the card: "method": "UpgradeBooster".
#include <string>
#include <string_view>

#include "engine/scene/FieldVisitor.h"
#include "game/ui/ILocalizable.h"
#include "game/upgrades/PersistentBoosterUIProvider.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class PersistentBoosterCard : public PersistentBoosterUIProvider, public ILocalizable {
public:
    static constexpr std::string_view _levelTextLocalizationId = "level";
    static constexpr std::string_view _maxLocalizationId = "max";
    static constexpr std::string_view _valueTag = "{value}";
    static constexpr std::string_view _levelTag = "{level}";
    static constexpr std::string_view _unavaliableBoosterDescriptionLocalizationId =
        "persistent_boosters_window_unavaliable_booster_description";
    static constexpr std::string_view _lockedBoosterDescriptionLocalizationId =
        "persistent_boosters_window_locked_booster_description";
    static constexpr std::string_view _growthColor = "#30A700";

    const std::string& id() const override { return _id; }
    void Initialize(const std::string& boosterId, const std::string& descriptionLocalizationId, const Icons& icons,
                    int currLevel, int unlockLevel, const ScalableCurrency& price, float currValue, float nextValue,
                    char valueChar) override;
    void UpdateValues(int currLevel, const ScalableCurrency& price, float currValue, float nextValue) override;
    void MakeUnlocked() override;
    void CheckUnlockLevel() override;
    bool CheckAvaliability(const ScalableCurrency& amount) override;
    void MakeUnavaliable();
    void MakeAvaliable();
    // The locked icon and the lock mark, or the normal icon without it.
    void SetIconLock(bool locked);
    void Localize() override;

    // The restaurant level reaches the booster's unlock level.
    bool avaliable() const;
    bool locked() const { return _locked; }
    bool reachedMaxLevel() const { return _currValue == _nextValue; }

    // "5%><color=#30A700>7%</color>": this level's value, then the next one's in green.
    static std::string GrowthText(float currValue, float nextValue, char valueChar);
    // The shortest decimal form that reads back as `value`, with the display decimal separator.
    static std::string ValueText(float value);

    static void Fields(engine::FieldVisitor& v, PersistentBoosterCard& self);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetButton(bool interactable);

    engine::UiImage* _icon = nullptr;
    engine::GameObject* _lock = nullptr;
    engine::Text* _levelText = nullptr;
    engine::Text* _descriptionText = nullptr;
    engine::Text* _growthText = nullptr;
    engine::Text* _unlockText = nullptr;
    engine::Text* _priceText = nullptr;
    engine::Button* _buyButton = nullptr;

    std::string _id;
    std::string _descriptionLocalizationId;
    int _currLevel = 0;
    int _unlockLevel = 0;
    ScalableCurrency _price;
    float _currValue = 0.0f;
    float _nextValue = 0.0f;
    char _valueChar = 'x';
    std::string _avaliableIcon;
    std::string _lockedIcon;
    bool _locked = true;   // the lock mark is shown
    bool _filled = false;  // Initialize has run: before that there is nothing to write
    bool _localizeSubscribed = false;
};

}  // namespace game
