/*
 * Runs the localisation handler against a temporary assets folder holding a small configuration
 * and table, then checks which table is installed, which language is chosen and what is logged.
 * The handler does its work as it is added to an object, so files, saved values and log captures
 * have to be in place before that. Its results land in the static LocalizationManager, which the
 * tests read back. The second half loads a scene and follows labels through language changes and
 * destruction.
 */
#include "game/ui/LocalizationHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/SimpleLocalizable.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/game/ui/LocalizationTestSupport.h"

using game::ELocalization;
using game::LocalizationHandler;
using game::LocalizationManager;
using localization_test::TestTextLabel;

namespace {

// The table lives where this test's main configuration says, so the handler must follow it.
constexpr const char* kConfig = R"({ "_pathToLocalization": "Texts", "_localizationAssetName": "Table" })";
// Texts stand in the order of the language numbers: index 0 is English, index 1 Russian.
constexpr const char* kTable = R"({ "items": [
    { "id": "hello", "localizations": ["Hello", "Привет"] },
    { "id": "bye", "localizations": ["Bye", "Пока"] } ] })";

// Gives each test its own assets folder with a valid configuration and table. Tests that need a
// broken or missing file change it before they make the engine.
class LocalizationHandlerTest : public localization_test::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Write("MainConfig/Config.json", kConfig);
        Write("Texts/Table.json", kTable);
    }

    // Creates the folders on the way and replaces an existing file. The stream is a temporary that
    // closes at the end of its statement, so the whole text is on disk when the method returns.
    // Binary mode keeps the UTF-8 bytes and line ends unchanged.
    void Write(const std::string& relative, const std::string& text) {
        const auto file = Assets() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path Assets() const { return _folder.Path() / "assets"; }

    // Builds an engine that reads from the temporary assets and reports the given device language.
    // Without a store argument the engine keeps the store that EngineServices provides by default;
    // a store passed in is handed over to the engine.
    std::unique_ptr<engine::Engine> MakeEngine(const std::string& deviceLanguage,
                                               std::unique_ptr<engine::KeyValueStore> store = nullptr) {
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(Assets());
        services.locale = engine::DeviceLocale(deviceLanguage, '.');
        if (store) services.store = std::move(store);
        return std::make_unique<engine::Engine>(std::move(services));
    }

    // The handler has already loaded the table and chosen the language when this returns; callers
    // check the results without a tick. The reference is valid as long as the engine keeps the
    // object.
    static LocalizationHandler& AddHandler(engine::Engine& eng) {
        return eng.CreateObject("Localization").AddComponent<LocalizationHandler>();
    }

    // A member of the fixture, so it outlives the engines and stores that are local to the test
    // bodies and have files open in it.
    engine::test::TempFolder _folder;
};

// The path is put together from the two configuration fields, "Texts" and "Table", and has no file
// extension.
TEST_F(LocalizationHandlerTest, FindsTheTableThroughTheMainConfiguration) {
    auto eng = MakeEngine("en");
    EXPECT_EQ(LocalizationHandler::LocalizationAssetPath(eng->resources()), "Texts/Table");
    AddHandler(*eng);
    ASSERT_TRUE(LocalizationManager::localizations().has_value());
    EXPECT_EQ(LocalizationManager::localizations()->size(), 2u);
    EXPECT_EQ(LocalizationManager::GetLocalized("bye"), "Bye");
}

// Reads the shipped assets instead of the temporary folder, so moving the real table or editing
// the real configuration has to be matched here.
TEST_F(LocalizationHandlerTest, TheGamesConfigurationNamesTheShippedTable) {
    engine::ResourceStore shipped(engine::ResourceStore::DefaultRoot());
    EXPECT_EQ(LocalizationHandler::LocalizationAssetPath(shipped), "Configs/Localization/Localization");
}

TEST_F(LocalizationHandlerTest, ALaterHandlerKeepsTheLoadedTableButReadsTheLanguageAgain) {
    auto eng = MakeEngine("ru");
    // Installed by hand with one entry while the file holds two, so the size shows whether the
    // handler replaced it.
    LocalizationManager::SetLocalizations({{"hello", {"Hi", "Здравствуйте"}}});
    AddHandler(*eng);
    EXPECT_EQ(LocalizationManager::localizations()->size(), 1u);  // not replaced from the file
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    // A language taken from the device is not written to the store; a saved value is there only
    // after an explicit choice.
    EXPECT_FALSE(eng->store().HasKey("localization"));

    // The device still says Russian, so English after the second handler can only come from this
    // saved 0.
    eng->store().SetInt("localization", 0);
    AddHandler(*eng);
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);
}

