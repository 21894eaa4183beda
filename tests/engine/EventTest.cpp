/*
 * Checks the order, removal and lifetime rules of engine::Event and of the Subscription handles
 * that Connect returns. Handlers log a short tag, usually with the raised value, to the fixture's
 * list, so one comparison shows who ran, in which raise and in what order. The tests cover
 * handlers added and removed by value, handlers held by a Subscription, and both kinds mixed in
 * one event. Several change or destroy the event from inside a running handler, where the rules
 * are strictest.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Plain functions carry no state, so they reach the list through this pointer. It is null until
// SetUp points it at the current fixture's list, so FreeA and FreeB may run only inside an
// EventTest body.
std::vector<std::string>* gCalls = nullptr;
void FreeA(int v) { gCalls->push_back("A" + std::to_string(v)); }
void FreeB(int v) { gCalls->push_back("B" + std::to_string(v)); }

// Only RemoveSelf uses `event`, and it dereferences the pointer unchecked. A listener built from
// just a name and a list must therefore subscribe OnValue and not RemoveSelf.
struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    engine::Event<int>* event = nullptr;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
    void RemoveSelf(int) {
        calls->push_back(name + "-remove");
        *event -= engine::Delegate<int>(this, &Listener::RemoveSelf);
    }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    std::vector<std::string> calls;
    engine::Event<int> event;
};

TEST_F(EventTest, RaisingWithoutSubscribersDoesNothing) {
    event.Invoke(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(event.Empty());
}

// The first raise logs A1, X1, B1. With X and FreeA removed, the second reaches FreeB alone and
// adds B2.
TEST_F(EventTest, HandlersRunInSubscriptionOrderAndAreRemovedByValue) {
    Listener x{"X", &calls};
    event += &FreeA;
    event += engine::Delegate<int>(&x, &Listener::OnValue);
    event += &FreeB;
    event.Invoke(1);
    event -= engine::Delegate<int>(&x, &Listener::OnValue);  // a fresh value equal to the subscribed one
    event -= &FreeA;
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "X1", "B1", "B2"}));
}

// Equality of member delegates includes the object, so removing x's handler leaves y's in place
// and raise 3 logs only Y3.
TEST_F(EventTest, SameMemberOnDifferentObjectsIsDistinct) {
    Listener x{"X", &calls}, y{"Y", &calls};
    event += engine::Delegate<int>(&x, &Listener::OnValue);
    event += engine::Delegate<int>(&y, &Listener::OnValue);
    event -= engine::Delegate<int>(&x, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"Y3"}));
}

// In the first raise S removes itself, the adder still gets its turn, and the L it adds waits for
// the next raise. The second raise runs the adder and that L; the further L added then is not
// called either, hence a single L2.
TEST_F(EventTest, RemovalAndAdditionDuringRaiseAreSafe) {
    Listener self{"S", &calls, &event};
    Listener later{"L", &calls};
    event += engine::Delegate<int>(&self, &Listener::RemoveSelf);
    event += engine::Delegate<int>::FromCallable([&](int) {
        calls.push_back("adder");
        event += engine::Delegate<int>(&later, &Listener::OnValue);
        event -= &FreeB;  // removed before its turn: not called in this raise
    });
    event += &FreeB;
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"S-remove", "adder", "adder", "L2"}));
}

// Two lambdas with the same text are still different callables, so the first removal must find
// nothing and raise 0 counts one hit. Removing the copy `d` does match, and the second raise
// counts none.
TEST_F(EventTest, CallableDelegatesCompareByCopy) {
    int hits = 0;
    auto d = engine::Delegate<int>::FromCallable([&](int) { ++hits; });
    event += d;
    event -= engine::Delegate<int>::FromCallable([&](int) { ++hits; });  // a different callable
    event.Invoke(0);
    event -= d;
    event.Invoke(0);
    EXPECT_EQ(hits, 1);
}

// ---- subscriptions ----

TEST_F(EventTest, SubscriptionDisconnectsWhenDestroyedOrReset) {
    Listener x{"X", &calls};
    {
        // The three handles live only in this block. Closing it disconnects the two that are still
        // connected, which is what leaves the event empty.
        engine::Subscription free = event.Connect(&FreeA);
        engine::Subscription member = event.Connect(&x, &Listener::OnValue);
        engine::Subscription lambda = event.Connect([&](int v) { calls.push_back("L" + std::to_string(v)); });
        event.Invoke(1);
        member.Reset();
        EXPECT_FALSE(member.Connected());
        EXPECT_TRUE(free.Connected());
        event.Invoke(2);
        member.Reset();  // a second reset does nothing
    }
    EXPECT_TRUE(event.Empty());
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "X1", "L1", "A2", "L2"}));
}

TEST_F(EventTest, MovedSubscriptionKeepsTheConnectionAndAssignmentDropsTheOldOne) {
    engine::Subscription a = event.Connect(&FreeA);
    engine::Subscription b = std::move(a);
    EXPECT_FALSE(a.Connected());  // NOLINT: the moved-from value is defined to be empty
    a.Reset();                    // and resetting it leaves the moved connection alone
    event.Invoke(1);
    b = event.Connect(&FreeB);  // FreeA goes
    event.Invoke(2);
    std::vector<engine::Subscription> held;
    held.push_back(std::move(b));
    held.push_back(event.Connect(&FreeA));
    held.reserve(100);  // moved inside the vector, still connected
    event.Invoke(3);
    held.clear();
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B2", "B3", "A3"}));
}

// The handlers stand as B, A by value, A connected, B connected. Resetting subs[1] leaves B, A, B
// for the first raise; the removal by value then takes the last B, leaving B, A for the second.
TEST_F(EventTest, SubscriptionsKeepOrderWithHandlersAddedByValue) {
    std::vector<engine::Subscription> subs;
    subs.push_back(event.Connect(&FreeB));
    event += &FreeA;
    subs.push_back(event.Connect(&FreeA));
    subs.push_back(event.Connect(&FreeB));
    subs[1].Reset();  // the connected FreeA goes, not the equal one added by value
    event.Invoke(1);
    event -= &FreeB;  // by value: the last equal one, which a subscription holds
    EXPECT_FALSE(subs[2].Connected());
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B1", "A1", "B1", "B2", "A2"}));
}

TEST_F(EventTest, SubscriptionsMadeOrDroppedDuringRaiseFollowTheRaiseRules) {
    // Declared before the handlers because the lambda captures all three by reference and assigns
    // or resets them while the event is being raised.
    engine::Subscription later, victim, self;
    self = event.Connect([&](int) {
        calls.push_back("self");
        self.Reset();  // the running handler drops itself
        later = event.Connect(&FreeA);
        victim.Reset();  // dropped before its turn: not called in this raise
    });
    victim = event.Connect(&FreeB);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "A2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, SubscriptionOutlivesItsEvent) {
    auto owned = std::make_unique<engine::Event<int>>();
    engine::Subscription sub = owned->Connect(&FreeA);
    std::vector<engine::Subscription> more;
    more.push_back(owned->Connect(&FreeB));
    // From here the handles refer to an event that is gone. Asking, resetting, destroying and
    // moving them must all work without it.
    owned.reset();
    EXPECT_FALSE(sub.Connected());
    sub.Reset();
    more.clear();
    engine::Subscription moved = std::move(sub);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, HandlerMayDestroyTheEventItRuns) {
    auto owned = std::make_unique<engine::Event<int>>();
    // The handler deletes the event in the middle of its own raise, so the raise cannot rely on
    // the Event object to reach the handlers still due.
    engine::Subscription killer = owned->Connect([&](int) { owned.reset(); });
    engine::Subscription after = owned->Connect(&FreeA);
    owned->Invoke(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1"}));  // the raise runs to its end
    EXPECT_FALSE(after.Connected());
}

TEST_F(EventTest, ClearedEventLeavesItsSubscriptionsDisconnected) {
    engine::Subscription sub = event.Connect(&FreeA);
    event.Clear();
    EXPECT_FALSE(sub.Connected());
    // Connected before the stale handle is reset: a handle that remembered only a position in the
    // list could take FreeB out by mistake, and B1 would be missing.
    engine::Subscription next = event.Connect(&FreeB);
    sub.Reset();  // must not take out the newer connection
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B1"}));
}

}  // namespace
