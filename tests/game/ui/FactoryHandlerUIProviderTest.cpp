/*
 * Tests the bubbles, upgrade button, pointer and gem that belong to a production line. The fixture
 * takes the lines' scene from SceneBuilder, adds a UI subtree to each line in the JSON, loads the
 * result and then gives each line its settings. Tests act through taps, button clicks, upgrades or
 * the coin balance, and read the outcome from the scene objects by path. Which bubble is open is
 * static state shared by the lines, so the fixture closes it after each test.
 */
#include "game/ui/FactoryHandlerUIProvider.h"

#include <nlohmann/json.hpp>

#include <string>

#include <gtest/gtest.h>

#include "../core/stations/StationsTestScene.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/StarsAndProgressBarUIProvider.h"
#include "game/world/InputHandler.h"

namespace {

using game::ECurrencyType;
using game::EResourceType;
using game::FactoryHandler;
using game::FactoryHandlerUIProvider;
using game::ScalableCurrency;
using nlohmann::json;
using stations_test::LineOptions;
using stations_test::SceneBuilder;

// First id of the added UI objects. Line i uses the block from 1000 + i * 100 with offsets 0 to
// 16, so the second line takes 1100 to 1116. The builder's own ids must stay below 1000.
constexpr int kCanvas = 1000;

// Without a component the reference means the object itself, as for the bubbles. With one it means
// that component on the object.
json Ref(int id, const char* component = nullptr) {
    json r{{"ref", id}};
    if (component) r["component"] = component;
    return r;
}

// `children` holds ids, not nested objects, so each child has to be added to the scene's list
// separately. The key is left out when there are none.
json Object(int id, const std::string& name, json components, json children = json::array(), bool active = true) {
    json o{{"id", id}, {"name", name}, {"active", active}, {"components", std::move(components)}};
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

json Label(int id, const std::string& name) {
    return Object(id, name, json::array({json{{"type", "RectTransform"}}, json{{"type", "Text"}}}));
}

// A button that calls `method` of the line, as the scene binds it.
json ButtonWithLabel(int id, const std::string& name, int labelId, int lineId, const char* method) {
    // Only the label's id is stored here, and the caller adds the label object. The click is bound
    // in scene data, so Click() in a test runs the same path as a press: button, binding, then the
    // FactoryHandler method. The disabled sprite set here differs from the one for the maximum
    // level, which makes the later swap visible.
    return Object(id, name,
                  json::array({json{{"type", "RectTransform"}}, json{{"type", "Image"}},
                               json{{"type", "Button"},
                                    {"fields",
                                     {{"_transition", "spriteSwap"},
                                      {"_disabledSprite", "Sprites/UI/button_disabled"},
                                      {"_onClick", json::array({json{{"target", Ref(lineId)},
                                                                     {"component", "FactoryHandler"},
                                                                     {"method", method}}})}}}}}),
                  json::array({labelId}));
}

// Each line with its bubbles on a world canvas, stars included.
class FactoryHandlerUIProviderTest : public stations_test::StationsFixture {
protected:
    // The texts are in place before a test loads its lines. English comes first in each pair, and
    // the tests expect English. "max" is lower case on purpose, so that reading "MAX" proves the
    // capitalising.
    void SetUp() override {
        StationsFixture::SetUp();
        game::LocalizationManager::SetLocalizations({{"max", {"max", "макс"}},
                                                     {"level", {"Level", "Уровень"}},
                                                     {"seconds_shortened", {"s", "с"}},
                                                     {"resource_coffee", {"Coffee", "Кофе"}},
                                                     {"resource_hotDog", {"Hot dog", "Хот-дог"}}});
    }
    void TearDown() override {
        // Done before the base fixture's tear-down, so that no bubble stays recorded as open when
        // the next test starts.
        FactoryHandlerUIProvider::CloseOpenedBubble();
        StationsFixture::TearDown();
    }

    // Loads the lines of `types`, each with its bubbles, and brings them up with `settings`.
    void LoadLines(const std::vector<game::FactorySettings>& settings) {
        SceneBuilder builder;
        std::vector<int> lineIds;
        // The ids are kept in the order of `settings`, because the UI blocks below are numbered by
        // the same index.
        for (const auto& s : settings) lineIds.push_back(builder.AddLine(LineOptions(s.type, 1)));
        // The builder's scene is parsed again so that the UI can be added to it before loading.
        json doc = json::parse(builder.Json());
        for (std::size_t i = 0; i < lineIds.size(); ++i) {
            const int base = kCanvas + static_cast<int>(i) * 100;
            for (json& o : doc["objects"])
                if (o["id"] == lineIds[i]) {
                    // The provider reference goes into the first component of the line's object,
                    // which must therefore be its FactoryHandler.
                    o["components"][0]["fields"]["_uiProvider"] = Ref(base, "FactoryHandlerUIProvider");
                    o["children"].push_back(base);
                    // The pointer hangs directly on the line, beside the canvas and not inside it,
                    // so it has its own lookup in Pointer().
                    o["children"].push_back(base + 15);
                }
            // These references and the objects added below share the same offsets from `base`, so
            // changing an offset means changing both places. The gem's curve rises from 0 to 1 at
            // 0.1 s and settles at 0.5 at 0.2 s, and the gem test expects that last value.
            const json fields{{"_factoryHandler", Ref(lineIds[i], "FactoryHandler")},
                              {"_openBubble", Ref(base + 1)},
                              {"_openButton", Ref(base + 3, "Button")},
                              {"_openButtonText", Ref(base + 4, "Text")},
                              {"_bubble", Ref(base + 2)},
                              {"_levelText", Ref(base + 5, "Text")},
                              {"_resourceNameText", Ref(base + 6, "Text")},
                              {"_incomeText", Ref(base + 7, "Text")},
                              {"_productionTimeText", Ref(base + 8, "Text")},
                              {"_upgradeButton", Ref(base + 9, "Button")},
                              {"_upgradeButtonText", Ref(base + 10, "Text")},
                              {"_maxButtonSprite", "Sprites/UI/max"},
                              {"_starsProvider", Ref(base + 11, "StarsAndProgressBarUIProvider")},
                              {"_push", Ref(base + 15, "SkeletonAnimation")},
                              {"_gem", Ref(base + 16, "Image")},
                              {"_gemScaleAnimationCurve", {{"keys", json::array({{0, 0}, {0.1, 1}, {0.2, 0.5}})}}}};
            auto& objects = doc["objects"];
            objects.push_back(Object(base, "Bubbles",
                                     json::array({json{{"type", "Canvas"}, {"fields", {{"_renderMode", "worldSpace"}}}},
                                                  json{{"type", "FactoryHandlerUIProvider"}, {"fields", fields}}}),
                                     json::array({base + 1, base + 2, base + 11})));
            // Both bubbles start inactive through the last argument, so one found active in a test
            // was opened by the code under test.
            objects.push_back(Object(base + 1, "Open Bubble", json::array({json{{"type", "RectTransform"}}}),
                                     json::array({base + 3}), false));
            objects.push_back(
                Object(base + 2, "Info Bubble", json::array({json{{"type", "RectTransform"}}}),
                       json::array({base + 5, base + 6, base + 7, base + 8, base + 9, base + 12, base + 16}), false));
            objects.push_back(ButtonWithLabel(base + 3, "Open Button", base + 4, lineIds[i], "TryOpenFactory"));
            objects.push_back(Label(base + 4, "Price"));
            objects.push_back(Label(base + 5, "Level"));
            objects.push_back(Label(base + 6, "Name"));
            objects.push_back(Label(base + 7, "Income"));
            objects.push_back(Label(base + 8, "Production Time"));
            objects.push_back(
                ButtonWithLabel(base + 9, "Upgrade Button", base + 10, lineIds[i], "UpgradeFactoryHandler"));
            objects.push_back(Label(base + 10, "Price"));
            // The provider sits under the canvas, while the star image it refers to lies inside
            // the information bubble, as Stars/Slot/Star.
            objects.push_back(Object(base + 11, "Stars Provider",
                                     json::array({json{{"type", "StarsAndProgressBarUIProvider"},
                                                       {"fields",
                                                        {{"_stars", json::array({Ref(base + 14, "Image")})},
                                                         {"_starSprites", {"star0", "star1", "star2", "star3"}}}}}})));
            objects.push_back(
                Object(base + 12, "Stars", json::array({json{{"type", "RectTransform"}}}), json::array({base + 13})));
            objects.push_back(
                Object(base + 13, "Slot", json::array({json{{"type", "RectTransform"}}}), json::array({base + 14})));
            objects.push_back(
                Object(base + 14, "Star", json::array({json{{"type", "RectTransform"}}, json{{"type", "Image"}}})));
            // Inactive at first, like the bubbles, so a visible pointer is the result of a balance
            // check.
            objects.push_back(
                Object(base + 15, "Pointer",
                       json::array({json{{"type", "SkeletonAnimation"}, {"fields", {{"skeleton", "UI/push"}}}}}),
                       json::array(), false));
            // The gem object stays active but starts with zero alpha and zero scale. The scale
            // gives x and y only, and the gem test expects z to be 1.
            json gem = Object(base + 16, "Gem",
                              json::array({json{{"type", "RectTransform"}},
                                           json{{"type", "Image"}, {"fields", {{"_color", {1, 1, 1, 0}}}}}}));
            gem["transform"] = {{"scale", {0, 0}}};
            objects.push_back(std::move(gem));
        }
        LoadScene(doc.dump());
        // Relies on the handlers coming back in the order they were added, because settings[i] is
        // applied to lines[i]. The assertion below compares only the counts.
        lines = eng->FindObjectsOfType<FactoryHandler>();
        ASSERT_EQ(lines.size(), settings.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Settings come before Load, so each line is loaded with its type, prices and opening
            // state already known.
            lines[i]->ApplySettings(settings[i]);
            lines[i]->Load();
        }
        eng->Tick(0.02f);
    }

    // A line that is open from the start, whose tap shows the information bubble. The list gives
    // the levels that earn a star, so the first star comes at level 10. A small `maxLevel` lets a
    // test reach the maximum in a step or two.
    static game::FactorySettings Opened(EResourceType type, int maxLevel = 100) {
        game::FactorySettings s = stations_test::LineSettings(type, {10, 25, 50}, maxLevel);
        s.openedAtStart = true;
        return s;
    }
    // A line that can be bought but is not open yet, so a tap shows the open bubble with its
    // price.
    static game::FactorySettings Offered(EResourceType type) {
        game::FactorySettings s = stations_test::LineSettings(type);
        s.avaliableAtStart = true;
        return s;
    }

    // The path is relative to the line's own "Bubbles" object, so the same path works for each
    // line.
    engine::GameObject& Part(std::size_t line, const std::string& path) {
        engine::GameObject* o = lines[line]->gameObject().Find("Bubbles/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::Button& UpgradeButton(std::size_t line = 0) {
        return *Part(line, "Info Bubble/Upgrade Button").GetComponent<engine::Button>();
    }
    engine::Text& UpgradeText(std::size_t line = 0) {
        return *Part(line, "Info Bubble/Upgrade Button/Price").GetComponent<engine::Text>();
    }
    engine::GameObject& Pointer(std::size_t line = 0) {
        engine::GameObject* o = lines[line]->gameObject().Find("Pointer");
        EXPECT_NE(o, nullptr);
        return *o;
    }
    engine::GameObject& Gem(std::size_t line = 0) { return Part(line, "Info Bubble/Gem"); }
    float GemAlpha(std::size_t line = 0) { return Gem(line).GetComponent<engine::UiImage>()->color().a; }
    // Buys upgrades until the line stands at `level`.
    void UpgradeTo(int level, std::size_t line = 0) {
        // The balance is set far above the upgrade prices, so coins do not run out on the way.
        // `level` must not exceed the line's maximum, since reaching it is the loop's only way
        // out.
        SetBalance(ECurrencyType::coins, ScalableCurrency(1.0f, "c"));
        while (lines[line]->level() < level) lines[line]->UpgradeFactoryHandler();
        // Also catches a line that already stood above `level`, for which the loop does nothing.
        ASSERT_EQ(lines[line]->level(), level);
    }

    std::vector<FactoryHandler*> lines;
};

TEST_F(FactoryHandlerUIProviderTest, TheInformationBubbleShowsTheLinesFigures) {
    LoadLines({Opened(EResourceType::coffee)});
    lines[0]->OnMouseClick();
    ASSERT_TRUE(Part(0, "Info Bubble").activeSelf());
    EXPECT_EQ(Part(0, "Info Bubble/Level").GetComponent<engine::Text>()->text(), "Level 1");
    EXPECT_EQ(Part(0, "Info Bubble/Name").GetComponent<engine::Text>()->text(), "Coffee");
    // Income and upgrade price are compared with the line's own values, so this checks that each
    // figure reaches the right label, not how it is worked out.
    EXPECT_EQ(Part(0, "Info Bubble/Income").GetComponent<engine::Text>()->text(),
              lines[0]->producedResource().price().ToDisplayString());
    // The unit is the localized `seconds_shortened` text, joined to the figure by a space.
    EXPECT_EQ(Part(0, "Info Bubble/Production Time").GetComponent<engine::Text>()->text(), "2 s");
    EXPECT_EQ(UpgradeText().text(), lines[0]->upgradePrice().ToDisplayString());
}

TEST_F(FactoryHandlerUIProviderTest, TheUpgradeButtonFollowsWhetherTheCoinsCoverTheUpgrade) {
    LoadLines({Opened(EResourceType::coffee)});
    const ScalableCurrency price = lines[0]->upgradePrice();
    // One coin short and then the exact price pin the limit: a balance equal to the price is
    // enough. No bubble has been opened yet, so the button has to follow the balance even while
    // hidden.
    SetBalance(ECurrencyType::coins, price - ScalableCurrency(1.0f));
    EXPECT_FALSE(UpgradeButton().interactable());
    SetBalance(ECurrencyType::coins, price);
    EXPECT_TRUE(UpgradeButton().interactable());

    // The button buys the upgrade, and the rest of the coins no longer cover the next one.
    lines[0]->OnMouseClick();
    // The click goes through the scene's binding to UpgradeFactoryHandler. The balance was exactly
    // the price, so nothing is left for the next level.
    UpgradeButton().Click();
    EXPECT_EQ(lines[0]->level(), 2);
    EXPECT_FALSE(UpgradeButton().interactable());
    EXPECT_EQ(Part(0, "Info Bubble/Level").GetComponent<engine::Text>()->text(), "Level 2");
}

TEST_F(FactoryHandlerUIProviderTest, AtTheMaximumLevelTheButtonReadsAHalfTransparentCapitalisedMax) {
    // With a maximum of 2, a single upgrade from level 1 reaches the end.
    LoadLines({Opened(EResourceType::coffee, 2)});
    const float alphaBefore = UpgradeText().color().a;
    // Text and alpha are noted before the upgrade, so the later checks show a change and not a
    // starting value.
    EXPECT_NE(UpgradeText().text(), "MAX");
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    lines[0]->UpgradeFactoryHandler();
    ASSERT_EQ(lines[0]->level(), 2);
    EXPECT_EQ(UpgradeText().text(), "MAX");
    EXPECT_FLOAT_EQ(UpgradeText().color().a, 0.5f);
    EXPECT_NE(alphaBefore, 0.5f);
    // Replaces the disabled sprite set in ButtonWithLabel. The button uses sprite swap, so this is
    // the picture it shows once it is no longer interactable.
    EXPECT_EQ(UpgradeButton().disabledSprite(), "Sprites/UI/max");
    EXPECT_FALSE(UpgradeButton().interactable());
}

TEST_F(FactoryHandlerUIProviderTest, OneBubbleIsOpenAtATimeAndAnEmptyTapClosesIt) {
    LoadLines({Opened(EResourceType::coffee), Offered(EResourceType::hotDog)});
    lines[1]->OnMouseClick();
    ASSERT_TRUE(Part(1, "Open Bubble").activeSelf());
    EXPECT_EQ(Part(1, "Open Bubble/Open Button/Price").GetComponent<engine::Text>()->text(),
              lines[1]->openPrice().ToDisplayString());

    // A tap on another line must close the bubble that was open, although the two belong to
    // different providers.
    lines[0]->OnMouseClick();
    EXPECT_TRUE(Part(0, "Info Bubble").activeSelf());
    EXPECT_FALSE(Part(1, "Open Bubble").activeSelf());

    // A second tap on the same line closes its bubble and clears the shared record of the open
    // one.
    lines[0]->OnMouseClick();
    EXPECT_FALSE(Part(0, "Info Bubble").activeSelf());
    EXPECT_EQ(FactoryHandlerUIProvider::nowOpenedBubble(), nullptr);
    game::InputHandler::OnEmptyClick.Invoke();  // nothing open: nothing changes
    EXPECT_EQ(FactoryHandlerUIProvider::nowOpenedBubble(), nullptr);

    // Opened once more, so that this time the empty tap has something to close.
    lines[0]->OnMouseClick();
    game::InputHandler::OnEmptyClick.Invoke();
    EXPECT_FALSE(Part(0, "Info Bubble").activeSelf());
}

TEST_F(FactoryHandlerUIProviderTest, BuyingALineClosesItsOpenBubbleAndNeverOpensIt) {
    LoadLines({Offered(EResourceType::hotDog), Offered(EResourceType::coffee)});
    // One balance has to cover both purchases, as it is not topped up between them.
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    lines[0]->OnMouseClick();
    ASSERT_TRUE(Part(0, "Open Bubble").activeSelf());
    // Buys through the button's binding to TryOpenFactory, while the second line below is bought
    // by a direct call.
    Part(0, "Open Bubble/Open Button").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(lines[0]->status(), game::EFactoryHandlerStatus::opened);
    EXPECT_FALSE(Part(0, "Open Bubble").activeSelf());

    // Bought with no bubble open: nothing pops up.
    lines[1]->TryOpenFactory();
    EXPECT_EQ(lines[1]->status(), game::EFactoryHandlerStatus::opened);
    EXPECT_FALSE(Part(1, "Open Bubble").activeSelf());
}

TEST_F(FactoryHandlerUIProviderTest, ThePointerShowsWhatIsAffordableAtTheLine) {
    LoadLines({Opened(EResourceType::coffee), Offered(EResourceType::hotDog)});
    struct Case {
        std::string what;
        std::size_t line;
        bool affordable;
        const char* animation;  // null: hidden
    };
    // The cases run in order on one scene. The affordable ones come first, so both pointers have
    // been shown before the last two cases expect them hidden.
    const std::vector<Case> cases = {
        {"an affordable upgrade shows the arrow", 0, true, "active_arrow"},
        {"an affordable purchase shows the exclamation mark", 1, true, "active_ExclamationPoint"},
        {"too few coins for the upgrade hide it", 0, false, nullptr},
        {"too few coins for the purchase hide it", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScalableCurrency price = c.line == 0 ? lines[0]->upgradePrice() : lines[1]->openPrice();
        // The exact price counts as affordable and one coin less does not. The price is read
        // afresh for each case from the line under test.
        SetBalance(ECurrencyType::coins, c.affordable ? price : price - ScalableCurrency(1.0f));
        // Must hold before the animation is looked at; a hidden pointer has none to check, so the
        // loop moves on.
        ASSERT_EQ(Pointer(c.line).activeSelf(), c.animation != nullptr);
        if (!c.animation) continue;
        auto* push = Pointer(c.line).GetComponent<engine::SkeletonAnimation>();
        const engine::TrackEntry* entry = push->state().GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animationName(), c.animation);
        // The animation is played once and not repeated.
        EXPECT_FALSE(entry->loop());
    }
}

TEST_F(FactoryHandlerUIProviderTest, AStarPopsTheGemUpAlongItsCurve) {
    LoadLines({Opened(EResourceType::coffee)});
    // One level below the first star, so the gem must still be as the scene placed it.
    UpgradeTo(9);
    eng->Tick(0.02f);
    EXPECT_EQ(Gem().transform().localScale, (engine::Vec3{0, 0, 1})) << "no star yet: no gem";
    EXPECT_FLOAT_EQ(GemAlpha(), 0.0f);

    UpgradeTo(10);  // the first star
    // The curve is 0 at its start, so the gem gets two frames to move off zero before it is
    // checked.
    eng->Tick(0.02f);
    eng->Tick(0.02f);
    EXPECT_GT(Gem().transform().localScale.x, 0.0f);
    // While the gem is popping up only x and y are scaled, and z stays at 1.
    EXPECT_FLOAT_EQ(Gem().transform().localScale.z, 1.0f);
    EXPECT_GT(GemAlpha(), 0.0f);
    // Longer than the curve's 0.2 s, so its last key applies. At the end z takes the value 0.5 as
    // well, unlike during the pop.
    Run(0.5);
    EXPECT_EQ(Gem().transform().localScale, (engine::Vec3{0.5f, 0.5f, 0.5f})) << "the curve's last value";
    EXPECT_FLOAT_EQ(GemAlpha(), 0.5f);
    EXPECT_TRUE(Gem().activeSelf());

    UpgradeTo(11);
    Run(0.5);
    EXPECT_EQ(Gem().transform().localScale, (engine::Vec3{0.5f, 0.5f, 0.5f})) << "past the star nothing plays";
}

TEST_F(FactoryHandlerUIProviderTest, AtTheMaximumLevelTheGemGoesAShortWhileLater) {
    // The maximum of 3 lies below the first star level of 10, so reaching the maximum is what
    // hides the gem here.
    LoadLines({Opened(EResourceType::coffee, 3)});
    UpgradeTo(3);
    // The upgrades take no game time, so the wait counts from the last one. The gem is still there
    // after 0.7 s and gone by 0.9 s, which puts the delay between the two.
    Run(0.7);
    EXPECT_TRUE(Gem().activeSelf()) << "a last star's gem may still finish";
    Run(0.2);
    EXPECT_FALSE(Gem().activeSelf());
}

}  // namespace
