/*
 * Checks that of several objects carrying the same _id only the first lives on across scene loads,
 * while later copies are destroyed as their scene comes up. Small scenes are written to a
 * temporary folder and loaded through the frame loop; the tests then look at the persistent scene
 * and at the static table ids(), which maps an _id to the instance that holds it. Because that
 * table is shared by the whole process, the tests also check that it is emptied by a quit, by the
 * engine's destruction and, for one entry, by destroying the survivor.
 */
#include "game/app/DontDestroyOnLoadObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using game::DontDestroyOnLoadObject;

// A restaurant scene that brings along a surviving object (id 5) next to one of its own.
// The survivor comes last: the engine skips the root after one that moves away while the
// scene comes up (to be fixed in Scene::GoLive).
constexpr const char* kScene = R"({ "objects": [
    { "id": 2, "name": "Counter" },
    { "id": 1, "name": "Music", "components": [ { "type": "DontDestroyOnLoadObject", "fields": { "_id": 5 } } ] } ] })";
// Its _id is 6, not 5, so Offers does not count as a copy of Music.
constexpr const char* kOtherScene = R"({ "objects": [
    { "id": 3, "name": "Offers", "components": [ { "type": "DontDestroyOnLoadObject", "fields": { "_id": 6 } } ] } ] })";

// The folder is declared before the engine, so the engine is destroyed first and its scene files
// exist for as long as it does.
class DontDestroyOnLoadObjectTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    std::unique_ptr<engine::Engine> eng;

    void SetUp() override {
        std::filesystem::create_directories(temp.Path() / "scenes");
        std::ofstream(temp.Path() / "scenes/Level 0.json") << kScene;
        // Level 1 is the same scene as Level 0, so loading it after Level 0 brings a second Music
        // with _id 5.
        std::ofstream(temp.Path() / "scenes/Level 1.json") << kScene;
        std::ofstream(temp.Path() / "scenes/Kitchen.json") << kOtherScene;
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(temp.Path());
        eng = std::make_unique<engine::Engine>(std::move(services));
    }
    // Loads as the loading screen does: asynchronously, finished by the frame loop.
    void Load(const std::string& name) {
        auto op = eng->LoadSceneAsync(name);
        // Ten frames are the limit, so a load that never finishes fails the next line instead of
        // hanging the test.
        for (int i = 0; i < 10 && !op->isDone(); ++i) eng->Tick(0.02f);
        ASSERT_TRUE(op->isDone());
        ASSERT_TRUE(op->error().empty()) << op->error();
        eng->Tick(0.02f);  // the destruction of a duplicate is flushed at the end of a frame
    }
    // Counts root objects only, in the active and the persistent scene, and leaves out those
    // already marked destroyed. A survivor and a leftover copy would give 2.
    int Count(const std::string& objectName) {
        int n = 0;
        for (engine::Scene* s : {&eng->activeScene(), &eng->persistentScene()})
            for (const auto& root : s->roots()) n += root->name() == objectName && !root->destroyed();
        return n;
    }
};

TEST_F(DontDestroyOnLoadObjectTest, FirstCopySurvivesAndLaterCopiesAreDestroyed) {
    Load("Level 0");
    engine::GameObject* music = eng->persistentScene().Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(DontDestroyOnLoadObject::ids().at(5), music->instanceId());
    ASSERT_NE(eng->activeScene().Find("Counter"), nullptr);
    EXPECT_TRUE(eng->activeScene().Find("Counter")->activeInHierarchy());

    Load("Level 1");
    EXPECT_EQ(Count("Music"), 1);
    // The same pointer as before shows that the first object stayed, and was not replaced by the
    // new copy.
    EXPECT_EQ(eng->persistentScene().Find("Music"), music);
    EXPECT_EQ(DontDestroyOnLoadObject::ids().at(5), music->instanceId());
    // Removing the duplicate must leave its neighbour in the new scene in place and active.
    ASSERT_NE(eng->activeScene().Find("Counter"), nullptr);
    EXPECT_TRUE(eng->activeScene().Find("Counter")->activeInHierarchy());
}

TEST_F(DontDestroyOnLoadObjectTest, DifferentIdsSurviveSideBySide) {
    Load("Level 0");
    Load("Kitchen");
    // This brings the second Music after another id has joined the table; it is still recognised,
    // so two ids remain and not three.
    Load("Level 1");
    EXPECT_EQ(Count("Music"), 1);
    EXPECT_EQ(Count("Offers"), 1);
    EXPECT_EQ(DontDestroyOnLoadObject::ids().size(), 2u);
}

TEST_F(DontDestroyOnLoadObjectTest, QuitForgetsAllIds) {
    Load("Level 0");
    Load("Kitchen");
    EXPECT_EQ(DontDestroyOnLoadObject::ids().size(), 2u);
    eng->Quit();
    EXPECT_TRUE(DontDestroyOnLoadObject::ids().empty());
}

TEST_F(DontDestroyOnLoadObjectTest, DestroyedSurvivorLetsTheNextCopySurvive) {
    Load("Level 0");
    eng->Destroy(*eng->persistentScene().Find("Music"));
    // Checked without a Tick in between: the id is given up at once and not at the end of the
    // frame, so a scene loaded next can claim it.
    EXPECT_FALSE(DontDestroyOnLoadObject::ids().contains(5));
    Load("Level 1");
    EXPECT_EQ(Count("Music"), 1);
    EXPECT_NE(eng->persistentScene().Find("Music"), nullptr);
}

TEST_F(DontDestroyOnLoadObjectTest, AnEngineThatGoesAwayTakesItsIdsAlong) {
    Load("Level 0");
    // No Quit() comes first here. An id left behind would make the next engine in this process
    // take its first copy for a duplicate.
    eng.reset();
    EXPECT_TRUE(DontDestroyOnLoadObject::ids().empty());
}

}  // namespace