// With a number ChangeLocalization selects that language and saves it; without one it switches to
// the other language. Three valid calls raise the event three times, while 5 and -1 change nothing
// and raise nothing.
TEST_F(LocalizationHandlerTest, ChangesAndTogglesTheLanguage) {
    auto eng = MakeEngine("en");
    auto& handler = AddHandler(*eng);
    int raised = 0;
    // Kept in a variable so that the same delegate can be removed at the end. It captures a local
    // by reference and the event is static, so it must not stay subscribed after the test returns.
    auto count = engine::Delegate<>::FromCallable([&] { ++raised; });
    LocalizationManager::OnLocalizationChanged += count;

    handler.ChangeLocalization(1);
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    EXPECT_EQ(eng->store().GetInt("localization", -1), 1);
    handler.ChangeLocalization();
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);
    handler.ChangeLocalization();
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    EXPECT_EQ(raised, 3);

    engine::LogCapture log;
    handler.ChangeLocalization(5);
    handler.ChangeLocalization(-1);
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    EXPECT_EQ(raised, 3);
    EXPECT_TRUE(log.Contains("5 is no language"));
    LocalizationManager::OnLocalizationChanged -= count;
}

TEST_F(LocalizationHandlerTest, ButtonsReachTheSwitchThroughConfiguredCalls) {
    auto eng = MakeEngine("en");
    AddHandler(*eng);
    // The handler's object is the first one created in this empty engine, hence the first root.
    engine::GameObject* target = eng->activeScene().roots().front().get();
    engine::ConfiguredAction set{target, "LocalizationHandler", "ChangeLocalization", 1};
    set.Invoke();
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    // Toggling goes by a name of its own and passes no argument, which the monostate stands for.
    engine::ConfiguredAction toggle{target, "LocalizationHandler", "ToggleLocalization", std::monostate{}};
    toggle.Invoke();
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);
}

// The device language is Russian in both runs, so finding English in the second one proves that
// the saved choice was read and that it outranks the device. The inner block destroys the first
// engine together with its store before the same file is opened again.
TEST_F(LocalizationHandlerTest, TheSavedChoiceSurvivesARestart) {
    const auto saveFile = _folder.Path() / "save.db";
    {
        auto eng = MakeEngine("ru", std::make_unique<engine::SqliteKeyValueStore>(saveFile));
        auto& handler = AddHandler(*eng);
        EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
        handler.ChangeLocalization(0);
    }
    // The manager's state is static; without this the English of the first run would still be set
    // and the checks below would prove nothing.
    Fresh();  // a new process
    auto eng = MakeEngine("ru", std::make_unique<engine::SqliteKeyValueStore>(saveFile));
    AddHandler(*eng);
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);
    EXPECT_EQ(LocalizationManager::GetLocalized("hello"), "Hello");
}

// Two entries share an id, so the whole table is refused, not just the second entry. With no table
// installed GetLocalized returns the id itself.
TEST_F(LocalizationHandlerTest, ABrokenTableIsReportedAndLeftUninstalled) {
    Write("Texts/Table.json", R"({ "items": [ { "id": "hello", "localizations": ["A", "А"] },
                                              { "id": "hello", "localizations": ["B", "Б"] } ] })");
    auto eng = MakeEngine("en");
    engine::LogCapture log;
    AddHandler(*eng);
    EXPECT_FALSE(LocalizationManager::localizations().has_value());
    EXPECT_TRUE(log.Contains("Texts/Table"));
    EXPECT_TRUE(log.Contains("the id 'hello' is listed twice"));
    EXPECT_EQ(LocalizationManager::GetLocalized("hello"), "hello");
}

TEST_F(LocalizationHandlerTest, AMissingTableIsReported) {
    std::filesystem::remove(Assets() / "Texts/Table.json");
    auto eng = MakeEngine("en");
    // Has to exist before the handler is added, because the message is logged while that happens.
    engine::LogCapture log;
    AddHandler(*eng);
    EXPECT_FALSE(LocalizationManager::localizations().has_value());
    EXPECT_TRUE(log.Contains("Localisation table not loaded"));
    EXPECT_TRUE(log.Contains("Texts/Table"));
}

