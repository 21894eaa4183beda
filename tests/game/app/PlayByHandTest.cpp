// The first restaurant played the way a person plays it: every step is a tap at a point of the
// 540×960 screen, routed by the engine's input through the interface and the world, never a
// direct call. A fresh save, the coffee line bought and unpacked, customers served, the line
// upgraded from its bubble, an empty tap closing it, and the settings window changing the
// language and muting the sounds, closed by the back key.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/AudioController.h"
#include "game/ui/LocalizationManager.h"
#include "game/world/StateController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using game::CurrencyController;
using game::ECurrencyType;
using game::EFactoryHandlerStatus;

class PlayByHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng.store().SetInt(game::LocalizationManager::_localizationPrefName, 0);  // English
        eng.store().SetInt("tutorial_step", 25);  // played by hand without the tutorial's pointer
        eng.LoadScene("Level 0");
        Play(0.5);
    }
    void TearDown() override { eng.Quit(); }

    GameObject& Object(const std::string& path) {
        GameObject* o = eng.activeScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void Play(double seconds) { eng.RunFor(seconds, 0.02f); }

    void TapAt(Vec2 screen) {
        eng.input().PointerDown(screen);
        eng.Tick(0.02f);
        eng.input().PointerUp(screen);
        eng.Tick(0.02f);
    }
    // The centre of an interface element as the player sees it (world canvases included).
    void Tap(const std::string& path) {
        const auto r = Object(path).GetComponent<engine::RectTransform>()->screenRect();
        ASSERT_TRUE(r) << path << " is not on the screen";
        TapAt(r->center());
    }
    void TapWorld(Vec2 world) {
        const auto* camera = eng.FindObjectOfType<engine::Camera>();
        const SDL_FPoint s = camera->View(540.0f, 960.0f).WorldToScreen({world.x, world.y});
        TapAt({s.x, s.y});
    }
    // Taps an object of the world a little above its foot, where its picture is.
    void TapWorldObject(const std::string& path) {
        const engine::Vec3 p = Object(path).position();
        TapWorld({p.x, p.y + 0.35f});
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    game::FactoryHandler& Line(const std::string& item) {
        return *Object("Factories/" + item + " line").GetComponent<game::FactoryHandler>();
    }
    std::string Coins() { return CurrencyController::GetCurrentBalance(ECurrencyType::coins).ToString(); }
    std::string TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text(); }

    engine::Engine eng;
};

const std::string kBubbles = "Factories/coffee line/Bubbles";

TEST_F(PlayByHandTest, BuyUnpackServeUpgradeAndCloseByTaps) {
    game::FactoryHandler& coffee = Line("coffee");
    ASSERT_EQ(coffee.status(), EFactoryHandlerStatus::avaliable);
    EXPECT_TRUE(Shown("Factories/coffee line/For Sale"));
    EXPECT_TRUE(Shown("Factories/coffee line/Pointer")) << "the purchase is affordable from the start";

    // The line's place on the counter opens its offer.
    TapWorld({-1.35f, 3.1f});
    ASSERT_TRUE(Shown(kBubbles + "/Open Bubble"));
    const std::string before = Coins();
    Tap(kBubbles + "/Open Bubble/Open Button");
    EXPECT_EQ(coffee.status(), EFactoryHandlerStatus::opened);
    EXPECT_NE(Coins(), before);
    EXPECT_FALSE(Shown(kBubbles + "/Open Bubble"));
    EXPECT_FALSE(Shown("Factories/coffee line/For Sale"));

    // The first station arrives in its box; a tap unpacks it and it starts working.
    const std::string station = "Factories/coffee line/coffee station 1";
    Play(0.1);
    auto* machine = Object(station).GetComponent<game::StateController>();
    ASSERT_EQ(machine->currentState(), static_cast<unsigned>(game::Factory::_boxState));
    TapWorldObject(station);
    Play(1.0);
    EXPECT_GT(machine->currentState(), static_cast<unsigned>(game::Factory::_boxState));

    // Customers come, the chef cooks and coins come in.
    const game::ScalableCurrency afterPurchase = CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    Play(60.0);
    EXPECT_GT(CurrencyController::GetCurrentBalance(ECurrencyType::coins), afterPurchase);

    // The information bubble upgrades the line; a tap on empty floor closes it.
    TapWorld({-1.35f, 3.1f});
    ASSERT_TRUE(Shown(kBubbles + "/Info Bubble"));
    const int level = coffee.level();
    Tap(kBubbles + "/Info Bubble/Upgrade Button");
    EXPECT_EQ(coffee.level(), level + 1);
    EXPECT_EQ(TextOf(kBubbles + "/Info Bubble/Level"), "Level " + std::to_string(level + 1));
    TapWorld({0.0f, -1.0f});
    EXPECT_FALSE(Shown(kBubbles + "/Info Bubble"));
}

TEST_F(PlayByHandTest, TheSettingsWindowSwitchesLanguageAndSoundAndTheBackKeyClosesIt) {
    Tap("Interface/Top Bar/Settings Button");
    ASSERT_TRUE(Shown("Interface/Settings Window"));
    EXPECT_EQ(TextOf("Interface/Settings Window/Title"), "Settings");

    Tap("Interface/Settings Window/Language");
    auto* dropdown = Object("Interface/Settings Window/Language").GetComponent<engine::Dropdown>();
    ASSERT_TRUE(dropdown->isExpanded());
    const auto item = dropdown->listObject()->Find("Panel/Item 1")->GetComponent<engine::RectTransform>()->screenRect();
    ASSERT_TRUE(item);
    TapAt(item->center());
    EXPECT_EQ(game::LocalizationManager::currLocalization(), game::ELocalization::ru);
    // Everything relabels at once, in the window and in the restaurant behind it.
    EXPECT_EQ(TextOf("Interface/Settings Window/Title"), "Настройки");
    EXPECT_EQ(TextOf("Interface/Settings Window/Language/Caption"), "Русский");
    EXPECT_EQ(TextOf("Interface/Settings Window/Sound Caption"), "Звук");

    auto* audio = eng.FindObjectOfType<game::AudioController>();
    ASSERT_FALSE(audio->isSoundMuted());
    Tap("Interface/Settings Window/Sound Switch");
    EXPECT_TRUE(audio->isSoundMuted());
    Play(0.5);
    Tap("Interface/Settings Window/Sound Switch");
    EXPECT_FALSE(audio->isSoundMuted());
    Tap("Interface/Settings Window/Music Switch");
    EXPECT_TRUE(audio->isMusicMuted());

    eng.input().BackPressed();
    eng.Tick(0.02f);
    EXPECT_FALSE(Shown("Interface/Settings Window"));

    // A bubble opened afterwards speaks the new language too.
    TapWorld({-1.35f, 3.1f});
    ASSERT_TRUE(Shown(kBubbles + "/Open Bubble"));
    EXPECT_EQ(TextOf(kBubbles + "/Open Bubble/Name"), "Кофе");
}

}  // namespace
