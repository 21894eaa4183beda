/*
 * Shows one booster for sale in one of three looks: not yet offered in this restaurant, offered
 * but not bought (level 0), or bought. Initialize stores the booster's fixed data, UpdateValues
 * the figures that change with its level, and CheckUnlockLevel then picks the look and sets the
 * buy button from the gem balance. Localize chooses its texts from the same state, so the fields
 * and the lock flag must be set before it runs.
 */
#include "game/ui/PersistentBoosterCard.h"

#include <charconv>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(PersistentBoosterCard, PersistentBoosterUIProvider);

namespace {

void Show(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->setText(std::move(text));
}

std::string Replaced(std::string text, std::string_view tag, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the tag is not
    // replaced again.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
    return text;
}

}  // namespace

void PersistentBoosterCard::Fields(engine::FieldVisitor& v, PersistentBoosterCard& self) {
    v("_icon", self._icon);
    v("_lock", self._lock);
    v("_levelText", self._levelText);
    v("_descriptionText", self._descriptionText);
    v("_growthText", self._growthText);
    v("_unlockText", self._unlockText);
    v("_priceText", self._priceText);
    v("_buyButton", self._buyButton);
}

std::string PersistentBoosterCard::ValueText(float value) {
    char buffer[32];
    // Writes the shortest digits that read back as the same float, whatever the C locale: 1.5
    // gives "1.5" and 2.0 gives "2". No terminating null is written, so the string is built from
    // the range.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    for (char& c : text)
        if (c == '.') c = ScalableCurrency::DisplayDecimalSeparator();
    return text;
}

std::string PersistentBoosterCard::GrowthText(float currValue, float nextValue, char valueChar) {
    // The first ">" is visible text between the two values; the rest is colour markup around the
    // next one. Values 10 and 15 with '%' read as 10%>15%, with 15% coloured.
    return ValueText(currValue) + valueChar + "><color=" + std::string(_growthColor) + ">" + ValueText(nextValue) +
           valueChar + "</color>";
}

bool PersistentBoosterCard::avaliable() const {
    // Outside a restaurant (no settings) the first restaurant's boosters are the ones offered.
    const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
    // Both levels count from 0: an unlock level of 2 opens the booster from the third restaurant
    // on, and the description then names restaurant 3.
    return (settings ? settings->level() : 0) >= _unlockLevel;
}

void PersistentBoosterCard::Initialize(const std::string& boosterId, const std::string& descriptionLocalizationId,
                                       const Icons& icons, int currLevel, int unlockLevel,
                                       const ScalableCurrency& price, float currValue, float nextValue,
                                       char valueChar) {
    _id = boosterId;
    _descriptionLocalizationId = descriptionLocalizationId;
    _avaliableIcon = icons.first;
    _lockedIcon = icons.second;
    _valueChar = valueChar;
    _unlockLevel = unlockLevel;
    // Set before the object is activated and the values are filled, because Localize does nothing
    // until then.
    _filled = true;
    gameObject().SetActive(true);
    UpdateValues(currLevel, price, currValue, nextValue);
    // Comes last, since the look depends on the level and price that UpdateValues has just stored.
    CheckUnlockLevel();
}

void PersistentBoosterCard::UpdateValues(int currLevel, const ScalableCurrency& price, float currValue,
                                         float nextValue) {
    _currLevel = currLevel;
    _price = price;
    _currValue = currValue;
    _nextValue = nextValue;
    // Only the maximum level changes the look here. Moving from level 0 to the bought look needs
    // CheckUnlockLevel.
    if (reachedMaxLevel()) {
        Show(_growthText, false);
        SetButton(false);
    }
    Localize();
}

