/*
 * Checks how engine::AnimationState plays animations on numbered tracks: how time advances, when
 * entries complete and end, how queued entries take over and how tracks combine on a skeleton. A
 * test sets or queues entries, moves time on with Update, then looks at the entries or at the
 * events a Recorder has written down. Completing and ending are kept apart throughout: an entry
 * completes when its time reaches the animation's end, but ends when it is replaced, cleared or
 * dropped from the queue.
 */
#include "engine/animation/AnimationState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/TestSkeletons.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Log.h"

namespace {

using engine::AnimationState;
using engine::Delegate;
using engine::TrackEntry;

// Every event of a state, in order, as "kind:animation".
class Recorder {
public:
    // The delegates hold this object's address and are not taken off again, so the recorder must
    // stay where it is for as long as the state may raise events.
    explicit Recorder(AnimationState& state) {
        state.Start += Delegate<TrackEntry&>(this, &Recorder::OnStart);
        state.Complete += Delegate<TrackEntry&>(this, &Recorder::OnComplete);
        state.End += Delegate<TrackEntry&>(this, &Recorder::OnEnd);
    }
    std::vector<std::string> events;
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

private:
    void OnStart(TrackEntry& e) { events.push_back("start:" + e.animationName()); }
    void OnComplete(TrackEntry& e) { events.push_back("complete:" + e.animationName()); }
    void OnEnd(TrackEntry& e) { events.push_back("end:" + e.animationName()); }
};

class AnimationStateTest : public ::testing::Test {
protected:
    // Declared before the recorder, whose constructor subscribes to it. The recorder is thus the
    // first listener, and it notes an event before any state listener a test adds can react to it.
    AnimationState state{engine::test::Rig()};
    Recorder recorder{state};
};

// The time an entry covers is step * steps * entryTimeScale. For example, 20 steps of 0.125 s at
// scale 1 make 2.5 s, in which a looping 1 s animation completes twice.
struct CompletionCase {
    std::string what;
    std::string animation;
    bool loop;
    float step;
    int steps;
    float entryTimeScale;
    int completes;
};

// The entry's scale changes the count: 8 steps of 0.125 s at scale 2 cover 2 s and complete spin
// twice, while a scale of 0 or below holds the entry still and does not play it backwards. An
// animation of no length completes on each update when looping, and once otherwise.
TEST_F(AnimationStateTest, CompletionCountsOverTime) {
    // spin lasts 1 s, empty 0 s; steps are exact binary fractions so the counts are exact.
    const std::vector<CompletionCase> cases = {
        {"looping: once per loop", "spin", true, 0.125f, 20, 1, 2},
        {"looping: not before the end", "spin", true, 0.125f, 7, 1, 0},
        {"looping: exactly at the end", "spin", true, 0.125f, 8, 1, 1},
        {"looping: every loop of one long step", "spin", true, 3.5f, 1, 1, 3},
        {"once: a single time", "spin", false, 0.125f, 40, 1, 1},
        {"once: a single time in one long step", "spin", false, 3.5f, 1, 1, 1},
        {"once: not yet", "spin", false, 0.25f, 3, 1, 0},
        {"faster entry", "spin", true, 0.125f, 8, 2, 2},
        {"held entry", "spin", true, 0.125f, 80, 0, 0},
        {"held by a negative scale", "spin", false, 0.5f, 4, -1, 0},
        {"empty loop: every update", "empty", true, 0.125f, 4, 1, 4},
        {"empty once: the first update", "empty", false, 0.125f, 4, 1, 1},
        {"no time: no completion", "spin", true, 0.0f, 10, 1, 0},
        {"negative time counts as none", "spin", true, -1.0f, 3, 1, 0},
    };
    // The cases share track 0 of one state. Setting the next animation ends the previous entry and
    // starts a new one at time zero, so no time carries over from case to case.
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto entry = state.SetAnimation(0, c.animation, c.loop);
        ASSERT_TRUE(entry);
        recorder.events.clear();  // the previous case's entry has just ended
        entry->setTimeScale(c.entryTimeScale);
        int own = 0;
        // The delegate refers to this pass's `own`. The next pass replaces the entry before it
        // updates again, so the counter is not touched after it has gone out of scope.
        entry->Complete += Delegate<TrackEntry&>::FromCallable([&own](TrackEntry&) { ++own; });
        for (int i = 0; i < c.steps; ++i) state.Update(c.step);
        EXPECT_EQ(recorder.Count("complete:" + c.animation), c.completes);
        EXPECT_EQ(own, c.completes) << "the entry's own event matches the state's";
        EXPECT_EQ(recorder.Count("end:" + c.animation), 0) << "finishing is not ending";
    }
}