// Without the configuration the table's path is unknown, so no table is installed. The choice of
// language does not depend on it and still follows the device.
TEST_F(LocalizationHandlerTest, AMissingMainConfigurationIsReported) {
    std::filesystem::remove(Assets() / "MainConfig/Config.json");
    auto eng = MakeEngine("ru");
    engine::LogCapture log;
    AddHandler(*eng);
    EXPECT_FALSE(LocalizationManager::localizations().has_value());
    EXPECT_TRUE(log.Contains("MainConfig/Config"));
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);  // the language is still chosen
}

// A scene as the game authors it: the handler and labels with their localisable companions.
constexpr const char* kScene = R"({ "scene": "Level 0", "objects": [
    { "id": 1, "name": "Localization", "components": [ { "type": "LocalizationHandler" } ] },
    { "id": 2, "name": "Title", "components": [
        { "type": "TestTextLabel" },
        { "type": "SimpleLocalizable", "fields": { "_id": "hello", "_text": { "ref": 2, "component": "TestTextLabel" } } } ] },
    { "id": 3, "name": "Footer", "components": [
        { "type": "TestTextLabel" },
        { "type": "SimpleLocalizable", "fields": { "_id": "bye", "_text": { "ref": 3 } } } ] },
    { "id": 4, "name": "Caption", "components": [
        { "type": "TestTextLabel", "fields": { "text": "Authored caption" } },
        { "type": "SimpleLocalizable", "fields": { "_id": "", "_text": { "ref": 4 } } } ] },
    { "id": 5, "name": "Unlabelled", "components": [
        { "type": "SimpleLocalizable", "fields": { "_id": "hello" } } ] } ] })";

class SimpleLocalizableTest : public LocalizationHandlerTest {
protected:
    // Throws for a missing object or component, so a wrong name ends the test with a readable
    // message instead of a null dereference.
    TestTextLabel& Label(engine::Engine& eng, const char* name) {
        engine::GameObject* object = eng.activeScene().Find(name);
        if (!object || !object->GetComponent<TestTextLabel>())
            throw std::runtime_error(std::string("no label ") + name);
        return *object->GetComponent<TestTextLabel>();
    }
};

TEST_F(SimpleLocalizableTest, LabelsFollowTheLanguageFromStartToDestruction) {
    auto eng = MakeEngine("ru");
    eng->LoadSceneFromJson("Level 0", kScene, "Level 0.json");
    eng->Tick(0.02f);
    EXPECT_EQ(Label(*eng, "Title").text, "Привет");
    EXPECT_EQ(Label(*eng, "Footer").text, "Пока");
    EXPECT_EQ(Label(*eng, "Caption").text, "Authored caption");  // no id: the label keeps its text
    // The setter was not called at all, which a comparison of the text alone could not show.
    EXPECT_EQ(Label(*eng, "Caption").setCount, 0);

    auto* handler = eng->FindObjectOfType<LocalizationHandler>();
    // One subscription for each SimpleLocalizable in the scene, including the one with an empty id
    // and the one with no label assigned.
    EXPECT_EQ(LocalizationManager::OnLocalizationChanged.Count(), 4u);
    handler->ChangeLocalization(0);
    EXPECT_EQ(Label(*eng, "Title").text, "Hello");
    EXPECT_EQ(Label(*eng, "Footer").text, "Bye");
    EXPECT_EQ(Label(*eng, "Caption").text, "Authored caption");

    // A destroyed element leaves the event; the others still follow.
    eng->Destroy(*eng->activeScene().Find("Footer"));
    // The subscriber count is read only after a frame has run on the destroyed object: four
    // becomes three.
    eng->Tick(0.02f);
    EXPECT_EQ(LocalizationManager::OnLocalizationChanged.Count(), 3u);
    handler->ChangeLocalization(1);
    EXPECT_EQ(Label(*eng, "Title").text, "Привет");
}

// The companion is wired in code here, with label and id set before the first tick fills in the
// text. After the id changes the test calls Localize itself, so no further tick or language change
// is needed.
TEST_F(SimpleLocalizableTest, ChangingTheIdRelabelsOnTheNextLocalize) {
    auto eng = MakeEngine("en");
    AddHandler(*eng);
    auto& object = eng->CreateObject("Label");
    auto& label = object.AddComponent<TestTextLabel>();
    auto& localizable = object.AddComponent<game::SimpleLocalizable>();
    localizable.setText(&label);
    localizable.setId("hello");
    eng->Tick(0.02f);
    EXPECT_EQ(label.text, "Hello");
    localizable.setId("bye");
    localizable.Localize();
    EXPECT_EQ(label.text, "Bye");
}

}  // namespace