void PersistentBoosterCard::CheckUnlockLevel() {
    if (!avaliable()) {
        MakeUnavaliable();
    } else if (_currLevel != 0) {
        // The lock flag is set before MakeAvaliable, whose Localize call uses it to choose between
        // the unlock text and the description.
        SetIconLock(false);
        MakeAvaliable();
        MakeUnlocked();
    } else {
        SetIconLock(true);
        MakeAvaliable();
        Show(_levelText, false);
        Show(_descriptionText, false);
        Show(_growthText, false);
        Show(_unlockText, true);
    }
    // MakeAvaliable enables the button without looking at the price, so the balance has the last
    // word here.
    CheckAvaliability(CurrencyController::GetCurrentBalance(ECurrencyType::gems));
}

void PersistentBoosterCard::MakeUnavaliable() {
    SetIconLock(true);
    Show(_levelText, false);
    // The description stays visible because Localize puts the restaurant that unlocks the booster
    // into it.
    Show(_descriptionText, true);
    Show(_growthText, false);
    Show(_unlockText, false);
    SetButton(false);
    Localize();
}

void PersistentBoosterCard::MakeAvaliable() {
    SetButton(!reachedMaxLevel());
    Localize();
}

void PersistentBoosterCard::MakeUnlocked() {
    Show(_levelText, true);
    Show(_descriptionText, true);
    Show(_growthText, !reachedMaxLevel());
    Show(_unlockText, false);
    SetIconLock(false);
    // The texts follow the look: the description replaces the unlock text.
    Localize();
}

void PersistentBoosterCard::SetIconLock(bool locked) {
    _locked = locked;
    if (_icon) _icon->setSprite(locked ? _lockedIcon : _avaliableIcon);
    if (_lock) _lock->SetActive(locked);
}

bool PersistentBoosterCard::CheckAvaliability(const ScalableCurrency& amount) {
    // A balance equal to the price is enough. The result ignores the maximum level, so it can be
    // true while the button is disabled.
    const bool result = amount >= _price && avaliable();
    SetButton(result && !reachedMaxLevel());
    return result;
}

void PersistentBoosterCard::SetButton(bool interactable) {
    if (_buyButton) _buyButton->setInteractable(interactable);
}

void PersistentBoosterCard::Localize() {
    if (!_filled) return;
    SetText(_levelText, LocalizationManager::GetLocalized(_levelTextLocalizationId) + " " + std::to_string(_currLevel));
    // Tested before the lock flag, because a booster that is not yet offered is locked too and
    // would otherwise get the unlock text.
    if (!avaliable()) {
        // Restaurants are counted from 1 for the player.
        SetText(_descriptionText,
                Replaced(LocalizationManager::GetLocalized(_unavaliableBoosterDescriptionLocalizationId), _levelTag,
                         std::to_string(_unlockLevel + 1)));
    } else if (_locked) {
        SetText(_unlockText, LocalizationManager::GetLocalized(_lockedBoosterDescriptionLocalizationId));
    } else {
        SetText(_descriptionText, Replaced(LocalizationManager::GetLocalized(_descriptionLocalizationId), _valueTag,
                                           ValueText(_currValue)));
    }
    SetText(_growthText, GrowthText(_currValue, _nextValue, _valueChar));
    // At the maximum level there is nothing left to buy, so a label takes the place of the price.
    SetText(_priceText,
            reachedMaxLevel() ? LocalizationManager::GetLocalized(_maxLocalizationId) : _price.ToDisplayString());
}

// A card in a window that was never shown has not started: it takes the language of the moment
// when it is shown.
void PersistentBoosterCard::OnEnable() {
    // Without a table each lookup would return its id and log a warning.
    if (LocalizationManager::localizations()) Localize();
}

void PersistentBoosterCard::Start() {
    InitializeOnStart();
    _localizeSubscribed = true;
}

void PersistentBoosterCard::OnDestroy() {
    // A card destroyed before Start holds no subscription. The base class cleanup runs in either
    // case.
    if (_localizeSubscribed) FinalizeOnDestroy();
    _localizeSubscribed = false;
    PersistentBoosterUIProvider::OnDestroy();
}

}  // namespace game
