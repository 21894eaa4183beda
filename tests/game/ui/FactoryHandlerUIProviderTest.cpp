#include "game/ui/FactoryHandlerUIProvider.h"

#include <nlohmann/json.hpp>

#include <string>

#include <gtest/gtest.h>

#include "../core/stations/StationsTestScene.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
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

constexpr int kCanvas = 1000;

json Ref(int id, const char* component = nullptr) {
    json r{{"ref", id}};
    if (component) r["component"] = component;
    return r;
}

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
    return Object(id, name,
                  json::array({json{{"type", "RectTransform"}}, json{{"type", "Image"}},
                               json{{"type", "Button"}, {"fields", {{"_transition", "spriteSwap"},
                                                                    {"_disabledSprite", "Sprites/UI/button_disabled"},
                                                                    {"_onClick", json::array({json{{"target", Ref(lineId)},
                                                                                                   {"component", "FactoryHandler"},
                                                                                                   {"method", method}}})}}}}}),
                  json::array({labelId}));
}

// Each line with its bubbles on a world canvas, stars included.
class FactoryHandlerUIProviderTest : public stations_test::StationsFixture {
protected:
    void SetUp() override {
        StationsFixture::SetUp();
        game::LocalizationManager::SetLocalizations({{"max", {"max", "макс"}},
                                                     {"level", {"Level", "Уровень"}},
                                                     {"seconds_shortened", {"s", "с"}},
                                                     {"resource_coffee", {"Coffee", "Кофе"}},
                                                     {"resource_hotDog", {"Hot dog", "Хот-дог"}}});
    }
    void TearDown() override {
        FactoryHandlerUIProvider::CloseOpenedBubble();
        StationsFixture::TearDown();
    }

    // Loads the lines of `types`, each with its bubbles, and brings them up with `settings`.
    void LoadLines(const std::vector<game::FactorySettings>& settings) {
        SceneBuilder builder;
        std::vector<int> lineIds;
        for (const auto& s : settings) lineIds.push_back(builder.AddLine(LineOptions(s.type, 1)));
        json doc = json::parse(builder.Json());
        for (std::size_t i = 0; i < lineIds.size(); ++i) {
            const int base = kCanvas + static_cast<int>(i) * 100;
            for (json& o : doc["objects"])
                if (o["id"] == lineIds[i]) {
                    o["components"][0]["fields"]["_uiProvider"] = Ref(base, "FactoryHandlerUIProvider");
                    o["children"].push_back(base);
                }
            const json fields{{"_factoryHandler", Ref(lineIds[i], "FactoryHandler")},
                              {"_openBubble", Ref(base + 1)}, {"_openButton", Ref(base + 3, "Button")},
                              {"_openButtonText", Ref(base + 4, "Text")}, {"_bubble", Ref(base + 2)},
                              {"_levelText", Ref(base + 5, "Text")}, {"_resourceNameText", Ref(base + 6, "Text")},
                              {"_incomeText", Ref(base + 7, "Text")}, {"_productionTimeText", Ref(base + 8, "Text")},
                              {"_upgradeButton", Ref(base + 9, "Button")}, {"_upgradeButtonText", Ref(base + 10, "Text")},
                              {"_maxButtonSprite", "Sprites/UI/max"},
                              {"_starsProvider", Ref(base + 11, "StarsAndProgressBarUIProvider")}};
            auto& objects = doc["objects"];
            objects.push_back(Object(base, "Bubbles",
                                     json::array({json{{"type", "Canvas"}, {"fields", {{"_renderMode", "worldSpace"}}}},
                                                  json{{"type", "FactoryHandlerUIProvider"}, {"fields", fields}}}),
                                     json::array({base + 1, base + 2, base + 11})));
            objects.push_back(Object(base + 1, "Open Bubble", json::array({json{{"type", "RectTransform"}}}),
                                     json::array({base + 3}), false));
            objects.push_back(Object(base + 2, "Info Bubble", json::array({json{{"type", "RectTransform"}}}),
                                     json::array({base + 5, base + 6, base + 7, base + 8, base + 9, base + 12}), false));
            objects.push_back(ButtonWithLabel(base + 3, "Open Button", base + 4, lineIds[i], "TryOpenFactory"));
            objects.push_back(Label(base + 4, "Price"));
            objects.push_back(Label(base + 5, "Level"));
            objects.push_back(Label(base + 6, "Name"));
            objects.push_back(Label(base + 7, "Income"));
            objects.push_back(Label(base + 8, "Production Time"));
            objects.push_back(ButtonWithLabel(base + 9, "Upgrade Button", base + 10, lineIds[i], "UpgradeFactoryHandler"));
            objects.push_back(Label(base + 10, "Price"));
            objects.push_back(Object(base + 11, "Stars Provider",
                                     json::array({json{{"type", "StarsAndProgressBarUIProvider"},
                                                       {"fields", {{"_stars", json::array({Ref(base + 14, "Image")})},
                                                                   {"_starSprites", {"star0", "star1", "star2", "star3"}}}}}})));
            objects.push_back(Object(base + 12, "Stars", json::array({json{{"type", "RectTransform"}}}), json::array({base + 13})));
            objects.push_back(Object(base + 13, "Slot", json::array({json{{"type", "RectTransform"}}}), json::array({base + 14})));
            objects.push_back(Object(base + 14, "Star", json::array({json{{"type", "RectTransform"}}, json{{"type", "Image"}}})));
        }
        LoadScene(doc.dump());
        lines = eng->FindObjectsOfType<FactoryHandler>();
        ASSERT_EQ(lines.size(), settings.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i]->ApplySettings(settings[i]);
            lines[i]->Load();
        }
        eng->Tick(0.02f);
    }

    static game::FactorySettings Opened(EResourceType type, int maxLevel = 100) {
        game::FactorySettings s = stations_test::LineSettings(type, {10, 25, 50}, maxLevel);
        s.openedAtStart = true;
        return s;
    }
    static game::FactorySettings Offered(EResourceType type) {
        game::FactorySettings s = stations_test::LineSettings(type);
        s.avaliableAtStart = true;
        return s;
    }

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

    std::vector<FactoryHandler*> lines;
};