TEST_F(AnimationStateTest, OnceHoldsItsLastFrameAndLoopsWrap) {
    auto once = state.SetAnimation(0, "spin", false);
    state.Update(1.75f);
    EXPECT_TRUE(once->isComplete());
    // The 1.75 s played are held at the animation's 1 s length.
    EXPECT_FLOAT_EQ(once->animationTime(), 1.0f);
    EXPECT_EQ(state.GetCurrent(0), once.get()) << "a finished once animation stays current";

    auto looping = state.SetAnimation(0, "spin", true);
    state.Update(1.25f);
    // The pose time wraps, 1.25 - 1 = 0.25, while the track time goes on counting across loops.
    EXPECT_FLOAT_EQ(looping->animationTime(), 0.25f);
    EXPECT_DOUBLE_EQ(looping->trackTime(), 1.25);
}

TEST_F(AnimationStateTest, ReplacingEndsThePreviousEntryAndRestarts) {
    auto first = state.SetAnimation(0, "spin", true);
    state.Update(0.5f);
    auto again = state.SetAnimation(0, "spin", true);
    EXPECT_NE(first, again);
    EXPECT_TRUE(first->ended());
    EXPECT_DOUBLE_EQ(again->trackTime(), 0.0) << "setting restarts even the same animation";
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // The old entry's end comes before the new entry's start, and clearing the track adds an end
    // with no start after it. No completion appears, since only 0.5 s of the 1 s spin was played.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start:spin", "end:spin", "start:spin", "end:spin"}));
}

TEST_F(AnimationStateTest, EntryListenersHearTheirEventsBeforeTheState) {
    auto entry = state.SetAnimation(0, "spin", false);
    entry->Complete +=
        Delegate<TrackEntry&>::FromCallable([this](TrackEntry&) { recorder.events.push_back("entry complete"); });
    entry->End += Delegate<TrackEntry&>::FromCallable([this](TrackEntry&) { recorder.events.push_back("entry end"); });
    // Reaches the end of the 1 s spin exactly, which raises Complete; End follows only when wave
    // replaces the entry. Both times the entry's listener is noted ahead of the state's.
    state.Update(1.0f);
    state.SetAnimation(0, "wave", false);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start:spin", "entry complete", "complete:spin", "entry end",
                                                         "end:spin", "start:wave"}));
}

TEST_F(AnimationStateTest, ListenerMayPlayTheNextAnimation) {
    // The idle-variation pattern: a once animation, then back to a loop on its completion.
    state.Complete += Delegate<TrackEntry&>::FromCallable([this](TrackEntry& e) {
        if (e.animationName() == "wave") state.SetAnimation(0, "spin", true);
    });
    state.SetAnimation(0, "wave", false);
    // Wave lasts 0.5 s, so this step completes it, and the listener sets spin from inside that
    // Update. The end of wave and the start of spin therefore follow its completion within the
    // same step.
    state.Update(0.5f);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "spin");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start:wave", "complete:wave", "end:wave", "start:spin"}));
    state.Update(1.0f);
    EXPECT_EQ(recorder.Count("complete:spin"), 1);
}

TEST_F(AnimationStateTest, CompletionsOfAnEntryAListenerReplacedAreDropped) {
    // The recorder hears the first completion before this listener replaces spin, so the count is
    // 1. The two other loop ends belong to an entry that has already ended and must not be raised.
    state.Complete += Delegate<TrackEntry&>::FromCallable([this](TrackEntry& e) {
        if (e.animationName() == "spin") state.SetAnimation(0, "wave", false);
    });
    state.SetAnimation(0, "spin", true);
    state.Update(3.5f);  // three loops end in this step; the first completion replaces spin
    EXPECT_EQ(recorder.Count("complete:spin"), 1);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "wave");
}

TEST_F(AnimationStateTest, QueuedAnimationStartsWhenThePreviousEnds) {
    state.SetAnimation(0, "spin", false);
    // A delay of 0 means "when the previous entry finishes" and is resolved on queueing: spin
    // lasts 1 s, so the entry reports 1.0.
    auto next = state.AddAnimation(0, "wave", false, 0.0f);
    EXPECT_EQ(state.QueuedCount(0), 1u);
    EXPECT_DOUBLE_EQ(next->delay(), 1.0);
    state.Update(0.75f);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "spin");
    // Brings spin's time to 1.25 s, 0.25 s past the switch at 1.0; wave starts with that
    // remainder.
    state.Update(0.5f);
    EXPECT_EQ(state.GetCurrent(0), next.get());
    EXPECT_DOUBLE_EQ(next->trackTime(), 0.25) << "the rest of the step carries over";
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start:spin", "complete:spin", "end:spin", "start:wave"}));
}

