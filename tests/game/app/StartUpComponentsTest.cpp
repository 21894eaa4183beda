/*
 * Loads one-object scenes from inline JSON and checks what their components do: the frame rate set
 * during the load, and the lines written to the log on the first frame and on a received status.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ConfiguredAction.h"
#include "game/app/FPSLocker.h"
#include "game/app/Ios14Adversting.h"

namespace {

TEST(FPSLockerTest, SetsTheTargetFrameRateWhenCreated) {
    engine::Engine eng;
    // No frame runs before the check, so the load itself must apply the 30.
    eng.LoadSceneFromJson("F", R"({ "objects": [ { "id": 1, "name": "Fps",
        "components": [ { "type": "FPSLocker", "fields": { "_target": 30 } } ] } ] })",
                          "f.json");
    EXPECT_EQ(eng.time().targetFrameRate(), 30);
}

TEST(Ios14AdverstingTest, LogsThatNoPromptWasShownAndTheStatusItReceives) {
    engine::Engine eng;
    engine::LogCapture log;
    eng.LoadSceneFromJson("T", R"({ "objects": [ { "id": 1, "name": "Tracking",
        "components": [ { "type": "Ios14Adversting" } ] } ] })",
                          "t.json");
    eng.Tick(0.02f);
    EXPECT_TRUE(log.Contains(game::Ios14Adversting::kNotCheckedMessage)) << log.Text();
    // Object, component and method are given by name, with 3 as the argument the log line must
    // repeat.
    engine::ConfiguredAction received{eng.activeScene().Find("Tracking"), "Ios14Adversting",
                                      "AuthorizationTrackingReceived", 3};
    received.Invoke();
    EXPECT_TRUE(log.Contains("Tracking status received: 3")) << log.Text();
}

}  // namespace
