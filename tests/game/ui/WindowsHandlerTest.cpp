/*
 * Checks the static list of open windows: how windows enter and leave it, and what closing all of
 * them or pressing Back does. Windows with an OpenedWindow component list themselves when
 * activated, while the plain one is added by hand through the static calls. The list and the
 * opened station bubble are reached through their classes rather than through the fixture, so each
 * test relies on its engine and the fixture's destructor to leave nothing behind.
 */
#include "game/ui/WindowsHandler.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/ui/FactoryHandlerUIProvider.h"

namespace {

using game::WindowsHandler;

// The handler, two windows that list themselves while shown, a window that does not, and a
// station bubble with its provider.
const char* kScene = R"({ "objects": [
    { "id": 1, "name": "Windows", "components": [ { "type": "WindowsHandler" } ] },
    { "id": 2, "name": "Settings", "active": false, "components": [ { "type": "OpenedWindow" } ] },
    { "id": 3, "name": "Moving Out", "active": false, "components": [ { "type": "OpenedWindow" } ] },
    { "id": 4, "name": "Offline Revenue", "active": false },
    { "id": 5, "name": "Bubbles", "children": [6], "components": [ { "type": "FactoryHandlerUIProvider",
        "fields": { "_bubble": { "ref": 6 } } } ] },
    { "id": 6, "name": "Info Bubble", "active": false } ] })";

class WindowsHandlerTest : public ::testing::Test {
protected:
    WindowsHandlerTest() {
        eng.LoadSceneFromJson("Level", kScene, "level.json");
        eng.Tick(0.02f);
    }
    // The body runs before the engine member is destroyed, so the bubble is closed while its
    // object still exists.
    ~WindowsHandlerTest() override { game::FactoryHandlerUIProvider::CloseOpenedBubble(); }

    // The result of Find is dereferenced, so the name must exist in the scene; a child needs its
    // full path, as in "Bubbles/Info Bubble".
    engine::GameObject& Object(const char* name) { return *eng.activeScene().Find(name); }
    // Keeps the order of the names, so comparing with openedWindows() also checks the order of
    // opening.
    std::vector<engine::GameObject*> Windows(std::initializer_list<const char*> names) {
        std::vector<engine::GameObject*> list;
        for (const char* name : names) list.push_back(&Object(name));
        return list;
    }
    void PressBack() {
        eng.input().BackPressed();
        eng.Tick(0.02f);
    }

    engine::Engine eng;
};

TEST_F(WindowsHandlerTest, ClosingAllWithNoWindowOpenStillClosesTheStationBubble) {
    Object("Bubbles").GetComponent<game::FactoryHandlerUIProvider>()->OpenOrCloseInfoBubble();
    ASSERT_TRUE(Object("Bubbles/Info Bubble").activeSelf());
    WindowsHandler::CloseAllWindows();
    EXPECT_FALSE(Object("Bubbles/Info Bubble").activeSelf());
    EXPECT_EQ(game::FactoryHandlerUIProvider::nowOpenedBubble(), nullptr);
}

TEST_F(WindowsHandlerTest, AWindowAddedTwiceIsRemovedOnceAndStillHiddenByClosingAll) {
    engine::GameObject& window = Object("Offline Revenue");
    window.SetActive(true);
    WindowsHandler::AddOpenedWindow(window);
    WindowsHandler::AddOpenedWindow(window);
    WindowsHandler::RemoveOpenedWindow(window);
    // Two adds and one removal leave a single entry: a removal takes out one entry, not every
    // entry of that window.
    EXPECT_EQ(WindowsHandler::openedWindows(), Windows({"Offline Revenue"}));
    // The window is now listed twice again, and closing all must cope with meeting it a second
    // time when it is already hidden.
    WindowsHandler::AddOpenedWindow(window);
    WindowsHandler::CloseAllWindows();
    EXPECT_FALSE(window.activeSelf());
    EXPECT_TRUE(WindowsHandler::openedWindows().empty());
}

TEST_F(WindowsHandlerTest, ClosingAllHidesWindowsThatListThemselves) {
    Object("Settings").SetActive(true);
    Object("Moving Out").SetActive(true);
    EXPECT_EQ(WindowsHandler::openedWindows(), Windows({"Settings", "Moving Out"}));
    WindowsHandler::CloseAllWindows();
    EXPECT_FALSE(Object("Settings").activeSelf());
    EXPECT_FALSE(Object("Moving Out").activeSelf());
    EXPECT_TRUE(WindowsHandler::openedWindows().empty());
}

TEST_F(WindowsHandlerTest, BackClosesOnlyTheWindowOpenedLast) {
    // Opened in the reverse of their order in the scene, so the result can only come from the
    // order of opening.
    Object("Moving Out").SetActive(true);
    Object("Settings").SetActive(true);
    PressBack();
    EXPECT_FALSE(Object("Settings").activeSelf());
    EXPECT_TRUE(Object("Moving Out").activeSelf());
    EXPECT_EQ(WindowsHandler::openedWindows(), Windows({"Moving Out"}));
    eng.Tick(0.02f);  // the key counts for the frame it was pressed in only
    EXPECT_TRUE(Object("Moving Out").activeSelf());
}

TEST_F(WindowsHandlerTest, BackPassesOverEntriesOfWindowsAlreadyHidden) {
    Object("Settings").SetActive(true);
    // This entry is the newest, so Back meets it first. One press must drop it, go on to Settings
    // and hide that, which leaves the list empty.
    WindowsHandler::AddOpenedWindow(Object("Offline Revenue"));  // listed but hidden meanwhile
    PressBack();
    EXPECT_FALSE(Object("Settings").activeSelf());
    EXPECT_TRUE(WindowsHandler::openedWindows().empty());
    PressBack();  // nothing left: no harm
}

TEST_F(WindowsHandlerTest, AWindowHiddenOrDestroyedLeavesTheList) {
    Object("Settings").SetActive(true);
    Object("Moving Out").SetActive(true);
    // Hidden and destroyed directly, without a call to the handler; the list must be right at
    // once, with no tick in between.
    Object("Settings").SetActive(false);
    EXPECT_EQ(WindowsHandler::openedWindows(), Windows({"Moving Out"}));
    eng.Destroy(Object("Moving Out"));
    EXPECT_TRUE(WindowsHandler::openedWindows().empty());
}

TEST_F(WindowsHandlerTest, TheHandlerGoingWithItsSceneEmptiesTheListWithoutHiding) {
    engine::GameObject& window = Object("Offline Revenue");
    window.SetActive(true);
    WindowsHandler::AddOpenedWindow(window);
    // This window has no OpenedWindow component to take it off the list, so the entry has to go
    // with the handler itself.
    eng.Destroy(Object("Windows"));
    EXPECT_TRUE(WindowsHandler::openedWindows().empty());
    EXPECT_TRUE(window.activeSelf());
}

}  // namespace
