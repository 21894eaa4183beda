/*
 * Checks the shop card of a persistent booster in a small scene built from JSON: its look for a
 * given level, restaurant and gem balance, its texts in both languages, and a purchase made from
 * its button. The fixture loads the scene and offers helpers that set the restaurant and the gems
 * and read the card's child objects. Most tests fill the card directly through Initialize, while
 * the last lets the real handler do it and follows a click through to the booster and back to the
 * labels. Texts and boosters are static, so they are cleared after each test.
 */
#include "game/ui/PersistentBoosterCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RichText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/LocalizationManager.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {
namespace {

// A card as the restaurants author it, beside the currency controller and the level settings.
constexpr const char* kScene = R"({ "scene": "Cards", "objects": [
  { "id": 1, "name": "Currency", "components": [ { "type": "CurrencyController" } ] },
  { "id": 2, "name": "Level Settings", "components": [ { "type": "LevelSettingsProvider" } ] },
  { "id": 10, "name": "Card", "children": [11, 12, 13, 14, 15, 16, 17], "components": [
    { "type": "PersistentBoosterCard", "fields": {
      "_icon": { "ref": 11, "component": "Image" }, "_lock": { "ref": 12 },
      "_levelText": { "ref": 13, "component": "Text" }, "_descriptionText": { "ref": 14, "component": "Text" },
      "_growthText": { "ref": 15, "component": "Text" }, "_unlockText": { "ref": 16, "component": "Text" },
      "_buyButton": { "ref": 17, "component": "Button" }, "_priceText": { "ref": 18, "component": "Text" } } } ] },
  { "id": 11, "name": "Icon", "components": [ { "type": "Image" } ] },
  { "id": 12, "name": "Lock", "components": [ { "type": "Image" } ] },
  { "id": 13, "name": "Level", "components": [ { "type": "Text" } ] },
  { "id": 14, "name": "Description", "components": [ { "type": "Text" } ] },
  { "id": 15, "name": "Growth", "components": [ { "type": "Text" } ] },
  { "id": 16, "name": "Unlock", "components": [ { "type": "Text" } ] },
  { "id": 17, "name": "Buy", "children": [18], "components": [ { "type": "Image" },
    { "type": "Button", "fields": { "_onClick": [ { "target": { "ref": 10 }, "component": "PersistentBoosterCard",
                                                    "method": "UpgradeBooster" } ] } } ] },
  { "id": 18, "name": "Price", "components": [ { "type": "Text" } ] } ] })";

// The first sprite is for an open booster, the second for one that is still locked.
const PersistentBoosterUIProvider::Icons kIcons{"Icons/tip", "Icons/tip_locked"};

class PersistentBoosterCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene is loaded, so a text looked up while the objects start already
        // finds its id.
        LocalizationManager::SetLocalizations(
            {{"level", {"Level", "Уровень"}},
             {"max", {"Max", "Макс"}},
             {"persistent_boosters_window_unavaliable_booster_description",
              {"Unlocks in restaurant {level}", "Откроется в ресторане №{level}"}},
             {"persistent_boosters_window_locked_booster_description", {"Buy to unlock", "Купите, чтобы открыть"}},
             {"tip_description", {"Tips {value}% of the time", "Чаевые в {value}%"}}});
        eng.LoadSceneFromJson("Cards", kScene, "cards.json");
        CurrencyController::ApplyLevelSettings({}, {});
        eng.Tick(0.02f);
        card = eng.FindObjectOfType<PersistentBoosterCard>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the card
        // without checking it again.
        ASSERT_NE(card, nullptr);
    }
    void TearDown() override {
        LocalizationManager::Reset();
        PersistentBoostersHandler::NullBoosters();
    }

    // Hands a new settings object to the scene's provider and has it applied. Restaurants count
    // from 0 here, while the card's text counts from 1.
    void SetRestaurantLevel(int level) {
        auto settings = std::make_shared<DLevelSettings>();
        settings->setLevel(level);
        auto* provider = eng.FindObjectOfType<LevelSettingsProvider>();
        provider->setLevelSettings(settings);
        provider->SetSettings();
    }
    static void SetGems(float gems) {
        const ScalableCurrency now = CurrencyController::GetCurrentBalance(ECurrencyType::gems);
        // The whole balance goes first, so the result is exact whatever was held before: with 100
        // gems held, SetGems(1) withdraws 100 and then puts 1. Both steps are skipped when their
        // amount is zero.
        if (now > ScalableCurrency::zero) CurrencyController::WithdrawCurrency(ECurrencyType::gems, now);
        if (gems > 0) CurrencyController::PutCurrency(ECurrencyType::gems, ScalableCurrency(gems));
    }
    // Takes a path below the card, such as "Buy/Price". It has to name an object of the scene
    // above, because the result is dereferenced at once.
    engine::GameObject& Part(const char* name) const { return *card->gameObject().Find(name); }
    // Reads the part's own flag, so a part counts as shown even if an object above it is hidden.
    bool Shown(const char* name) const { return Part(name).activeSelf(); }
    std::string Text(const char* name) const { return Part(name).GetComponent<engine::Text>()->text(); }
    std::string Icon() const { return Part("Icon").GetComponent<engine::UiImage>()->sprite(); }
    bool ButtonOn() const { return Part("Buy").GetComponent<engine::Button>()->interactable(); }

    engine::Engine eng;
    PersistentBoosterCard* card = nullptr;
};

