/*
 * Checks a Skeleton against values worked out by hand from the small rig in TestSkeletons.h: bone
 * world transforms, the quads made from slots and attachments, animation poses and skin lookups.
 * The fixture builds a new skeleton for each test, so a skin or attachment changed in one does not
 * reach the next. Poses go through one helper that resets, applies and then updates, and results
 * are read after it.
 */
#include "engine/animation/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/TestSkeletons.h"

namespace {

using engine::Skeleton;
using engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Angles compared on the circle: 180 and -180 are the same direction.
void ExpectAngle(float actual, float expected) {
    // remainder gives the signed difference nearest to zero, within ±180: 180 against -180 differs
    // by 360 and yields 0, and 359 against 0 yields -1 rather than 359.
    const float d = std::remainder(actual - expected, 360.0f);
    EXPECT_NEAR(d, 0.0f, 1e-3f) << actual << " vs " << expected;
}

class SkeletonTest : public ::testing::Test {
protected:
    // The reset comes first because an animation changes only what it keys: "wave" has no rotation
    // keys, so a turn left by "spin" would remain. The update comes last so that world values
    // reflect the new pose. The name must exist in the rig, as the lookup is dereferenced
    // directly.
    void Pose(const char* animation, float time) {
        skeleton.SetToSetupPose();
        skeleton.data().FindAnimation(animation)->Apply(skeleton, time);
        skeleton.UpdateWorldTransform();
    }
    Skeleton skeleton{engine::test::Rig()};
};

TEST_F(SkeletonTest, SetupPoseWorldTransformsFollowTheParents) {
    const Skeleton::Bone& arm = *skeleton.FindBone("arm");
    const Skeleton::Bone& hand = *skeleton.FindBone("hand");
    ExpectNear(arm.WorldPosition(), {1, 0}, "arm");
    ExpectAngle(arm.WorldRotation(), 90);
    ExpectNear(arm.TipPosition(), {1, 2}, "arm tip");
    ExpectNear(hand.WorldPosition(), {1, 2}, "hand sits at the arm's tip");
    ExpectAngle(hand.WorldRotation(), 90);
}

TEST_F(SkeletonTest, QuadsPlaceAttachmentsOnTheirBonesInDrawOrder) {
    const auto quads = skeleton.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].slot, "body");
    EXPECT_EQ(quads[0].sprite, "body");
    EXPECT_FLOAT_EQ(quads[0].width, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].height, 2.0f);
    ExpectNear(quads[0].position, {0, 0}, "body");

    const auto& hand = quads[1];
    EXPECT_EQ(hand.attachment, "fist");
    EXPECT_EQ(hand.sprite, "fist");
    ExpectNear(hand.position, {1, 2.5f}, "the attachment's offset turns with the hand");
    ExpectAngle(hand.rotation, 180);
    ExpectNear(hand.scale, {2, 1}, "attachment scale");
    // Scale, then rotation, then position: (1, 0) becomes (2, 0), turned by 180° it is (-2, 0),
    // and moved by (1, 2.5) it ends at (-1, 2.5).
    ExpectNear(hand.transform.Apply({1, 0}), {-1, 2.5f}, "a point of the picture");
    EXPECT_FLOAT_EQ(hand.color.r, 1.0f);
    EXPECT_FLOAT_EQ(hand.color.g, 0.0f);
    EXPECT_NEAR(hand.color.a, 0.5f, 0.01f) << "slot tint";
}

TEST_F(SkeletonTest, AnimationsOffsetTheSetupPose) {
    Pose("spin", 0.5f);  // arm turned a further 90°
    ExpectAngle(skeleton.FindBone("arm")->WorldRotation(), 180);
    // The arm now points along -x, so its child lands at (1, 0) + 2 * (-1, 0).
    ExpectNear(skeleton.FindBone("hand")->WorldPosition(), {-1, 0}, "hand after the turn");

    Pose("wave", 0.25f);  // halfway up, and the hand opens at this key
    ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {1, 0.5f}, "translation adds to the setup position");
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "open");
    ExpectAngle(skeleton.FindBone("arm")->WorldRotation(), 90);

    Pose("wave", 0.1f);
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "fist")
        << "before its first key the slot keeps its setup attachment";

    Pose("fade", 1.0f);
    EXPECT_NEAR(skeleton.FindSlot("body")->color.a, 0.5f, 1e-5f);

    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "fist");
    ExpectAngle(skeleton.FindBone("arm")->WorldRotation(), 90);
}

TEST_F(SkeletonTest, SkinSwitchChangesAttachmentsAtOnce) {
    ASSERT_TRUE(skeleton.SetSkin("red"));
    auto quads = skeleton.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].sprite, "red_fist") << "the worn skin's attachment";
    EXPECT_EQ(quads[0].sprite, "body") << "what the skin lacks comes from the default skin";

    Pose("wave", 0.3f);
    EXPECT_EQ(skeleton.Quads()[1].sprite, "open_hand") << "names the red skin lacks fall back too";

    EXPECT_FALSE(skeleton.SetSkin("blue"));
    EXPECT_EQ(skeleton.skin()->name(), "red") << "an unknown skin changes nothing";
    skeleton.SetSkin(nullptr);
    // The wave pose put "open" in the slot; the reset brings the setup name back.
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.Quads()[1].sprite, "fist");
}

TEST_F(SkeletonTest, HiddenSlotsDrawNothing) {
    skeleton.FindSlot("hand")->attachment = {};
    const auto quads = skeleton.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].slot, "body");
}

TEST_F(SkeletonTest, WorldQuadsFollowTheGivenTransform) {
    const auto quads = skeleton.Quads(engine::Affine2D::FromTransform(10, 20, 0, 2, 2), -0.5f);
    // Scaled by 2 and then moved: (1, 2.5) becomes (2, 5), plus (10, 20).
    ExpectNear(quads[1].position, {12, 25}, "mapped hand");
    ExpectNear(quads[1].scale, {4, 2}, "scaled");
    EXPECT_FLOAT_EQ(quads[1].z, -0.5f);
}

}  // namespace
