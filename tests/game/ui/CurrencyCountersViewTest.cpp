/*
 * Checks that the coin and gem labels follow the shared balances and that a level's currency list
 * decides which counter is visible. Each test loads a small JSON scene in which the controller
 * refers to the view and the view refers to its two labels. The tests then act on the static
 * CurrencyController, or on the view itself, and read the result back from the scene objects by
 * path.
 */
#include "game/ui/CurrencyCountersView.h"

#include <string>

#include <gtest/gtest.h>

#include "../core/stations/StationsTestScene.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/orders/TaskManager.h"
#include "game/economy/CurrencyController.h"

namespace {

using game::CurrencyController;
using game::ECurrencyType;
using game::ScalableCurrency;

// The top bar as a level authors it: the controller, and the counters each holding an icon
// and their amount label.
constexpr const char* kScene = R"({ "scene": "Counters", "objects": [
  { "id": 1, "name": "Currency", "components": [
    { "type": "CurrencyController", "fields": { "_uiProvider": { "ref": 2, "component": "CurrencyCountersView" } } } ] },
  { "id": 2, "name": "Interface", "children": [3, 5], "components": [
    { "type": "Canvas", "fields": { "_renderMode": "screenSpace" } },
    { "type": "CurrencyCountersView", "fields": { "_coinsText": { "ref": 4, "component": "Text" },
                                                 "_gemsText": { "ref": 6, "component": "Text" } } } ] },
  { "id": 3, "name": "Coins Counter", "children": [4], "components": [ { "type": "RectTransform" } ] },
  { "id": 4, "name": "Amount", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
  { "id": 5, "name": "Gems Counter", "children": [6], "components": [ { "type": "RectTransform" } ] },
  { "id": 6, "name": "Amount", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] })";

class CurrencyCountersViewTest : public stations_test::StationsFixture {
protected:
    void SetUp() override {
        StationsFixture::SetUp();
        LoadScene(kScene);
        eng->Tick(0.02f);
        view = eng->FindObjectOfType<game::CurrencyCountersView>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `view`
        // without checking it again.
        ASSERT_NE(view, nullptr);
    }
    // Both labels are named "Amount", so the counter's name in the path tells them apart. It must
    // be one of the names in kScene.
    std::string Shown(const char* counter) {
        return eng->activeScene()
            .Find(std::string("Interface/") + counter + "/Amount")
            ->GetComponent<engine::Text>()
            ->text();
    }
    // Reads the flag of the counter object itself, which holds the label as its child, so hiding a
    // counter takes its amount along.
    bool Visible(const char* counter) {
        return eng->activeScene().Find(std::string("Interface/") + counter)->activeSelf();
    }

    game::CurrencyCountersView* view = nullptr;
};

TEST_F(CurrencyCountersViewTest, EachCounterShowsItsBalanceAfterAPutInItsDisplayForm) {
    // The expected text comes from the same ToDisplayString, so this pins the use of the display
    // form, not its exact look. Gems must stay at zero when coins are put in.
    CurrencyController::PutCurrency(ECurrencyType::coins, ScalableCurrency(1500000.0f));
    EXPECT_EQ(Shown("Coins Counter"), ScalableCurrency(1500000.0f).ToDisplayString());
    EXPECT_EQ(Shown("Gems Counter"), ScalableCurrency(0.0f).ToDisplayString());

    CurrencyController::PutCurrency(ECurrencyType::gems, ScalableCurrency(7.0f));
    EXPECT_EQ(Shown("Gems Counter"), "7");
    EXPECT_EQ(view->gemsAmount().ToString(), "7");
    // 7 gems less 2 leaves 5, and the label must follow a withdrawal as it follows a put.
    EXPECT_TRUE(CurrencyController::WithdrawCurrency(ECurrencyType::gems, ScalableCurrency(2.0f)));
    EXPECT_EQ(Shown("Gems Counter"), "5");
}

TEST_F(CurrencyCountersViewTest, ALevelShowsOnlyItsCurrenciesAndHidingTwiceChangesNothing) {
    CurrencyController::ApplyLevelSettings({ECurrencyType::coins}, {});
    // The event is raised by hand, as this scene has no task manager object to do it. Visibility
    // is checked after both the settings and the event.
    game::TaskManager::OnStaticTaskManagerSet.Invoke();
    EXPECT_TRUE(Visible("Coins Counter"));
    EXPECT_FALSE(Visible("Gems Counter"));

    // Gems are already hidden here. The single show further down must still bring them back, so
    // hides are not counted up.
    view->HideCurrencyCounter(ECurrencyType::gems);
    EXPECT_FALSE(Visible("Gems Counter"));
    view->ShowCurrencyCounter(ECurrencyType::coins);
    EXPECT_FALSE(Visible("Gems Counter"));
    view->ShowCurrencyCounter(ECurrencyType::gems);
    EXPECT_TRUE(Visible("Gems Counter"));
    EXPECT_TRUE(Visible("Coins Counter"));
}

}  // namespace
