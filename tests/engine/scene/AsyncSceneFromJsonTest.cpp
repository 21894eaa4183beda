/*
 * Loads a scene from text held in memory and checks how the work spreads over frames. A component
 * starts the load from its Update, and each Tick then moves it one stage on: built at the end of
 * the first frame, made active at the end of the second. Text that can't be loaded ends the load
 * with an error and leaves the old scene active.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace {

// Starts a load from scene text inside a frame, as a routine of the running game does.
class Starter : public engine::Component {
public:
    std::string json;
    std::shared_ptr<engine::AsyncOperation> load;

protected:
    void Update() override {
        // The guard keeps later frames from starting another load, which would replace the one the
        // test is watching.
        if (!load) load = engine().LoadSceneAsyncFromJson("Bundled", json, "bundles/a/Bundled.json");
    }
};

TEST(AsyncSceneFromJsonTest, BuildsAtTheEndOfOneFrameAndReplacesTheSceneAtTheEndOfTheNext) {
    engine::Engine eng;
    eng.LoadSceneFromJson("First", R"({ "objects": [ { "id": 1, "name": "Old" } ] })", "First.json");
    engine::GameObject& keeper = eng.CreateObject("Keeper");
    Starter& starter = keeper.AddComponent<Starter>();
    starter.json = R"({ "objects": [ { "id": 1, "name": "New" } ] })";
    // First is replaced in the second Tick, and starter is read after that, so its object has to
    // outlive the scene.
    eng.DontDestroyOnLoad(keeper);

    eng.Tick(0.02f);
    ASSERT_TRUE(starter.load);
    EXPECT_FALSE(starter.load->isDone());
    EXPECT_FLOAT_EQ(starter.load->progress(), 0.9f);
    EXPECT_EQ(eng.activeScene().name(), "First");
    eng.Tick(0.02f);
    EXPECT_TRUE(starter.load->isDone());
    EXPECT_TRUE(starter.load->error().empty());
    EXPECT_EQ(eng.activeScene().name(), "Bundled");
    EXPECT_NE(eng.activeScene().Find("New"), nullptr);
    EXPECT_EQ(eng.activeScene().Find("Old"), nullptr);
}

TEST(AsyncSceneFromJsonTest, BrokenTextEndsTheLoadWithAnErrorNamingTheFile) {
    engine::Engine eng;
    eng.LoadSceneFromJson("First", R"({ "objects": [] })", "First.json");
    engine::LogCapture log;
    for (const char* text :
         {"{ not json", R"({ "objects": [ { "id": 1, "components": [ { "type": "NoSuchType" } ] } ] })"}) {
        SCOPED_TRACE(text);
        auto load = eng.LoadSceneAsyncFromJson("Bundled", text, "bundles/a/Bundled.json");
        // Three frames at most, so a load that never ends fails the next check instead of hanging
        // the test.
        for (int i = 0; i < 3 && !load->isDone(); ++i) eng.Tick(0.02f);
        ASSERT_TRUE(load->isDone());
        EXPECT_NE(load->error().find("bundles/a/Bundled.json"), std::string::npos) << load->error();
        EXPECT_EQ(eng.activeScene().name(), "First");
    }
}

}  // namespace