TEST_F(FactoryHandlerUIProviderTest, TheInformationBubbleShowsTheLinesFigures) {
    LoadLines({Opened(EResourceType::coffee)});
    lines[0]->OnMouseClick();
    ASSERT_TRUE(Part(0, "Info Bubble").activeSelf());
    EXPECT_EQ(Part(0, "Info Bubble/Level").GetComponent<engine::Text>()->text(), "Level 1");
    EXPECT_EQ(Part(0, "Info Bubble/Name").GetComponent<engine::Text>()->text(), "Coffee");
    EXPECT_EQ(Part(0, "Info Bubble/Income").GetComponent<engine::Text>()->text(),
              lines[0]->producedResource().price().ToDisplayString());
    EXPECT_EQ(Part(0, "Info Bubble/Production Time").GetComponent<engine::Text>()->text(), "2 s");
    EXPECT_EQ(UpgradeText().text(), lines[0]->upgradePrice().ToDisplayString());
}

TEST_F(FactoryHandlerUIProviderTest, TheUpgradeButtonFollowsWhetherTheCoinsCoverTheUpgrade) {
    LoadLines({Opened(EResourceType::coffee)});
    const ScalableCurrency price = lines[0]->upgradePrice();
    SetBalance(ECurrencyType::coins, price - ScalableCurrency(1.0f));
    EXPECT_FALSE(UpgradeButton().interactable());
    SetBalance(ECurrencyType::coins, price);
    EXPECT_TRUE(UpgradeButton().interactable());

    // The button buys the upgrade, and the rest of the coins no longer cover the next one.
    lines[0]->OnMouseClick();
    UpgradeButton().Click();
    EXPECT_EQ(lines[0]->level(), 2);
    EXPECT_FALSE(UpgradeButton().interactable());
    EXPECT_EQ(Part(0, "Info Bubble/Level").GetComponent<engine::Text>()->text(), "Level 2");
}

TEST_F(FactoryHandlerUIProviderTest, AtTheMaximumLevelTheButtonReadsAHalfTransparentCapitalisedMax) {
    LoadLines({Opened(EResourceType::coffee, 2)});
    const float alphaBefore = UpgradeText().color().a;
    EXPECT_NE(UpgradeText().text(), "MAX");
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    lines[0]->UpgradeFactoryHandler();
    ASSERT_EQ(lines[0]->level(), 2);
    EXPECT_EQ(UpgradeText().text(), "MAX");
    EXPECT_FLOAT_EQ(UpgradeText().color().a, 0.5f);
    EXPECT_NE(alphaBefore, 0.5f);
    EXPECT_EQ(UpgradeButton().disabledSprite(), "Sprites/UI/max");
    EXPECT_FALSE(UpgradeButton().interactable());
}

TEST_F(FactoryHandlerUIProviderTest, OneBubbleIsOpenAtATimeAndAnEmptyTapClosesIt) {
    LoadLines({Opened(EResourceType::coffee), Offered(EResourceType::hotDog)});
    lines[1]->OnMouseClick();
    ASSERT_TRUE(Part(1, "Open Bubble").activeSelf());
    EXPECT_EQ(Part(1, "Open Bubble/Open Button/Price").GetComponent<engine::Text>()->text(),
              lines[1]->openPrice().ToDisplayString());

    lines[0]->OnMouseClick();
    EXPECT_TRUE(Part(0, "Info Bubble").activeSelf());
    EXPECT_FALSE(Part(1, "Open Bubble").activeSelf());

    lines[0]->OnMouseClick();
    EXPECT_FALSE(Part(0, "Info Bubble").activeSelf());
    EXPECT_EQ(FactoryHandlerUIProvider::nowOpenedBubble(), nullptr);
    game::InputHandler::OnEmptyClick.Invoke();  // nothing open: nothing changes
    EXPECT_EQ(FactoryHandlerUIProvider::nowOpenedBubble(), nullptr);

    lines[0]->OnMouseClick();
    game::InputHandler::OnEmptyClick.Invoke();
    EXPECT_FALSE(Part(0, "Info Bubble").activeSelf());
}

TEST_F(FactoryHandlerUIProviderTest, BuyingALineClosesItsOpenBubbleAndNeverOpensIt) {
    LoadLines({Offered(EResourceType::hotDog), Offered(EResourceType::coffee)});
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    lines[0]->OnMouseClick();
    ASSERT_TRUE(Part(0, "Open Bubble").activeSelf());
    Part(0, "Open Bubble/Open Button").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(lines[0]->status(), game::EFactoryHandlerStatus::opened);
    EXPECT_FALSE(Part(0, "Open Bubble").activeSelf());

    // Bought with no bubble open: nothing pops up.
    lines[1]->TryOpenFactory();
    EXPECT_EQ(lines[1]->status(), game::EFactoryHandlerStatus::opened);
    EXPECT_FALSE(Part(1, "Open Bubble").activeSelf());
}

}  // namespace
