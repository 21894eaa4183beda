/*
 * Checks which addresses a link from scene data may open and what is logged when it opens nothing.
 * Each test loads a scene with a single link object, replaces the link's opener with a function of
 * its own, calls GoURL and looks at the addresses received or at the log. Web addresses arrive
 * unchanged, while a page shipped with the game arrives as a file address built from the game's
 * folder.
 */
#include "game/app/GoToURL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ConfiguredAction.h"

namespace {

using game::GoToURL;

class GoToURLTest : public ::testing::Test {
protected:
    engine::Engine eng;
    std::vector<std::string> opened;

    // Passes the address through the scene's JSON, as a real scene would, and returns the link of
    // the scene just loaded. The opener only records the address and reports success, so no
    // browser starts during the tests.
    GoToURL& Load(const std::string& url) {
        nlohmann::json scene = {
            {"objects",
             {{{"id", 1}, {"name", "RateUs"}, {"components", {{{"type", "GoToURL"}, {"fields", {{"_url", url}}}}}}}}}};
        eng.LoadSceneFromJson("U", scene.dump(), "u.json");
        GoToURL& link = *eng.activeScene().Find("RateUs")->GetComponent<GoToURL>();
        link.opener = [this](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        return link;
    }
};

TEST_F(GoToURLTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme may be in capitals, and the query is kept. The last address starts like a web
    // address but is refused for the newline inside it.
    const Case cases[] = {
        {"https://cornerbistro.example/rate", true},
        {"http://cornerbistro.example/privacy?lang=ru", true},
        {"HTTPS://CORNERBISTRO.EXAMPLE", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https://cornerbistro.example/\nrm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The list belongs to the fixture and would otherwise keep the addresses of earlier cases.
        opened.clear();
        engine::LogCapture log;
        Load(c.url).GoURL();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) EXPECT_EQ(opened.front(), c.url);
        else EXPECT_TRUE(log.Contains("not a web address, not opened")) << log.Text();
    }
}

TEST_F(GoToURLTest, ButtonsCallItFromSceneDataAndFailuresAreLogged) {
    GoToURL& link = Load("https://cornerbistro.example/rate");
    // The component and the method are found by these strings, so renaming either breaks the
    // buttons in scene data without a compile error.
    engine::ConfiguredAction click{&link.gameObject(), "GoToURL", "GoURL", {}};
    click.Invoke();
    EXPECT_EQ(opened.size(), 1u);

    engine::LogCapture log;
    // Returning false stands for a system that could not open the address; GoURL has to log that,
    // with the address in quotes.
    link.opener = [](const std::string&) { return false; };
    link.GoURL();
    EXPECT_TRUE(log.Contains("Could not open \"https://cornerbistro.example/rate\"")) << log.Text();
}

TEST_F(GoToURLTest, PagesShippedWithTheGameOpenAsFileAddresses) {
    // The game's folder is the parent of the resource root. It is made canonical first, so that
    // the expected address has no links or dots in it.
    const std::filesystem::path game = std::filesystem::weakly_canonical(eng.resources().Root()).parent_path();
    opened.clear();
    Load("docs/PRIVACY.md").GoURL();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), "file://" + (game / "docs/PRIVACY.md").string());
    // Only plain relative names of files that are there, inside the game's folder.
    for (const char* page : {"docs/../../etc/passwd", "../main/docs/PRIVACY.md", "docs/MISSING.md", "docs",
                             "docs/PRIVACY.md;rm", "./docs/PRIVACY.md", "-docs/PRIVACY.md"}) {
        SCOPED_TRACE(page);
        // Asked directly, without a scene or an opener. A name that climbs out is refused even
        // where it could lead back to a real page, and "docs" is refused because it is a folder.
        EXPECT_FALSE(GoToURL::ShippedPageAddress(game, page));
    }
}

}  // namespace
