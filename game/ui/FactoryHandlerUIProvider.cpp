/*
 * Drives the two bubbles, the buttons and the pointer of one station line from that line's events.
 * Initialize connects the handlers and fills what depends on the item; after that the line's
 * events toggle a bubble, refresh its texts or switch the buttons. The bubble that is open is held
 * in one static pointer shared by the providers of all lines, which is how opening one closes
 * another. Scene references may be unset, so the methods check them before use.
 */
#include "game/ui/FactoryHandlerUIProvider.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/ComponentExtension.h"
#include "game/config/ConfigSetter.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/StarsAndProgressBarUIProvider.h"
#include "game/world/InputHandler.h"

namespace game {

REGISTER_COMPONENT(FactoryHandlerUIProvider, engine::Component);

namespace {

// The shortest text that reads back as the same float: 3 gives "3", 1.5 gives "1.5".
std::string NumberText(float value) {
    // The shortest form of a float fits easily in 32 characters; std::to_string, with its six
    // decimals, is only the fallback should the conversion fail. The result is not
    // null-terminated, hence the string built from the two pointers.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Capitals of ASCII and Cyrillic letters (the table's languages); other bytes stay as they are.
std::string Capitalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(std::toupper(c)));
            continue;
        }
        // Letters led by 0xD0 or 0xD1 take two bytes in UTF-8, so the pair is decoded, shifted and
        // encoded again. The lead byte can change: 'р' is D1 80, code 0x440, and becomes 0x420,
        // which is D0 A0. A lead byte at the very end of the text has no partner and is copied as
        // it is below.
        if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            const auto n = static_cast<unsigned char>(text[i + 1]);
            unsigned code = ((c & 0x1Fu) << 6) | (n & 0x3Fu);
            if (code >= 0x430 && code <= 0x44F) code -= 0x20;       // а..я
            else if (code >= 0x450 && code <= 0x45F) code -= 0x50;  // ѐ..џ (ё)
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

void FactoryHandlerUIProvider::Fields(engine::FieldVisitor& v, FactoryHandlerUIProvider& self) {
    v("_factoryHandler", self._factoryHandler);
    v("_resourceIcon", self._resourceIcon);
    v("_openBubble", self._openBubble);
    v("_openButton", self._openButton);
    v("_openButtonText", self._openButtonText);
    v("_bubble", self._bubble);
    v("_levelText", self._levelText);
    v("_resourceNameText", self._resourceNameText);
    v("_incomeText", self._incomeText);
    v("_productionTimeText", self._productionTimeText);
    v("_upgradeButton", self._upgradeButton);
    v("_upgradeButtonText", self._upgradeButtonText);
    v("_maxButtonSprite", self._maxButtonSprite);
    v("_starsProvider", self._starsProvider);
    v("_push", self._push);
    v("_gem", self._gem);
    v("_gemScaleAnimationCurve", self._gemScaleAnimationCurve);
}

FactoryHandlerUIProvider::~FactoryHandlerUIProvider() = default;

void FactoryHandlerUIProvider::Initialize(EResourceType resourceType) {
    if (!_factoryHandler) return;
    // The line loads again when a level is applied again; the subscriptions are made once.
    if (_subscriptions.empty()) {
        // The handler is static, so on an empty tap the first provider called closes the bubble
        // and the others find nothing open and return.
        _subscriptions.push_back(InputHandler::OnEmptyClick.Connect(&FactoryHandlerUIProvider::CloseOpenedBubble));
        _subscriptions.push_back(
            _factoryHandler->OnToggleUIInfoBubble.Connect(this, &FactoryHandlerUIProvider::OpenOrCloseInfoBubble));
        _subscriptions.push_back(
            _factoryHandler->OnToggleUIOpenBubble.Connect(this, &FactoryHandlerUIProvider::OpenOrCloseOpenBubble));
        _subscriptions.push_back(
            _factoryHandler->OnUpdateUIInfoBubble.Connect(this, &FactoryHandlerUIProvider::UpdateBubble));
        _subscriptions.push_back(_factoryHandler->OnUpgradeAvaliableCheck.Connect(
            this, &FactoryHandlerUIProvider::UpdateUpgradeButtonStatus));
        // Runs once together with the subscriptions; Unsubscribe makes the matching
        // FinalizeOnDestroy call.
        InitializeOnStart();
    }
    // From here on the steps run at each Initialize, since the item and the star count may differ
    // when a level is applied again.
    if (_resourceIcon) {
        const std::string& folder = ConfigSetter::config(engine().resources()).pathToResourceSprites();
        _resourceIcon->setSprite(folder + "/" + std::string(ToString(resourceType)));
    }
    if (_starsProvider) _starsProvider->Initialize(_factoryHandler->maxStarCount());
    // A mirrored line would show its bubble mirrored: mirror the bubble's holder back.
    engine::GameObject& line = _factoryHandler->gameObject();
    // Only a positive scale is flipped, so repeated calls do not undo it: a holder at 1 becomes -1
    // on the first call and stays -1 on the next.
    if (line.transform().localScale.x < 0 && _bubble && _bubble->parent()) {
        auto& holder = _bubble->parent()->transform();
        if (holder.localScale.x > 0) holder.localScale.x = -holder.localScale.x;
    }
    ShowResourceName();
    // Created once and kept through later calls; PlayGemReward does nothing until it exists.
    if (!_basicAnimations) _basicAnimations.emplace(*this);
}

void FactoryHandlerUIProvider::CloseOpenedBubble() {
    if (!_nowOpenedBubble) return;
    _nowOpenedBubble->SetActive(false);
    _nowOpenedBubble = nullptr;
}

void FactoryHandlerUIProvider::OpenOrCloseInfoBubble() { OpenOrClose(_bubble, false); }

void FactoryHandlerUIProvider::OpenOrCloseOpenBubble() {
    // The line raises this toggle for a tap before it is bought and again once the purchase
    // went through. After the purchase the toggle may only close: a line bought without its
    // bubble open (by the tutorial, say) must not pop up a stale price.
    if (_factoryHandler && _factoryHandler->status() == EFactoryHandlerStatus::opened) {
        if (_openBubble && _nowOpenedBubble == _openBubble) CloseOpenedBubble();
        return;
    }
    OpenOrClose(_openBubble, true);
}

// Toggles the bubble: a second tap on the same line closes it, while a tap on another line first
// hides that line's predecessor. The shared pointer is set last, so it names the bubble now shown.
// The purchase price is read at the moment of opening, so it is current each time.
void FactoryHandlerUIProvider::OpenOrClose(engine::GameObject* bubble, bool isOpenBubble) {
    if (!bubble) return;
    if (_nowOpenedBubble == bubble) {
        CloseOpenedBubble();
        return;
    }
    if (_nowOpenedBubble) _nowOpenedBubble->SetActive(false);
    if (isOpenBubble && _openButtonText && _factoryHandler)
        _openButtonText->setText(_factoryHandler->openPrice().ToDisplayString());
    bubble->SetActive(true);
    _nowOpenedBubble = bubble;
}

// Writes the line's current values into the information bubble, whether or not it is open. The
// stars change only when both optional values are given; without them they stay as they were.
void FactoryHandlerUIProvider::UpdateBubble(std::optional<IntPair> starStage, std::optional<float> starsProgress) {
    if (!_factoryHandler) return;
    ShowLevelText();
    if (_incomeText) _incomeText->setText(_factoryHandler->producedResource().price().ToDisplayString());
    ShowProductionTime();
    if (_upgradeButtonText) _upgradeButtonText->setText(_factoryHandler->upgradePrice().ToDisplayString());

    const bool isMax = _factoryHandler->level() == _factoryHandler->maxLevel();
    // A progress of 0 at stage {0, 0} is a line that has earned no star yet, so it plays no
    // reward; the same progress at any other stage does.
    if (starStage && starsProgress) {
        if (_starsProvider) _starsProvider->UpdateState(*starStage, *starsProgress, isMax);
        // The progress starts afresh at a star: the star just earned paid gems.
        if (*starsProgress <= 0.0f && *starStage != IntPair{0, 0}) PlayGemReward();
    }

    // Must come after the price was written above, because the label for the maximum level
    // replaces that price. The alpha is set to 0.5, not multiplied, so repeated updates do not
    // fade the text further.
    if (isMax) {
        if (_upgradeButton) _upgradeButton->setDisabledSprite(_maxButtonSprite);
        if (_upgradeButtonText) {
            engine::Color color = _upgradeButtonText->color();
            color.a = 0.5f;
            _upgradeButtonText->setColor(color);
            _upgradeButtonText->setText(Capitalized(LocalizationManager::GetLocalized(_maxLocalizationKey)));
        }
        // No star is left to earn; the last one's gem may finish its pop first.
        if (_gem)
            ComponentExtension::InvokeDelegate(
                *this, [this] { _gem->gameObject().SetActive(false); }, _gemHideDelay);
    }
}

// Scale and alpha run on the same curve, so the gem grows and fades in step.
void FactoryHandlerUIProvider::PlayGemReward() {
    if (!_gem || !_basicAnimations) return;
    _basicAnimations->AnimateScale(_gem->transform(), _gemScaleAnimationCurve, false, 1.0f);
    _basicAnimations->AnimateAlpha(*_gem, _gemScaleAnimationCurve, false);
}

// The first flag enables both buttons and shows the pointer; the second only picks its animation:
// "active_arrow" for a line already bought, "active_ExclamationPoint" for one still to buy. A
// hidden pointer is given no animation.
void FactoryHandlerUIProvider::UpdateUpgradeButtonStatus(bool avaliable, bool opened) {
    if (_upgradeButton) _upgradeButton->setInteractable(avaliable);
    if (_openButton) _openButton->setInteractable(avaliable);
    if (!_push) return;
    if (!avaliable) {
        _push->gameObject().SetActive(false);
        return;
    }
    _push->gameObject().SetActive(true);
    _push->state().SetAnimation(
        0, std::string(_pushAnimationPrefix) + (opened ? _pushUpgradeAnimation : _pushOpenAnimation), false);
}

void FactoryHandlerUIProvider::Localize() {
    ShowLevelText();
    ShowResourceName();
    ShowProductionTime();
}

void FactoryHandlerUIProvider::ShowLevelText() {
    if (_levelText && _factoryHandler)
        _levelText->setText(LocalizationManager::GetLocalized(_levelLocalizationKey) + " " +
                            std::to_string(_factoryHandler->level()));
}

// The key is the prefix plus the item type's name, so hotDog is looked up as "resource_hotDog". A
// new item type needs such an entry in the table.
void FactoryHandlerUIProvider::ShowResourceName() {
    if (_resourceNameText && _factoryHandler)
        _resourceNameText->setText(
            LocalizationManager::GetLocalized(std::string(_resourceLocalizationKeyPrefix) +
                                              std::string(ToString(_factoryHandler->producedResource().type()))));
}

void FactoryHandlerUIProvider::ShowProductionTime() {
    if (_productionTimeText && _factoryHandler)
        _productionTimeText->setText(NumberText(_factoryHandler->productionTime()) + " " +
                                     LocalizationManager::GetLocalized(_secondsLocalizationKey));
}

// Puts a space before each capital, then raises the first letter: "hotDog" becomes "hot Dog", then
// "Hot Dog". This relies on names starting with a small letter. The result comes from the type's
// name alone, not from the localisation table.
std::string FactoryHandlerUIProvider::ParseResourceName() const {
    if (!_factoryHandler) return {};
    const std::string_view name = ToString(_factoryHandler->producedResource().type());
    std::string out;
    for (char c : name) {
        if (std::isupper(static_cast<unsigned char>(c))) out.push_back(' ');
        out.push_back(c);
    }
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The empty list marks a provider that was never initialized or is already unsubscribed, so
// FinalizeOnDestroy runs at most once for each InitializeOnStart.
void FactoryHandlerUIProvider::Unsubscribe() {
    if (_subscriptions.empty()) return;
    _subscriptions.clear();
    FinalizeOnDestroy();
}

// The shared pointer is cleared only when it names one of this provider's own bubbles; a bubble
// open at another line stays open and can still be closed.
void FactoryHandlerUIProvider::OnDestroy() {
    Unsubscribe();
    // The open bubble goes with its provider; nothing may close it afterwards.
    if (_nowOpenedBubble && (_nowOpenedBubble == _bubble || _nowOpenedBubble == _openBubble))
        _nowOpenedBubble = nullptr;
}

}  // namespace game