TEST_F(PersistentBoosterCardTest, EachLookShowsItsPartsAndSetsTheButton) {
    struct Case {
        const char* look;
        int restaurant, unlock, level;
        float curr, next, gems;
        // expected
        bool locked, levelShown, descriptionShown, growthShown, unlockShown, button, affordable;
        const char* description;  // "" when hidden
        const char* price;
    };
    // The restaurant is compared with the one that unlocks the booster: 1 against 2 is unavailable
    // and the text names restaurant 3, while 2 against 2 is open for purchase. Level 0 is a
    // booster not bought yet. The row for the maximum is the one whose current and next values are
    // equal, 9 and 9.
    const Case cases[] = {
        {"unavailable, whatever the gems", 1, 2, 0, 5, 7, 100, true, false, true, false, false, false, false,
         "Unlocks in restaurant 3", "2"},
        {"locked, gems enough", 2, 2, 0, 5, 7, 100, true, false, false, false, true, true, true, "", "2"},
        {"locked, gems short", 2, 2, 0, 5, 7, 1, true, false, false, false, true, false, false, "", "2"},
        {"unlocked", 0, 0, 1, 7, 9, 100, false, true, true, true, false, true, true, "Tips 7% of the time", "2"},
        {"maximum: answers affordable, button off", 0, 0, 2, 9, 9, 100, false, true, true, false, false, false, true,
         "Tips 9% of the time", "Max"},
    };
    // The same card is filled again for each row, so parts hidden by one look have to come back
    // for a later one: level and growth are hidden in the locked rows and shown in the unlocked
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        SetRestaurantLevel(c.restaurant);
        SetGems(c.gems);
        card->Initialize("tip", "tip_description", kIcons, c.level, c.unlock, ScalableCurrency(2.0f), c.curr, c.next,
                         '%');
        EXPECT_EQ(card->locked(), c.locked);
        EXPECT_EQ(Shown("Lock"), c.locked);
        EXPECT_EQ(Icon(), c.locked ? kIcons.second : kIcons.first);
        EXPECT_EQ(Shown("Level"), c.levelShown);
        EXPECT_EQ(Shown("Description"), c.descriptionShown);
        EXPECT_EQ(Shown("Growth"), c.growthShown);
        EXPECT_EQ(Shown("Unlock"), c.unlockShown);
        EXPECT_EQ(ButtonOn(), c.button);
        // The answer is not simply a comparison of gems and price. The unavailable row says no
        // although 100 gems cover the price of 2, and the maximum says yes although its button is
        // off.
        EXPECT_EQ(card->CheckAvaliability(CurrencyController::GetCurrentBalance(ECurrencyType::gems)), c.affordable);
        // A hidden label may still hold text from an earlier row, so its content is compared only
        // while it is shown.
        if (c.descriptionShown) {
            EXPECT_EQ(Text("Description"), c.description);
        }
        if (c.unlockShown) {
            EXPECT_EQ(Text("Unlock"), "Buy to unlock");
        }
        if (c.levelShown) {
            EXPECT_EQ(Text("Level"), "Level " + std::to_string(c.level));
        }
        EXPECT_EQ(Text("Buy/Price"), c.price);
    }
}

