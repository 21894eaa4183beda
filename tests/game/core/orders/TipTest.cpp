/*
 * Follows a tip from being shown, through growing, to being tapped, and checks what its
 * subscribers observe at each step. The fixture puts one hidden tip into an engine and records the
 * shown, picked and revenue sound events. A tip has to be initialized with a currency before it is
 * shown or increased. Activity and amount are read inside the handlers, because the order of
 * hiding and announcing is part of the contract.
 */
#include "game/core/orders/Tip.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/ui/AudioController.h"

namespace {

using game::ScalableCurrency;
using game::Tip;

class TipTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = eng.CreateObject("Tip");
        tip = &object.AddComponent<Tip>();
        // The tip starts hidden, so a test that finds it active knows that `ShowTip` did it.
        object.SetActive(false);
        Tip::OnAnyTipShowed += engine::Delegate<Tip*>(this, &TipTest::Showed);
        tip->OnTipPicked += engine::Delegate<Tip*>(this, &TipTest::Picked);
        game::AudioController::OnNeedToPlayRevenueSound += engine::Delegate<>(this, &TipTest::RevenueSound);
    }
    void TearDown() override {
        // These two events are static and outlive the fixture, so the handlers must go or later
        // tests would call into a destroyed object. `OnTipPicked` belongs to the tip itself and
        // needs no removal.
        Tip::OnAnyTipShowed -= engine::Delegate<Tip*>(this, &TipTest::Showed);
        game::AudioController::OnNeedToPlayRevenueSound -= engine::Delegate<>(this, &TipTest::RevenueSound);
    }
    void Showed(Tip* shown) {
        EXPECT_TRUE(shown->active()) << "shown before it is announced";
        showed.push_back(shown);
    }
    void Picked(Tip* picked) {
        // Subscribers see the tip hidden already, with its whole amount.
        pickedWhileActive.push_back(picked->active());
        pickedAmounts.push_back(picked->value().amount);
    }
    void RevenueSound() { ++sounds; }

    engine::Engine eng;
    Tip* tip = nullptr;
    std::vector<Tip*> showed;
    std::vector<bool> pickedWhileActive;
    std::vector<ScalableCurrency> pickedAmounts;
    int sounds = 0;
};

TEST_F(TipTest, ShowingAnnouncesTheTipButGrowingDoesNot) {
    EXPECT_FALSE(tip->active());
    tip->Initialize({game::ECurrencyType::coins, ScalableCurrency(5.0f)});
    tip->ShowTip();
    EXPECT_TRUE(tip->active());
    tip->IncreaseValue(ScalableCurrency(7.0f));
    // Exactly one entry: the increase from 5 to 12 raised no second announcement.
    EXPECT_EQ(showed, (std::vector<Tip*>{tip}));
    EXPECT_EQ(tip->value().amount, ScalableCurrency(12.0f));
    EXPECT_EQ(tip->value().type, game::ECurrencyType::coins);
}

TEST_F(TipTest, GrowingAddsInTheBigNumberForm) {
    tip->Initialize({game::ECurrencyType::gems, ScalableCurrency(999.0f, "a")});
    tip->IncreaseValue(ScalableCurrency(2.0f, "a"));
    // 999a + 2a = 1001a, which carries into the next suffix as 1.001b.
    EXPECT_EQ(tip->value().amount, ScalableCurrency(1.001f, "b"));
    EXPECT_EQ(tip->value().type, game::ECurrencyType::gems) << "the currency stays";
}

TEST_F(TipTest, TapHidesTheTipBeforeItsSubscribersRunAndPlaysTheRevenueSound) {
    tip->Initialize({game::ECurrencyType::coins, ScalableCurrency(4.0f)});
    tip->ShowTip();
    tip->IncreaseValue(ScalableCurrency(6.0f));
    tip->OnMouseClick();
    EXPECT_FALSE(tip->active());
    EXPECT_EQ(pickedWhileActive, (std::vector<bool>{false}));
    EXPECT_EQ(pickedAmounts, (std::vector<ScalableCurrency>{ScalableCurrency(10.0f)}));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(tip->value().amount, ScalableCurrency(10.0f)) << "not cleared when picked";
}

}  // namespace
