// The skeleton files the game ships: they load, and they have the animations and skins the
// game's code and scenes ask for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonData.h"
#include "engine/resources/ResourceStore.h"

namespace {

using engine::SkeletonData;

// Every name has to exist three times over in the shipped skeletons: as a sprite name under
// Sprites/ResourceIcons/, as the ending of two customer animations (idle_donut, walk_down_donut)
// and as a skin of the station. A name added here makes the tests demand all of these.
const std::vector<std::string> kItems = {"coffee",  "hotDog", "donut", "lemonade", "sandwich",
                                         "pretzel", "soda",   "bagel", "salad"};

class GameSkeletonsTest : public ::testing::Test {
protected:
    std::shared_ptr<const SkeletonData> Load(const char* path) { return store.LoadAsset<SkeletonData>(path); }

    // The ASSERT leaves this helper and not the calling test, so after a missing name the later
    // names go unchecked while the test carries on. A zero duration fails too, which rules out
    // poses of a single key at time 0.
    static void ExpectAnimations(const SkeletonData& data, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const engine::Animation* a = data.FindAnimation(name);
            ASSERT_NE(a, nullptr) << data.name() << " lacks " << name;
            EXPECT_GT(a->duration(), 0.0f) << data.name() << " " << name;
        }
    }
    // The sprite drawn in `slot` when `animation` has played for `time` seconds.
    static std::string SpriteIn(const std::shared_ptr<const SkeletonData>& data, const char* skin,
                                const char* animation, const char* slot, float time = 0.0f) {
        // A fresh skeleton for every call, so no skin or pose from an earlier check can leak in.
        // With a null `skin` none is chosen and the skeleton draws what it has by default.
        engine::Skeleton skeleton(data);
        if (skin) {
            EXPECT_TRUE(skeleton.SetSkin(skin));
        }
        data->FindAnimation(animation)->Apply(skeleton, time);
        skeleton.UpdateWorldTransform();
        for (const auto& q : skeleton.Quads())
            if (q.slot == slot) return std::string(q.sprite);
        // An empty string means the slot drew nothing at that time. A slot name unknown to the
        // skeleton gives the same answer, so the checks for "" are paired with checks that find a
        // sprite in the same slot.
        return "";
    }

    engine::ResourceStore store{engine::ResourceStore::DefaultRoot()};
};

TEST_F(GameSkeletonsTest, Workers) {
    auto cook = Load("Characters/cook");
    ExpectAnimations(*cook, {"idle", "walk_up", "walk_down", "work_right", "work_left", "work_up", "work_down"});
    EXPECT_EQ(SpriteIn(cook, nullptr, "idle", "body"), "Sprites/Characters/cook");
    auto waiter = Load("Characters/waiter");
    ExpectAnimations(*waiter, {"idle", "walk_up", "walk_down"});
    EXPECT_EQ(SpriteIn(waiter, nullptr, "walk_down", "body"), "Sprites/Characters/waiter");
}

TEST_F(GameSkeletonsTest, CustomersHoldTheirItemAndWearSkinTones) {
    auto customer = Load("Characters/customer");
    ExpectAnimations(*customer, {"idle", "walk_up", "walk_down"});
    for (const std::string& item : kItems) {
        ExpectAnimations(*customer, {"idle_" + item, "walk_down_" + item});
        const std::string sprite = "Sprites/ResourceIcons/" + item;
        EXPECT_EQ(SpriteIn(customer, nullptr, ("idle_" + item).c_str(), "item"), sprite);
        EXPECT_EQ(SpriteIn(customer, "skin3", ("walk_down_" + item).c_str(), "item", 0.3f), sprite);
    }
    EXPECT_EQ(SpriteIn(customer, nullptr, "idle", "item"), "") << "empty-handed";
    EXPECT_EQ(SpriteIn(customer, nullptr, "walk_up", "item"), "");

    // A random look picks any skin but the first, so the first must be the plain one.
    ASSERT_EQ(customer->skins().size(), 6u);
    EXPECT_EQ(customer->skins()[0].name(), "default");
    EXPECT_EQ(SpriteIn(customer, nullptr, "idle", "body"), "Sprites/Characters/customer_0");
    // The number in the skin's name equals its index, and the body sprite carries the same number:
    // skins()[3] is skin3 and draws customer_3.
    for (int i = 1; i <= 5; ++i) {
        const std::string skin = "skin" + std::to_string(i);
        EXPECT_EQ(customer->skins()[static_cast<std::size_t>(i)].name(), skin);
        EXPECT_EQ(SpriteIn(customer, skin.c_str(), "walk_down", "body"),
                  "Sprites/Characters/customer_" + std::to_string(i));
    }
}

TEST_F(GameSkeletonsTest, CoinEffectPlaysOnceAndVanishes) {
    auto coins = Load("Effects/coins");
    engine::AnimationState state(coins);
    int completes = 0;
    state.Complete += engine::Delegate<engine::TrackEntry&>::FromCallable([&](engine::TrackEntry&) { ++completes; });
    state.SetAnimation(0, "coin_animation", false);
    // 100 steps of 0.02 make 2 seconds. The animation has to end within them, and a repeated
    // Complete in the steps after its end would raise the count above 1.
    for (int i = 0; i < 100; ++i) state.Update(0.02f);
    EXPECT_EQ(completes, 1);
    engine::Skeleton skeleton(coins);
    state.Apply(skeleton);
    for (const auto& slot : skeleton.slots()) EXPECT_FLOAT_EQ(slot.color.a, 0.0f) << slot.data->name;
    // Slots that were transparent from the start would pass the loop above as well, so a second
    // skeleton shows that coin1 is fully opaque 0.3 seconds in.
    engine::Skeleton midway(coins);
    coins->FindAnimation("coin_animation")->Apply(midway, 0.3f);
    EXPECT_FLOAT_EQ(midway.FindSlot("coin1")->color.a, 1.0f);
}

TEST_F(GameSkeletonsTest, AttentionPointer) {
    auto push = Load("UI/push");
    ExpectAnimations(*push, {"active_arrow", "active_ExclamationPoint"});
    EXPECT_EQ(SpriteIn(push, nullptr, "active_arrow", "mark"), "Sprites/UI/arrow_up");
    EXPECT_EQ(SpriteIn(push, nullptr, "active_ExclamationPoint", "mark"), "Sprites/UI/exclamation");
}

TEST_F(GameSkeletonsTest, StationShowsItsItemAfterUnpacking) {
    auto station = Load("Stations/station");
    ExpectAnimations(*station, {"box", "unpack", "working", "ready"});
    // Idle is checked for existence alone, since ExpectAnimations would also demand a duration
    // above 0.
    ASSERT_NE(station->FindAnimation("idle"), nullptr);
    for (const std::string& item : kItems) {
        EXPECT_EQ(SpriteIn(station, item.c_str(), "box", "item"), "") << item;
        EXPECT_EQ(SpriteIn(station, item.c_str(), "box", "box"), "Sprites/ResourceIcons/box");
        // By 0.6 seconds box and item have changed places: at time 0 of "box" the item slot is
        // empty and the box is drawn, here it is the reverse.
        EXPECT_EQ(SpriteIn(station, item.c_str(), "unpack", "item", 0.6f), "Sprites/ResourceIcons/" + item);
        EXPECT_EQ(SpriteIn(station, item.c_str(), "unpack", "box", 0.6f), "");
        EXPECT_EQ(SpriteIn(station, item.c_str(), "working", "item"), "Sprites/ResourceIcons/" + item);
    }
}

}  // namespace
