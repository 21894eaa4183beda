#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>* gCalls = nullptr;
void FreeA(int v) { gCalls->push_back("A" + std::to_string(v)); }
void FreeB(int v) { gCalls->push_back("B" + std::to_string(v)); }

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

TEST_F(EventTest, SameMemberOnDifferentObjectsIsDistinct) {
    Listener x{"X", &calls}, y{"Y", &calls};
    event += engine::Delegate<int>(&x, &Listener::OnValue);
    event += engine::Delegate<int>(&y, &Listener::OnValue);
    event -= engine::Delegate<int>(&x, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"Y3"}));
}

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

}  // namespace
