/*
 * Shows the revenue earned while away and reports the player's answer through two events.
 * Initialize keeps the times as well as showing them, because Localize builds the labels again
 * from those copies at Start and at each language change. The amount and the bar do not depend on
 * the language and are set only in Initialize.
 */
#include "game/ui/OfflineRevenueWindow.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TextTags.h"
#include "game/ui/WindowsHandler.h"

namespace game {

REGISTER_COMPONENT(OfflineRevenueWindow, engine::Component);

void OfflineRevenueWindow::Fields(engine::FieldVisitor& v, OfflineRevenueWindow& self) {
    v("_amountText", self._amountText);
    v("_progressBarTimeText", self._progressBarTimeText);
    v("_minTimeText", self._minTimeText);
    v("_maxTimeText", self._maxTimeText);
    v("_progressBar", self._progressBar);
    v.method("ShowRewardedAd", &OfflineRevenueWindow::ShowRewardedAd);
    v.method("CloseWindow", &OfflineRevenueWindow::CloseWindow);
}

float OfflineRevenueWindow::BarValue(HoursMinutes currentTime, HoursMinutes minTime, HoursMinutes maxTime) {
    const int span = maxTime.totalMinutes() - minTime.totalMinutes();
    // An empty or reversed span would otherwise divide by zero or give a negative share.
    if (span <= 0) return 1.0f;
    // With a minimum of 0:00 and a cap of 8:00, 2:00 away gives 120 / 480 = 0.25, and 10:00 is
    // clamped to 1.
    return std::clamp(static_cast<float>(currentTime.totalMinutes()) / static_cast<float>(span), 0.0f, 1.0f);
}

std::string OfflineRevenueWindow::TimeText(std::string_view pattern, HoursMinutes time) {
    // Numbers are not padded: "{hours}h {minutes}m" with 2 hours and 5 minutes gives "2h 5m".
    return ReplaceTag(ReplaceTag(pattern, _hoursTag, std::to_string(time.hours)), _minutesTag,
                      std::to_string(time.minutes));
}

void OfflineRevenueWindow::Initialize(const ScalableCurrency& amount, HoursMinutes currentTime, HoursMinutes minTime,
                                      HoursMinutes maxTime) {
    _amount = amount;
    _currTime = currentTime;
    _minTime = minTime;
    _maxTime = maxTime;
    if (_amountText) _amountText->setText(amount.ToDisplayString());
    if (_progressBar) _progressBar->setValue(BarValue(currentTime, minTime, maxTime));
    // Comes after the times are stored, since it reads them from the fields.
    Localize();
}

void OfflineRevenueWindow::Localize() {
    // Filled again at Start: the window may be filled before the table is loaded.
    if (!LocalizationManager::localizations()) return;
    const std::string pattern = LocalizationManager::GetLocalized(_timeTextLocalizationId);
    if (_progressBarTimeText) _progressBarTimeText->setText(TimeText(pattern, _currTime));
    if (_minTimeText) _minTimeText->setText(TimeText(pattern, _minTime));
    if (_maxTimeText) _maxTimeText->setText(TimeText(pattern, _maxTime));
}

void OfflineRevenueWindow::ShowRewardedAd() {
    ShowRewardVideo("try_x2_offline_revenue", "x2_offline_revenue", [this] {
        // The doubling must be announced before CloseWindow, because closing is what pays the
        // revenue.
        OnOfflineRevenueNeedsToBeDoubled.Invoke();
        CloseWindow();
    });
}

void OfflineRevenueWindow::CloseWindow() {
    OnNeedToCloseWindow.Invoke();
    WindowsHandler::RemoveOpenedWindow(gameObject());
}

void OfflineRevenueWindow::Start() {
    // Subscribing covers later language changes; the call after it fills labels that Initialize
    // left empty for lack of a table.
    InitializeOnStart();
    Localize();
}

void OfflineRevenueWindow::OnDestroy() { FinalizeOnDestroy(); }

}  // namespace game
