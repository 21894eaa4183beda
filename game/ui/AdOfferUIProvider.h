#pragma once
// An income offer card: it slides in from one edge of the screen, offers a lump sum of coins
// (`amount`) or some minutes of doubled income (`double`) for a tap, and slides out again after
// its display time. A taken lump sum hides the card at once; a taken doubled income turns the
// card to its used face, which counts the boost down ("4 : 05") and then slides out. The reward
// follows the tap at once: the game has no advertising service. A card already shown ignores new
// offers.
//   { "type": "AdOfferUIProvider", "fields": { "_type": "amount", "_movementDirection": "left",
//       "_button": {"ref": 71, "component": "Button"}, "_amountText": {"ref": 72, "component": "Text"},
//       "_usedText": {"ref": 73, "component": "Text"}, "_push": {"ref": 74},
//       "_popInAnimationCurve": ..., "_scaleAnimationCurve": ... } }
// The card's button calls "ShowRewardedAd". The offer face is the parent of `_amountText`, the
// used face the parent of `_usedText`; the pop-in curve runs from 0 to the card's extent along
// its axis (its width for left and right, its height for up and down).
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EnumField.h"
#include "game/common/EAdOfferType.h"
#include "game/common/AdRewarded.h"
#include "game/common/ScalableCurrency.h"
#include "game/ui/BasicAnimations.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The way a card moves as it comes in.
enum class EAdOfferDirection : std::int32_t { left = 0, right = 1, up = 2, down = 3 };

class AdOfferUIProvider : public engine::Component, public ILocalizable, public AdRewarded {
public:
    static constexpr const char* _minutesLocalizationId = "single_letter_minutes";
    static constexpr std::string_view _minutesTag = "{minutes}";
    static constexpr const char* _pushAnimationName = "active_ExclamationPoint";

    // A card has started to come in (a handler may change its timer); a card's reward was given.
    static inline engine::SessionEvent<AdOfferUIProvider*> OnAdOfferShowed;
    static inline engine::SessionEvent<AdOfferUIProvider*> OnAdOfferUsed;
    engine::Event<> OnEnableDoubleIncome;
    engine::Event<> OnAddIncome;

    // A doubled-income offer of `value` minutes, or a lump sum of `value` coins, shown for `time`
    // seconds (a negative time keeps it up until tapped).
    void PopIn(float value, float time);
    void PopIn(const ScalableCurrency& value, float time);
    void PopOut();
    void SetTimer(float time) { _timer = time; }
    // The card's button.
    void ShowRewardedAd();
    void Localize() override;

    EAdOfferType type() const { return _type; }
    bool adOfferTutorialActive() const { return _adOfferTutorialActive; }
    void setAdOfferTutorialActive(bool on) { _adOfferTutorialActive = on; }
    // Shown with an offer that can still be taken (not counting a used boost down).
    bool offerOpen() const;
    // The used face's countdown for `left` remaining: whole minutes, " : ", seconds with a
    // leading zero below 10 ("4 : 05").
    static std::string CountdownText(std::chrono::system_clock::duration left);
    // A value for the minutes label: the shortest decimal form, with `separator` ("5", "2,5").
    static std::string MinutesValue(float minutes, char separator);

    static void Fields(engine::FieldVisitor& v, AdOfferUIProvider& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Curves, sizes and the start place, worked out once, at Start or at the first offer.
    void SetUp();
    void Show();
    void GiveReward();
    void ShowUsedFace(bool used);
    engine::Routine Move(bool comingIn);
    engine::Routine CountDown();
    void SetAxisPosition(engine::Vec2 start, float offset);

    engine::Button* _button = nullptr;
    engine::AnimationCurve _popInAnimationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _scaleAnimationCurve;
    engine::Text* _amountText = nullptr;
    EAdOfferType _type = EAdOfferType::double_;
    EAdOfferDirection _movementDirection = EAdOfferDirection::left;
    engine::GameObject* _push = nullptr;
    engine::Text* _usedText = nullptr;
    bool _adOfferTutorialActive = false;

    engine::AnimationCurve _popOutAnimationCurve;
    std::optional<BasicAnimations> _basicAnimations;
    std::optional<float> _valueFloat;
    ScalableCurrency _valueScalable;
    engine::Vec2 _size{};
    engine::Vec2 _startPosition{};
    engine::RectTransform* _rect = nullptr;
    float _timer = 0.0f;
    bool _isToPopOut = true;
    bool _setUp = false;
    bool _used = false;  // a taken doubled income counting down
    engine::RoutineHandle _movement;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EAdOfferType> {
    static constexpr std::array<std::string_view, 2> kNames{"double", "amount"};
};
template <>
struct EnumNames<game::EAdOfferDirection> {
    static constexpr std::array<std::string_view, 4> kNames{"left", "right", "up", "down"};
};
}  // namespace engine
