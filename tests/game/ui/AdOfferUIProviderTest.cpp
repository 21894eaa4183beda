/*
 * Drives an offer card through a real engine scene and checks where it stands, which face it shows
 * and how often it raises its income events. Load builds the scene from JSON around one card and
 * leaves the pointers that the tests use. Play then moves the virtual clock and the frame loop
 * forward together, because the slide runs on frame time while the countdown is measured in clock
 * time. The first test needs no scene: it checks the static text helpers alone.
 */
#include "game/ui/AdOfferUIProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using namespace std::chrono_literals;

TEST(AdOfferUIProviderTexts, CountdownAndMinutes) {
    struct Case {
        std::chrono::system_clock::duration left;
        const char* shown;
    };
    // Part seconds are dropped, not rounded, so 4 min 59.9 s still reads 4 : 59. Seconds are
    // padded to two digits, and a time already past is held at zero instead of showing a minus
    // sign.
    for (const Case& c : {Case{4min + 5s, "4 : 05"}, Case{4min + 59s + 900ms, "4 : 59"}, Case{5min, "5 : 00"},
                          Case{10s, "0 : 10"}, Case{0s, "0 : 00"}, Case{-1s, "0 : 00"}})
        EXPECT_EQ(AdOfferUIProvider::CountdownText(c.left), c.shown);
    // A whole number of minutes loses its fraction, and the second argument is the decimal
    // separator to print.
    EXPECT_EQ(AdOfferUIProvider::MinutesValue(5.0f, '.'), "5");
    EXPECT_EQ(AdOfferUIProvider::MinutesValue(2.5f, '.'), "2.5");
    EXPECT_EQ(AdOfferUIProvider::MinutesValue(2.5f, ','), "2,5");
}

// A card 300 wide resting at x = -20 against the right edge, with its two faces.
class AdOfferCardTest : public ::testing::Test {
protected:
    // The type is spliced into the JSON, so one scene serves both the lump sum and the doubled
    // income card. Call this before Play or the face helpers, since clock, card and rect are null
    // until then.
    void Load(const std::string& type) {
        clock = &eng.UseVirtualClock();
        const std::string json = R"({ "scene": "Cards", "objects": [
            { "id": 1, "name": "Canvas", "children": [2], "components": [ { "type": "Canvas", "fields": { "_renderMode": "screenSpace" } } ] },
            { "id": 2, "name": "Card", "children": [3, 5], "components": [
                { "type": "RectTransform", "fields": { "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_pivot": [1, 1],
                  "_anchoredPosition": [-20, -100], "_sizeDelta": [300, 100] } },
                { "type": "Button" },
                { "type": "AdOfferUIProvider", "fields": { "_type": ")" +
                                 type + R"(", "_movementDirection": "left",
                  "_button": { "ref": 2, "component": "Button" }, "_amountText": { "ref": 4, "component": "Text" },
                  "_usedText": { "ref": 6, "component": "Text" },
                  "_popInAnimationCurve": { "keys": [[0, 0, 0, 0], [0.5, 300, 0, 0]] } } } ] },
            { "id": 3, "name": "Offer", "children": [4], "components": [ { "type": "RectTransform" } ] },
            { "id": 4, "name": "Value", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
            { "id": 5, "name": "Used", "active": false, "children": [6], "components": [ { "type": "RectTransform" } ] },
            { "id": 6, "name": "Countdown", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] })";
        eng.LoadSceneFromJson("Cards", json, "Cards.json");
        eng.Tick(0.02f);
        card = eng.activeScene().Find("Canvas/Card")->GetComponent<AdOfferUIProvider>();
        rect = card->gameObject().GetComponent<engine::RectTransform>();
    }
    // Frames of 0.02 s of game and device time.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. Without it a quotient such as 0.6 / 0.02
        // that lands just under 30 would be cut to 29 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            // The clock moves first, so that the frame already sees the new time.
            clock->Advance(std::chrono::duration<double>(0.02));
            eng.Tick(0.02f);
        }
    }
    std::string Countdown() {
        return eng.activeScene().Find("Canvas/Card/Used/Countdown")->GetComponent<engine::Text>()->text();
    }
    bool UsedFace() { return eng.activeScene().Find("Canvas/Card/Used")->activeSelf(); }

    engine::Engine eng;
    engine::VirtualClock* clock = nullptr;
    AdOfferUIProvider* card = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(AdOfferCardTest, ALeftCardComesFromItsWidthToTheRightAndGoesBackThere) {
    Load("amount");
    EXPECT_FALSE(card->gameObject().activeSelf());
    // The hidden place is the resting x plus the card's width: -20 + 300 = 280. The curve's last
    // value of 300 covers exactly that way back to -20.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 280.0f);
    card->PopIn(ScalableCurrency(1500.0f), 150.0f);
    EXPECT_TRUE(card->gameObject().activeSelf());
    // The curve lasts 0.5 s, so 0.6 s leaves a few frames to spare.
    Play(0.6);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -20.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -100.0f);
    // Shown: a new offer changes nothing.
    card->PopIn(ScalableCurrency(9.0f), 150.0f);
    // This uses up the display time given to PopIn; the 0.6 s after it is for the slide back out.
    Play(150.0);
    Play(0.6);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 280.0f);
    EXPECT_FALSE(card->gameObject().activeSelf());
}

TEST_F(AdOfferCardTest, ATakenLumpSumHidesAtOnceAndPaysOnce) {
    Load("amount");
    int paid = 0;
    auto sub = card->OnAddIncome.Connect([&] { ++paid; });
    card->PopIn(ScalableCurrency(1500.0f), 150.0f);
    Play(1.0);
    card->ShowRewardedAd();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(card->gameObject().activeSelf());
    // The offer is already taken, so a second call must not pay, and the display time running out
    // afterwards must not bring the card back.
    card->ShowRewardedAd();
    Play(150.0);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(card->gameObject().activeSelf());
}

TEST_F(AdOfferCardTest, AUsedDoubledIncomeCountsDownBeyondItsDisplayTimeThenLeaves) {
    Load("double");
    int enabled = 0;
    auto sub = card->OnEnableDoubleIncome.Connect([&] { ++enabled; });
    card->PopIn(5.0f, 150.0f);
    Play(1.0);
    card->ShowRewardedAd();
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(UsedFace());
    Play(1.0);
    // The countdown starts at five minutes when the income is taken, one second ago.
    EXPECT_EQ(Countdown(), "4 : 59");
    card->ShowRewardedAd();  // counting down: nothing more to take
    EXPECT_EQ(enabled, 1);
    Play(200.0);  // past the display time
    EXPECT_TRUE(card->gameObject().activeSelf());
    // 201 s of the 300 have gone, which leaves 99 s, or 1 : 39. The card has been up for 202 s by
    // now, longer than its 150 s.
    EXPECT_EQ(Countdown(), "1 : 39");
    Play(100.0);
    Play(0.6);
    EXPECT_FALSE(card->gameObject().activeSelf());
    // activeSelf ignores the parent, so this proves that the used face itself was switched off and
    // not merely hidden with the card.
    EXPECT_FALSE(UsedFace());
}

}  // namespace
}  // namespace game