TEST_F(PersistentBoosterCardTest, TheGrowthReadsThisValueThenTheNextInGreen) {
    EXPECT_EQ(PersistentBoosterCard::GrowthText(5, 7, '%'), "5%><color=#30A700>7%</color>");
    // The label draws it as two runs: the stray '>' is text, the next value is green.
    const auto spans = engine::RichText::Parse(PersistentBoosterCard::GrowthText(5, 7, '%'));
    // Fatal, because the checks below index both runs; the color is tested the same way before it
    // is read.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, "5%>");
    EXPECT_FALSE(spans[0].color.has_value());
    EXPECT_EQ(spans[1].text, "7%");
    ASSERT_TRUE(spans[1].color.has_value());
    EXPECT_EQ(spans[1].color->r, 0x30);
    EXPECT_EQ(spans[1].color->g, 0xA7);
    EXPECT_EQ(spans[1].color->b, 0x00);

    // The separator is static and would carry over into later tests, so the old one is kept here
    // and put back at the end.
    const char separator = ScalableCurrency::DisplayDecimalSeparator();
    ScalableCurrency::SetDisplayDecimalSeparator(',');
    // The unit character follows both numbers, and the fractions keep their digits: 0.1 gives
    // "0,1" and 0.25 gives "0,25".
    EXPECT_EQ(PersistentBoosterCard::GrowthText(0.1f, 0.25f, 'x'), "0,1x><color=#30A700>0,25x</color>");
    ScalableCurrency::SetDisplayDecimalSeparator(separator);
}

TEST_F(PersistentBoosterCardTest, ALanguageChangeRewritesTheTexts) {
    SetRestaurantLevel(0);
    card->Initialize("tip", "tip_description", kIcons, 1, 0, ScalableCurrency(2.0f), 7, 9, '%');
    // Initialize is not called again, so the card has to rebuild its texts from the level 1 and
    // the value 7 it was given before.
    LocalizationManager::SetLocalization(ELocalization::ru, eng.store());
    EXPECT_EQ(Text("Level"), "Уровень 1");
    EXPECT_EQ(Text("Description"), "Чаевые в 7%");
}

// The real handler with this card: a purchase from the card's button moves the booster a level
// up, and the card from its locked look to the unlocked one with the new level's texts.
TEST_F(PersistentBoosterCardTest, BuyingFromTheButtonRaisesTheLevelAndTheLabels) {
    SetRestaurantLevel(0);
    auto tip = std::make_shared<PersistentBooster>();
    tip->id = "tip";
    tip->descriptionLocalizationId = "tip_description";
    // Each entry pairs a price with a value, and the price of an entry buys the next level. From 5
    // gems the first purchase takes 2 and leaves 3, and the second takes those 3 and leaves none.
    // The price of the last entry is not shown, as the card reads "Max" there.
    tip->levelsInfo = {{ScalableCurrency(2.0f), 5}, {ScalableCurrency(3.0f), 7}, {ScalableCurrency(0.0f), 9}};
    PersistentBoostersHandler::SetBoosters({tip});
    engine::GameObject& object = eng.CreateObject("Boosters");
    auto& handler = object.AddComponent<PersistentBoostersHandler>();
    // The handler is given its boosters and its card before Initialize, which joins the two and
    // fills the card.
    handler.AdoptUIProviders({card});
    eng.Tick(0.02f);
    handler.Initialize();
    // The gems arrive after the card was filled, so the button has to be right for a balance that
    // changed since.
    SetGems(5);
    ASSERT_TRUE(card->locked());
    ASSERT_TRUE(ButtonOn());

    // The scene data ties this click to UpgradeBooster on the card, so the whole way from button
    // to handler is run and not just the handler.
    Part("Buy").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(tip->currLevel(), 1);
    EXPECT_FALSE(card->locked());
    EXPECT_EQ(Text("Level"), "Level 1");
    EXPECT_EQ(Text("Description"), "Tips 7% of the time");
    // At level 1 the current value is the 7 of the second entry and the next is the 9 of the
    // third.
    EXPECT_EQ(Text("Growth"), "7%><color=#30A700>9%</color>");
    EXPECT_EQ(Text("Buy/Price"), "3");
    EXPECT_TRUE(Shown("Growth"));
    EXPECT_FALSE(Shown("Unlock"));
    EXPECT_TRUE(ButtonOn()) << "3 gems left cover the next 3";

    // This purchase reaches the last entry, so there is no next value to show and nothing left to
    // buy.
    Part("Buy").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(tip->currLevel(), 2);
    EXPECT_EQ(Text("Buy/Price"), "Max");
    EXPECT_FALSE(Shown("Growth"));
    EXPECT_FALSE(ButtonOn());
    EXPECT_EQ(CurrencyController::GetCurrentBalance(ECurrencyType::gems), ScalableCurrency::zero);
}

}  // namespace
}  // namespace game
