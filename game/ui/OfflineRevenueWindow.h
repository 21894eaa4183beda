#pragma once
// The window that greets a returning player with the coins earned while away: the amount, a
// bar of the time away against the offline cap, and three time labels (away, 0 and the cap).
// "Double it" grants the doubled revenue at once (no advertising service) and closes the window;
// closing pays the revenue. The currency view listens to the two events.
//   { "type": "OfflineRevenueWindow", "fields": { "_amountText": {"ref": 61, "component": "Text"},
//       "_progressBarTimeText": {"ref": 62, "component": "Text"}, "_minTimeText": {"ref": 63, "component": "Text"},
//       "_maxTimeText": {"ref": 64, "component": "Text"}, "_progressBar": {"ref": 65, "component": "Slider"} } }
// Buttons call "ShowRewardedAd" and "CloseWindow" on it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/HoursMinutes.h"
#include "game/common/AdRewarded.h"
#include "game/common/ScalableCurrency.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class OfflineRevenueWindow : public engine::Component, public ILocalizable, public AdRewarded {
public:
    static constexpr const char* _timeTextLocalizationId = "offline_revenue_window_time";
    static constexpr std::string_view _hoursTag = "{hours}";
    static constexpr std::string_view _minutesTag = "{minutes}";

    engine::Event<> OnOfflineRevenueNeedsToBeDoubled;
    engine::Event<> OnNeedToCloseWindow;

    // Keeps the figures, shows the amount, fills the bar with the time away against the span from
    // `minTime` to `maxTime` (full beyond it), then fills the time labels.
    void Initialize(const ScalableCurrency& amount, HoursMinutes currentTime, HoursMinutes minTime,
                    HoursMinutes maxTime);
    void Localize() override;
    // The double button: the revenue is doubled, then the window closes.
    void ShowRewardedAd();
    // The close button: raises OnNeedToCloseWindow, then leaves the open-window list.
    void CloseWindow();

    // The bar's value for these figures, within [0, 1]; full when the span is empty.
    static float BarValue(HoursMinutes currentTime, HoursMinutes minTime, HoursMinutes maxTime);
    // The localised time pattern with both tags replaced.
    static std::string TimeText(std::string_view pattern, HoursMinutes time);

    const ScalableCurrency& amount() const { return _amount; }

    static void Fields(engine::FieldVisitor& v, OfflineRevenueWindow& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Text* _amountText = nullptr;
    engine::Text* _progressBarTimeText = nullptr;
    engine::Text* _minTimeText = nullptr;
    engine::Text* _maxTimeText = nullptr;
    engine::Slider* _progressBar = nullptr;

    ScalableCurrency _amount;
    HoursMinutes _currTime;
    HoursMinutes _minTime;
    HoursMinutes _maxTime;
};

}  // namespace game