TEST_F(AnimationStateTest, QueueDelays) {
    auto current = state.SetAnimation(0, "spin", true);
    state.Update(1.5f);  // in the second loop
    EXPECT_DOUBLE_EQ(state.AddAnimation(0, "wave", false, 0.0f)->delay(), 2.0) << "the end of the loop under way";
    // A delay of zero or less counts from the end of the entry queued just before, not from the
    // current one: wave lasts 0.5 s, so 0.5 - 0.25 = 0.25.
    EXPECT_DOUBLE_EQ(state.AddAnimation(0, "fade", false, -0.25f)->delay(), 0.25) << "early by 0.25 s after wave";
    EXPECT_DOUBLE_EQ(state.AddAnimation(0, "spin", false, 0.75f)->delay(), 0.75) << "a positive delay is kept";

    state.ClearTracks();
    // With nothing to wait for, the delay of 5 s is ignored and the entry becomes current without
    // passing through the queue.
    auto immediate = state.AddAnimation(0, "wave", true, 5.0f);
    EXPECT_EQ(state.GetCurrent(0), immediate.get()) << "an empty track starts at once";
    EXPECT_EQ(state.QueuedCount(0), 0u);
}

TEST_F(AnimationStateTest, SettingDropsTheQueue) {
    state.SetAnimation(0, "spin", false);
    auto queued = state.AddAnimation(0, "wave", false, 0.0f);
    state.SetAnimation(0, "fade", false);
    EXPECT_EQ(state.QueuedCount(0), 0u);
    // A queued entry that is dropped counts as ended although it never started, so whoever holds
    // it can tell that it will not play.
    EXPECT_TRUE(queued->ended());
    // Runs well past the 1 s at which wave had been due, to show that it does not come back.
    state.Update(5.0f);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "fade");
    EXPECT_EQ(recorder.Count("start:wave"), 0);
}

TEST_F(AnimationStateTest, UnknownNamesAndTracksAreLoggedAndChangeNothing) {
    auto spin = state.SetAnimation(0, "spin", true);
    // Valid tracks are 0 to 15, so -1 and kMaxTracks test both edges. A refused call returns null
    // and logs, and the spin already playing must neither be replaced nor end.
    engine::LogCapture log;
    EXPECT_EQ(state.SetAnimation(0, "twirl", true), nullptr);
    EXPECT_TRUE(log.Contains("Skeleton 'Tests/rig': no animation named \"twirl\"")) << log.Text();
    EXPECT_EQ(state.SetAnimation(-1, "spin", true), nullptr);
    EXPECT_EQ(state.AddAnimation(AnimationState::kMaxTracks, "spin", true, 0), nullptr);
    EXPECT_TRUE(log.Contains("track 16 is outside")) << log.Text();
    EXPECT_EQ(state.GetCurrent(0), spin.get());
    EXPECT_FALSE(spin->ended());
}

TEST_F(AnimationStateTest, AnimationsOfOtherDataAreRefused) {
    // This rig has an animation with the same name but is separate data. Passing an Animation
    // object from it is refused with an exception, unlike an unknown name, which is only logged.
    auto other = engine::test::Rig();
    EXPECT_THROW(state.SetAnimation(0, *other->FindAnimation("spin"), true), std::invalid_argument);
}

TEST_F(AnimationStateTest, LaterTracksOverrideWhatTheyKey) {
    engine::Skeleton skeleton(engine::test::Rig());
    // Built from the skeleton's own data and not from the fixture's state, so that the animations
    // and the skeleton they are applied to belong together.
    AnimationState layered(skeleton.sharedData());
    layered.SetAnimation(0, "spin", true);
    layered.SetAnimation(1, "wave", true);
    layered.Update(0.25f);
    // Puts the skeleton back first, so that what is read afterwards comes from the setup pose and
    // the tracks alone. Spin adds its 45° at 0.25 s to the arm's 90°, and wave moves the arm
    // without undoing that rotation.
    skeleton.SetToSetupPose();
    layered.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 90 + 45) << "track 0's rotation";
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->y, 0.5f) << "track 1's translation";
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "open");

    AnimationState overriding(skeleton.sharedData());
    overriding.SetAnimation(0, "spin", true);
    overriding.SetAnimation(1, "spin", false);
    overriding.Update(0.25f);
    // Freezes track 1 so that the two tracks differ after the next update. If track 1 replaces
    // track 0 the arm stands at 90 + 45 = 135°; track 0 alone would give 180° and the sum of both
    // 225°.
    overriding.GetCurrent(1)->setTimeScale(0);
    overriding.Update(0.25f);  // track 0 at 0.5 s (90°), track 1 held at 0.25 s (45°)
    skeleton.SetToSetupPose();
    overriding.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 90 + 45);
}

}  // namespace
