/*
 * Drives a single station through its life and checks two things side by side: the numbered state
 * of its state machine and the separate status that other code reads. A tap or OpenFactory brings
 * the station out of its box, and StartCreatingResource runs one timed cycle that ends in
 * OnResourceReady. The state machine moves only when the engine ticks, so tests advance time with
 * Tick or Run before checking anything that depends on it.
 */
#include "game/core/stations/Factory.h"

#include <gtest/gtest.h>

#include "StationsTestScene.h"
#include "game/ui/AudioController.h"
#include "game/world/StateController.h"

namespace stations_test {
namespace {

using game::EFactoryStatus;
using game::Factory;

class FactoryTest : public StationsFixture {
protected:
    // One station as a root object; its state machine has not started until the first frame.
    Factory& LoadStation(const StationOptions& options = StationOptions()) {
        SceneBuilder scene;
        scene.AddStation(options);
        LoadScene(scene.Json());
        Factory* factory = eng->FindObjectOfType<Factory>();
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference can't do.
        EXPECT_NE(factory, nullptr);
        return *factory;
    }
    // The tests compare raw indices: 1 is the box, 2 unpacking, 3 idle and 4 working.
    static unsigned State(const Factory& f) { return f.stateController()->currentState(); }
};

TEST_F(FactoryTest, TapOnTheBoxUnpacksTheStationWhichThenTurnsIdleByItself) {
    Factory& factory = LoadStation();
    int unpacked = 0;
    int taps = 0;
    // The listener checks the status inside the callback, which proves that the station is already
    // idling when the event is raised, not just after the tap returns.
    factory.OnBecameFirstAvaliable += engine::Delegate<Factory*>::FromCallable([&](Factory* f) {
        EXPECT_EQ(f, &factory);
        EXPECT_EQ(f->status(), EFactoryStatus::idling);
        ++unpacked;
    });
    factory.OnFactoryMouseClick += engine::Delegate<>::FromCallable([&] { ++taps; });
    eng->Tick(0.02f);
    ASSERT_EQ(State(factory), 1u);
    EXPECT_EQ(factory.status(), EFactoryStatus::unavaliable);

    factory.OnMouseClick();
    EXPECT_EQ(State(factory), 2u);
    EXPECT_EQ(factory.status(), EFactoryStatus::idling);
    EXPECT_EQ(unpacked, 1);
    EXPECT_EQ(taps, 0) << "a tap on the box only unpacks";

    Run(0.6);
    EXPECT_EQ(State(factory), 3u);
    EXPECT_EQ(unpacked, 1);
    factory.OnMouseClick();
    EXPECT_EQ(taps, 1);
}

TEST_F(FactoryTest, OpenFactoryWhileUnpackingOnlySetsTheStatus) {
    Factory& factory = LoadStation();
    eng->Tick(0.02f);
    factory.OnMouseClick();
    ASSERT_EQ(State(factory), 2u);
    // After the tap the status is already idling, so Occupy first moves it to unavaliable.
    // Otherwise the last check would pass even if OpenFactory did nothing.
    factory.Occupy();
    factory.OpenFactory();
    EXPECT_EQ(State(factory), 2u);
    EXPECT_EQ(factory.status(), EFactoryStatus::idling);
}

TEST_F(FactoryTest, OpenFactoryBeforeTheStateMachineStartsMakesItComeUpIdle) {
    Factory& factory = LoadStation();
    // Called before any frame, so the first tick goes straight to state 3, passing over both the
    // box and the unpacking.
    factory.OpenFactory();
    eng->Tick(0.02f);
    EXPECT_EQ(State(factory), 3u);
    EXPECT_EQ(factory.status(), EFactoryStatus::idling);
    Run(1.0);
    EXPECT_EQ(State(factory), 3u);
}

TEST_F(FactoryTest, ProductionCycleLastsTheProductionTimeAndFreesTheStationBeforeReporting) {
    Factory& factory = LoadStation(StationOptions(1.5f));
    factory.OpenFactory();
    eng->Tick(0.02f);
    std::vector<EFactoryStatus> seenByListeners;
    // Records the status as listeners see it. A listener may hand the station its next job at
    // once, so it has to be idling by then.
    factory.OnResourceReady +=
        engine::Delegate<Factory*>::FromCallable([&](Factory* f) { seenByListeners.push_back(f->status()); });

    factory.Occupy();
    EXPECT_EQ(factory.status(), EFactoryStatus::unavaliable);
    factory.StartCreatingResource();
    EXPECT_EQ(factory.status(), EFactoryStatus::working);
    EXPECT_EQ(State(factory), 4u);
    EXPECT_FLOAT_EQ(factory.GetProductionTime(), 1.5f);

    // With a time of 1.5, 1.4 seconds are too few to finish, and the further 0.2 bring the total
    // to 1.6, just past the end.
    Run(1.4);
    EXPECT_TRUE(seenByListeners.empty());
    EXPECT_EQ(factory.status(), EFactoryStatus::working);
    Run(0.2);
    ASSERT_EQ(seenByListeners.size(), 1u);
    EXPECT_EQ(seenByListeners[0], EFactoryStatus::idling);
    EXPECT_EQ(State(factory), 3u) << "the ready state hands over to the idle look at once";
    EXPECT_EQ(factory.status(), EFactoryStatus::idling);
    // Twice the production time passes without a second report, so a cycle doesn't restart by
    // itself.
    Run(3.0);
    EXPECT_EQ(seenByListeners.size(), 1u);
}

TEST_F(FactoryTest, TapOnAWorkingStationIsPassedOnAndDoesNotDisturbProduction) {
    Factory& factory = LoadStation(StationOptions(1.0f));
    factory.OpenFactory();
    eng->Tick(0.02f);
    int taps = 0;
    int ready = 0;
    factory.OnFactoryMouseClick += engine::Delegate<>::FromCallable([&] { ++taps; });
    factory.OnResourceReady += engine::Delegate<Factory*>::FromCallable([&](Factory*) { ++ready; });
    factory.StartCreatingResource();
    Run(0.5);
    factory.OnMouseClick();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(State(factory), 4u);
    EXPECT_EQ(factory.status(), EFactoryStatus::working);
    // The total is now 1.1 seconds against a production time of 1.0. Had the tap restarted the
    // cycle, only 0.6 would have counted and nothing would be ready yet.
    Run(0.6);
    EXPECT_EQ(ready, 1);
}

TEST_F(FactoryTest, ProductionTimeIsTheWorkingStateDuration) {
    Factory& factory = LoadStation(StationOptions(2.0f));
    // The setter replaces the 2.0 from the options, then the multiplier scales the current value:
    // 5.0 * 0.5 = 2.5.
    factory.SetProductionTime(5.0f);
    EXPECT_FLOAT_EQ(factory.GetProductionTime(), 5.0f);
    factory.MultiplyProductionTime(0.5f);
    EXPECT_FLOAT_EQ(factory.GetProductionTime(), 2.5f);
    EXPECT_FLOAT_EQ(factory.stateController()->GetStateDuration(4), 2.5f);
}

TEST_F(FactoryTest, StationWithFewerThanFiveStatesIgnoresProductionTimes) {
    // Four states end at index 3, so there is no working state to hold a duration. Both setters
    // leave the state count alone and the getter answers 0.
    Factory& factory = LoadStation(StationOptions(2.0f, 4));
    factory.SetProductionTime(5.0f);
    factory.MultiplyProductionTime(2.0f);
    EXPECT_FLOAT_EQ(factory.GetProductionTime(), 0.0f);
    EXPECT_EQ(factory.stateController()->statesCount(), 4u);
}

TEST_F(FactoryTest, TapInTheBoxWithoutASuccessorDoesNothing) {
    // With two states the box at index 1 is the last one, so a tap has nowhere to go and the
    // status stays unavaliable too.
    Factory& factory = LoadStation(StationOptions(2.0f, 2));
    eng->Tick(0.02f);
    ASSERT_EQ(State(factory), 1u);
    factory.OnMouseClick();
    EXPECT_EQ(State(factory), 1u);
    EXPECT_EQ(factory.status(), EFactoryStatus::unavaliable);
}

TEST_F(FactoryTest, WorkingSoundFollowsTheSoundSettingBetweenInitializeAndDestroy) {
    Factory& factory = LoadStation();
    auto* audio = factory.gameObject().GetComponent<StationsTestAudioSource>();
    ASSERT_NE(audio, nullptr);

    game::AudioController::OnSoundToggled.Invoke(true);
    EXPECT_FALSE(audio->IsMuted()) << "not listening before Initialize";
    factory.Initialize();
    // The event's argument acts as the mute flag: true mutes the source and false unmutes it.
    game::AudioController::OnSoundToggled.Invoke(true);
    EXPECT_TRUE(audio->IsMuted());
    game::AudioController::OnSoundToggled.Invoke(false);
    EXPECT_FALSE(audio->IsMuted());

    factory.Destroy();
    // The source was left unmuted above, so a listener still attached would show up here as a
    // muted source.
    game::AudioController::OnSoundToggled.Invoke(true);
    EXPECT_FALSE(audio->IsMuted());
}

TEST_F(FactoryTest, DestroyedStationLeavesTheSoundSettingEvent) {
    // The event is static and outlives the engine, so the count is compared with a baseline taken
    // before loading instead of with zero.
    const std::size_t before = game::AudioController::OnSoundToggled.Count();
    Factory& factory = LoadStation();
    factory.Initialize();
    EXPECT_EQ(game::AudioController::OnSoundToggled.Count(), before + 1);
    // Tearing down the engine without calling Destroy must also unsubscribe. The factory reference
    // is dead from here on, so only the event is read.
    eng.reset();
    EXPECT_EQ(game::AudioController::OnSoundToggled.Count(), before);
}

}  // namespace
}  // namespace stations_test
