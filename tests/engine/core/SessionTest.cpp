#include "engine/core/Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/SessionEvent.h"
#include "engine/core/SessionValue.h"

namespace {

// Statics as the game declares them: the names are the process's, the values each session's.
struct Level {
    static inline engine::SessionValue<int> coins;
    static inline engine::SessionValue<int> quality{3};
    static inline engine::SessionValue<std::vector<int>> orders;
    static inline engine::SessionEvent<int> OnCoinsPut;
};

// Counts its own updates into the level's coins: a frame reaches the session of its engine.
class Earner : public engine::Component {
protected:
    void Update() override { Level::coins = Level::coins + 1; }
};

TEST(SessionTest, GetMakesOneValuePerTypeAndSessionAndDropsThemLastFirst) {
    static std::vector<std::string> dropped;
    struct First {
        ~First() { dropped.push_back("first"); }
        int value = 0;
    };
    struct Second {
        ~Second() { dropped.push_back("second"); }
    };
    {
        engine::Session a;
        engine::Session b;
        a.Get<First>().value = 7;
        a.Get<Second>();
        EXPECT_EQ(&a.Get<First>(), &a.Get<First>());
        EXPECT_EQ(a.Get<First>().value, 7);
        EXPECT_EQ(b.Get<First>().value, 0);
        b.Get<First>();  // b makes only First
        dropped.clear();
    }
    // b goes first (declared last), then a: what a made last goes first.
    EXPECT_EQ(dropped, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(SessionTest, TwoEnginesKeepTheirOwnStaticsAndEvents) {
    engine::Engine a;
    Level::coins = 5;
    *Level::quality = 1;
    Level::orders->push_back(42);
    int heardInA = 0;
    auto subscription = Level::OnCoinsPut.Connect([&heardInA](int n) { heardInA += n; });

    engine::Engine b;  // constructed last: current
    EXPECT_EQ(&engine::Session::Current(), &b.session());
    EXPECT_EQ(Level::coins.Get(), 0);
    EXPECT_EQ(*Level::quality, 3);  // a new session starts from the declared value
    EXPECT_TRUE(Level::orders->empty());
    Level::OnCoinsPut.Invoke(10);
    EXPECT_EQ(heardInA, 0);
    EXPECT_EQ(Level::OnCoinsPut.Count(), 0u);

    // Driving an engine makes its session the live one for what its components do.
    a.CreateObject("Earner").AddComponent<Earner>();
    EXPECT_EQ(&engine::Session::Current(), &a.session());
    b.CreateObject("Earner").AddComponent<Earner>();
    a.Tick(0.02f);
    a.Tick(0.02f);
    b.Tick(0.02f);
    EXPECT_EQ(Level::coins.In(a.session()), 7);
    EXPECT_EQ(Level::coins.In(b.session()), 1);
    EXPECT_EQ(Level::orders.In(a.session()), std::vector<int>{42});
    EXPECT_EQ(Level::quality.In(a.session()), 1);

    a.Tick(0.02f);
    Level::OnCoinsPut(2);
    EXPECT_EQ(heardInA, 2);
}

TEST(SessionTest, WithoutAnEngineTheProcessSessionIsLiveAndTheNextEngineTakesItOver) {
    engine::Session& process = engine::Session::ProcessDefault();
    EXPECT_EQ(&engine::Session::Current(), &process);
    Level::coins = 11;  // prepared before the engine, as a test or start-up code does
    {
        auto outer = std::make_unique<engine::Engine>();
        EXPECT_EQ(Level::coins.Get(), 11);
        EXPECT_EQ(Level::coins.In(process), 0) << "the process's session starts empty again";
        {
            engine::Engine inner;
            EXPECT_EQ(&engine::Session::Current(), &inner.session());
            EXPECT_EQ(Level::coins.Get(), 0);
            Level::coins = 1;
            outer->Tick(0.02f);
            EXPECT_EQ(Level::coins.Get(), 11);
            inner.Tick(0.02f);
        }
        // The one that is left is live again, then none; what they kept went with them.
        EXPECT_EQ(&engine::Session::Current(), &outer->session());
        EXPECT_EQ(Level::coins.Get(), 11);
        outer.reset();
    }
    EXPECT_EQ(&engine::Session::Current(), &process);
    EXPECT_EQ(Level::coins.Get(), 0);
    // A session no engine entered is never made current.
    engine::Session loose;
    loose.MakeCurrent();
    EXPECT_EQ(&engine::Session::Current(), &process);
}

}  // namespace
