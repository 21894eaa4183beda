/*
 * Runs an offer card from slide-in to reward to slide-out. PopIn stores the value and display
 * time, and Show fills the label, starts the Move routine and schedules PopOut. A tap leads
 * through ShowRewardedAd to GiveReward, which either hides the card or starts CountDown, and that
 * routine calls PopOut itself when the time is up. The object's active flag doubles as the "card
 * is up" state, while _used and _isToPopOut keep a counting card from being taken again or slid
 * out by its display timer.
 */
#include "game/ui/AdOfferUIProvider.h"

#include <charconv>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/ComponentExtension.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TextTags.h"

namespace game {

REGISTER_COMPONENT(AdOfferUIProvider, engine::Component);

void AdOfferUIProvider::Fields(engine::FieldVisitor& v, AdOfferUIProvider& self) {
    v("_button", self._button);
    v("_popInAnimationCurve", self._popInAnimationCurve);
    v("_scaleAnimationCurve", self._scaleAnimationCurve);
    v("_amountText", self._amountText);
    v("_type", self._type);
    v("_movementDirection", self._movementDirection);
    v("_push", self._push);
    v("_usedText", self._usedText);
    v.method("ShowRewardedAd", &AdOfferUIProvider::ShowRewardedAd);
}

std::string AdOfferUIProvider::CountdownText(std::chrono::system_clock::duration left) {
    // Fractions of a second are cut off, so 65.9 seconds reads "1 : 05" and the last second reads
    // "0 : 00".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    const long long s = seconds < 0 ? 0 : seconds;
    const long long rest = s % 60;
    return std::to_string(s / 60) + " : " + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string AdOfferUIProvider::MinutesValue(float minutes, char separator) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, minutes);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(minutes);
    // to_chars ignores the locale and writes a point, which is swapped here for the player's
    // separator.
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

// ---- set-up -----------------------------------------------------------------------------

void AdOfferUIProvider::Start() {
    InitializeOnStart();
    SetUp();
}

void AdOfferUIProvider::OnDestroy() { FinalizeOnDestroy(); }

void AdOfferUIProvider::SetUp() {
    // Start and both PopIn overloads call this, and the first call does the work. A second run
    // would negate the pop-in curve again, shift the start place further and hide a card that is
    // already showing.
    if (_setUp) return;
    _setUp = true;
    _basicAnimations.emplace(*this);
    _rect = gameObject().GetComponent<engine::RectTransform>();
    if (!_rect) throw std::logic_error("AdOfferUIProvider '" + gameObject().name() + "' needs a RectTransform");
    _size = _rect->size();
    const bool horizontal =
        _movementDirection == EAdOfferDirection::left || _movementDirection == EAdOfferDirection::right;
    const float extent = horizontal ? _size.x : _size.y;
    // Coming in moves towards the named edge's opposite: a left card comes from the right.
    float sign = -1.0f;
    // Left and down move towards smaller coordinates, so the authored curve, which rises from 0,
    // is negated in place.
    if (_movementDirection == EAdOfferDirection::left || _movementDirection == EAdOfferDirection::down) {
        std::vector<engine::CurveKey> keys = _popInAnimationCurve.keys();
        for (engine::CurveKey& key : keys) key.value = -key.value;
        _popInAnimationCurve = engine::AnimationCurve(std::move(keys));
        sign = 1.0f;
    }
    // The way out is measured from the resting place, so the flipped keys are shifted by the
    // card's extent. For a left card 200 wide the pop-in keys run from 0 to -200; adding 200 turns
    // the -200 key into 0 (at rest) and the 0 key into 200 (back at the start).
    std::vector<engine::CurveKey> out = BasicAnimations::FlipCurve(_popInAnimationCurve).keys();
    for (engine::CurveKey& key : out) key.value += sign * extent;
    _popOutAnimationCurve = engine::AnimationCurve(std::move(out));
    // The position set in the scene is where the card comes to rest, and the start lies one card
    // size before it. A left card 200 wide resting at x = 0 starts at x = 200, and its curve's
    // final -200 brings it back to 0.
    const engine::Vec2 p = _rect->anchoredPosition();
    switch (_movementDirection) {
        case EAdOfferDirection::left: _startPosition = {p.x + _size.x, p.y}; break;
        case EAdOfferDirection::right: _startPosition = {p.x - _size.x, p.y}; break;
        case EAdOfferDirection::up: _startPosition = {p.x, p.y - _size.y}; break;
        case EAdOfferDirection::down: _startPosition = {p.x, p.y + _size.y}; break;
        default:
            throw std::invalid_argument("AdOfferUIProvider '" + gameObject().name() +
                                        "': _movementDirection is left, right, up or down");
    }
    _rect->setAnchoredPosition(_startPosition);
    gameObject().SetActive(false);
}

// ---- showing ----------------------------------------------------------------------------

bool AdOfferUIProvider::offerOpen() const { return gameObject().activeSelf() && !_used; }

void AdOfferUIProvider::PopIn(float value, float time) {
    SetUp();
    if (gameObject().activeSelf()) return;
    // Value and time are stored before Show, which reads both.
    _valueFloat = value;
    _timer = time;
    Show();
}

void AdOfferUIProvider::PopIn(const ScalableCurrency& value, float time) {
    SetUp();
    if (gameObject().activeSelf()) return;
    _valueScalable = value;
    _timer = time;
    Show();
}

void AdOfferUIProvider::Show() {
    Localize();
    gameObject().SetActive(true);
    _movement = StartRoutine(Move(true));
    _basicAnimations->AnimateScale(transform(), _scaleAnimationCurve, false, 1.0f);
    OnAdOfferShowed.Invoke(this);
    // Read after the event, so a handler's SetTimer takes effect for this showing; later changes
    // do not move the scheduled call.
    if (_timer >= 0.0f)
        ComponentExtension::InvokeDelegate(
            *this,
            [this] {
                // False while a taken boost counts down; CountDown then closes the card instead.
                if (_isToPopOut) PopOut();
            },
            _timer);
}

void AdOfferUIProvider::PopOut() {
    if (!gameObject().activeSelf()) return;
    // Two Move routines at once would both write the position, so a slide still under way is
    // stopped first.
    if (_movement) StopRoutine(_movement);
    _movement = StartRoutine(Move(false));
    _basicAnimations->AnimateScale(transform(), _scaleAnimationCurve, true, 1.0f);
}

void AdOfferUIProvider::SetAxisPosition(engine::Vec2 start, float offset) {
    const bool horizontal =
        _movementDirection == EAdOfferDirection::left || _movementDirection == EAdOfferDirection::right;
    _rect->setAnchoredPosition(horizontal ? engine::Vec2{start.x + offset, start.y}
                                          : engine::Vec2{start.x, start.y + offset});
}

engine::Routine AdOfferUIProvider::Move(bool comingIn) {
    const engine::AnimationCurve& curve = comingIn ? _popInAnimationCurve : _popOutAnimationCurve;
    const float total = curve.duration();
    engine::Vec2 start = _rect->anchoredPosition();
    if (comingIn) {
        // Coming in does not trust the current position, since a lump-sum card is hidden where it
        // stands. Going out starts from wherever the card is.
        start = _startPosition;
        if (_push) {
            _push->SetActive(true);
            if (auto* mark = _push->GetComponent<engine::SkeletonAnimation>()) {
                mark->setLoop(false);
                mark->SetAnimationName(_pushAnimationName);
            }
        }
    }
    for (float t = 0.0f; t < total; t += engine().time().deltaTime()) {
        SetAxisPosition(start, curve.Evaluate(t));
        co_await engine::NextFrame{};
    }
    // The loop ends before the curve's last moment is applied. With a duration of 1 and frames of
    // 0.4 it evaluates 0, 0.4 and 0.8, so the final key is set here. An empty curve has no last
    // key and counts as offset 0.
    SetAxisPosition(start, curve.empty() ? 0.0f : curve.keys().back().value);
    _movement = {};
    if (!comingIn) gameObject().SetActive(false);
}

// ---- the reward -------------------------------------------------------------------------

void AdOfferUIProvider::ShowRewardedAd() {
    // A used card counting down offers nothing more.
    if (!offerOpen()) return;
    // During the tutorial the reward is given directly, without going through ShowRewardVideo.
    if (_adOfferTutorialActive) {
        GiveReward();
        return;
    }
    const std::string name(ToString(_type));
    ShowRewardVideo("try_ad_offer_" + name, "ad_offer_" + name, [this] { GiveReward(); });
}

// On both paths offerOpen is already false when OnAdOfferUsed is raised: the lump-sum card is
// inactive, and the doubled-income card is marked used.
void AdOfferUIProvider::GiveReward() {
    if (_type == EAdOfferType::amount) {
        OnAddIncome.Invoke();
        gameObject().SetActive(false);
    } else {
        _isToPopOut = false;
        _used = true;
        ShowUsedFace(true);
        if (_push) _push->SetActive(false);
        StartRoutine(CountDown());
        OnEnableDoubleIncome.Invoke();
    }
    OnAdOfferUsed.Invoke(this);
}

// Switches the label's parent, so that whatever else sits under it changes too; a label without a
// parent is switched itself.
void AdOfferUIProvider::ShowUsedFace(bool used) {
    if (_amountText) {
        engine::GameObject& label = _amountText->gameObject();
        (label.parent() ? *label.parent() : label).SetActive(!used);
    }
    if (_usedText) {
        engine::GameObject& label = _usedText->gameObject();
        (label.parent() ? *label.parent() : label).SetActive(used);
    }
}

engine::Routine AdOfferUIProvider::CountDown() {
    if (_button) _button->setInteractable(false);
    engine::DeviceClock& clock = engine().clock();
    // A fixed end time keeps slow frames from stretching the boost. The value is in minutes, so
    // 2.5 ends 150 seconds from now; with no value the loop is skipped and the card leaves at
    // once.
    const auto end = clock.LocalNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                            std::chrono::duration<double, std::ratio<60>>(_valueFloat.value_or(0.0f)));
    while (clock.LocalNow() < end) {
        if (_usedText) _usedText->setText(CountdownText(end - clock.LocalNow()));
        co_await engine::NextFrame{};
    }
    // The offer face, flags and button are restored before the slide-out, leaving the card ready
    // for its next offer.
    ShowUsedFace(false);
    _used = false;
    _isToPopOut = true;
    if (_button) _button->setInteractable(true);
    PopOut();
}

void AdOfferUIProvider::Localize() {
    // Without a label or a loaded table the text stays as it is; Show calls this again for the
    // next offer.
    if (!_amountText || !LocalizationManager::localizations()) return;
    if (_type == EAdOfferType::amount) {
        _amountText->setText(_valueScalable.ToDisplayString());
    } else {
        const std::string pattern = LocalizationManager::GetLocalized(_minutesLocalizationId);
        _amountText->setText(
            ReplaceTag(pattern, _minutesTag,
                       MinutesValue(_valueFloat.value_or(0.0f), ScalableCurrency::DisplayDecimalSeparator())));
    }
}

}  // namespace game
