// The upgrades of the first restaurant as the scene authors them: the window's cards grown from
// the one authored card, their icons, the pointer, and purchases as single commits of the save.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/LocalizationManager.h"
#include "game/upgrades/AffectorsHandler.h"
#include "tests/game/common/RecordingStore.h"

namespace {

using game::AffectorsHandler;
using game::AffectorUIProvider;
using game::CurrencyController;
using game::ECurrencyType;
using game_test::RecordingStore;

constexpr const char* kWindow = "Interface/Upgrades Window";
const std::string kFlagsKey(AffectorsHandler::_affectorIndexesInfoPrefName);

class AffectorsLevelTest : public ::testing::Test {
protected:
    void SetUp() override { Launch({}); }
    void TearDown() override {
        if (eng) eng->Quit();
    }

    // Starts the game on Level 0 with `saved` as the save, as a launch on the device does.
    void Launch(const RecordingStore::Entries& saved) {
        if (eng) eng->Quit();
        eng.reset();
        auto recording = std::make_unique<RecordingStore>(saved);
        recording->SetInt(game::LocalizationManager::_localizationPrefName, 0);  // English
        store = recording.get();
        engine::EngineServices services;
        services.store = std::move(recording);
        eng = std::make_unique<engine::Engine>(std::move(services));
        eng->LoadScene("Level 0");
        eng->Tick(0.02f);
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* o = eng->activeScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    AffectorsHandler& Handler() { return *eng->FindObjectOfType<AffectorsHandler>(); }
    AffectorUIProvider& Card(std::size_t i) { return *Handler().uiProviders().at(i); }
    engine::Button& BuyButton(std::size_t i) {
        return *Card(i).gameObject().Find("Buy Button")->GetComponent<engine::Button>();
    }
    bool PointerShown() { return Object("Upgrades Pointer").activeSelf(); }
    // What the player does: opens the window and presses the card's button.
    void PressBuy(std::size_t i) {
        Object(kWindow).SetActive(true);
        BuyButton(i).Click();
    }
    static void PutCoins(float amount) {
        CurrencyController::PutCurrency(ECurrencyType::coins, game::ScalableCurrency(amount));
    }

    std::unique_ptr<engine::Engine> eng;
    RecordingStore* store = nullptr;
};

TEST_F(AffectorsLevelTest, TheWindowGrowsACardPerUpgradeWithItsIconsAndTexts) {
    const auto& ids = Handler().levelAffectors();
    ASSERT_EQ(ids.size(), 7u);
    ASSERT_EQ(Handler().uiProviders().size(), ids.size());
    const engine::GameObject& cards = Object(std::string(kWindow) + "/Cards");
    EXPECT_EQ(cards.childCount(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(Card(i).gameObject().parent(), &cards);
        EXPECT_EQ(Card(i).id(), ids[i]);
        EXPECT_TRUE(Card(i).shown());
        const auto [icon, subIcon] = Handler().DeduceIcons(ids[i]);
        EXPECT_EQ(Card(i).iconSprite(), icon);
        EXPECT_EQ(Card(i).subIconSprite(), subIcon);
        EXPECT_EQ(Card(i).gameObject().Find("Sub Icon")->activeSelf(), !subIcon.empty());
        // The start coins buy nothing yet: every button is off and the pointer hidden.
        EXPECT_FALSE(BuyButton(i).interactable());
    }
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(Card(0).gameObject().Find("Title")->GetComponent<engine::Text>()->text(), "Turbo Espresso");
    EXPECT_EQ(Card(0).gameObject().Find("Buy Button/Price")->GetComponent<engine::Text>()->text(), "40");

    PutCoins(50);  // 60 coins: the first card (40) can be paid, the second (80) not
    EXPECT_TRUE(BuyButton(0).interactable());
    EXPECT_FALSE(BuyButton(1).interactable());
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(Object("Upgrades Pointer").GetComponent<engine::SkeletonAnimation>()->AnimationName(),
              std::string(AffectorsHandler::_pushAnimationName));
}

TEST_F(AffectorsLevelTest, APurchaseIsOneCommitWithItsPaymentAndAFailedOneLeavesTheSaveAsItWas) {
    PutCoins(300);  // 310 coins
    const std::size_t before = store->commitCount();
    PressBuy(2);  // the second chef, 150 coins
    EXPECT_EQ(store->commitCount(), before + 1);
    const auto& saved = store->committed();
    EXPECT_EQ(RecordingStore::Text(saved, kFlagsKey), "0 0 1 0 0 0 0");
    EXPECT_EQ(RecordingStore::Text(saved, "currencies_coins"), "160");
    EXPECT_EQ(RecordingStore::Int(saved, "chef_count"), 2);
    EXPECT_FALSE(Card(2).shown());
    // The withdrawal's event set the buttons again: the 160 coins left still pay the first card.
    EXPECT_TRUE(BuyButton(0).interactable());
    EXPECT_TRUE(PointerShown());

    // The new chef walks in from the kitchen door and then takes work.
    auto* workers = game::TaskManager::GetWorkersController();
    EXPECT_EQ(workers->chefs().size(), 1u);
    eng->RunFor(5.0, 0.02f);
    EXPECT_EQ(workers->chefs().size(), 2u);

    // An error in the middle of a purchase undoes its writes.
    auto failing = CurrencyController::OnCurrencyWithdrawn.Connect(
        engine::Delegate<ECurrencyType, game::ScalableCurrency>::FromCallable(
            [](ECurrencyType, game::ScalableCurrency) { throw std::runtime_error("disk gone"); }));
    const auto committed = store->committed();
    EXPECT_THROW(PressBuy(0), std::runtime_error);
    EXPECT_EQ(store->committed(), committed);
}

TEST_F(AffectorsLevelTest, MoreCustomersComeAtOnceAndBoughtCardsStayHiddenAfterARelaunch) {
    auto* clients = game::TaskManager::GetClientsController();
    // Wait until the room is full at two customers and the next arrival is due.
    for (int i = 0; i < 3000 && !(clients->clients().size() == 2 && clients->timer() > clients->newClientOffset()); ++i)
        eng->Tick(0.02f);
    ASSERT_EQ(clients->clients().size(), 2u);
    PutCoins(400);
    PressBuy(3);  // room for one more
    EXPECT_EQ(clients->maxClientCount(), 3);
    eng->Tick(0.02f);
    EXPECT_EQ(clients->clients().size(), 3u);

    const auto saved = store->committed();
    Launch(saved);
    EXPECT_EQ(Handler().affectorIndexesInfo(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(Card(3).shown());
    EXPECT_TRUE(Card(4).shown());
    EXPECT_EQ(game::TaskManager::GetClientsController()->maxClientCount(), 3);
}

}  // namespace
