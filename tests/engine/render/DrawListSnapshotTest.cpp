/*
 * Checks how far a newly built draw list is from a snapshot of an earlier one. Pure movement
 * yields a distance in pixels, while a change that movement can't express yields infinity. The
 * tests take a snapshot, clear the list, build it again with one difference and measure. The
 * second test changes just the texture behind an otherwise identical item.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/RenderFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

class DrawListSnapshotTest : public RenderTest {
protected:
    DrawListSnapshotTest() : RenderTest(100, 100) {}

    // A small frame: a sprite, a bar (nine-slice quads) and a flat shape (geometry).
    void Frame(DrawList& list, const Sprite& sprite, SDL_FPoint at = {30, 30}, SDL_FPoint circle = {70, 30}) {
        // The two position parameters move the sprite and the circle independently, so a test can
        // shift one kind of item while the rest stays put.
        SpriteDraw d;
        d.position = at;
        d.size = {20, 20};
        list.AddSprite(sprite, d);
        list.AddLinearFill(sprite, {10, 60, 80, 10}, 0.5f, kWhite, 1.0f);
        list.AddCircle(circle, 10, kGreen, 2.0f);
    }
};

TEST_F(DrawListSnapshotTest, MovesAreMeasuredInPixelsAndOtherChangesAreInfinitelyFar) {
    const Sprite& red = Solid("red", kRed);
    const Sprite& blue = Solid("blue", kBlue);
    DrawList list;
    Frame(list, red);
    // The snapshot has to remain usable after the list is cleared and refilled, because the
    // comparisons below are all made against this one.
    const DrawList::Snapshot shown = list.TakeSnapshot(kBlack);
    EXPECT_EQ(list.DistanceFrom(shown, kBlack), 0.0f) << "the frame itself";
    list.Clear();
    Frame(list, red);
    EXPECT_EQ(list.DistanceFrom(shown, kBlack), 0.0f) << "the same frame again";
    EXPECT_TRUE(std::isinf(list.DistanceFrom(shown, kWhite))) << "another background";
    list.Clear();

    // Marks the changes for which no number of pixels would be meaningful.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Change {
        const char* what;
        std::function<void(DrawList&)> draw;
        float distance;
    };
    // Each entry draws a complete frame into an empty list, differing from the snapshot in one
    // respect. The distance is the largest shift to be seen, not a sum over items.
    const Change changes[] = {
        {"a sprite moved a tenth of a pixel",
         [&](DrawList& l) {
             Frame(l, red, {30.1f, 30});
         },
         0.1f},
        {"a sprite moved two pixels down",
         [&](DrawList& l) {
             Frame(l, red, {30, 32});
         },
         2.0f},
        {"a shape's vertices moved",
         [&](DrawList& l) {
             Frame(l, red, {30, 30}, {70, 30.5f});
         },
         0.5f},
        {"another texture", [&](DrawList& l) { Frame(l, blue); }, kInf},
        {"a bar filled further",
         [&](DrawList& l) {
             // The frame is written out here because the helper fixes the fill at 0.5. Going to
             // 0.6 on a bar 80 pixels wide moves the filled edge by 8 pixels, so it counts as
             // movement and not as a different picture.
             SpriteDraw d;
             d.position = {30, 30};
             d.size = {20, 20};
             l.AddSprite(red, d);
             l.AddLinearFill(red, {10, 60, 80, 10}, 0.6f, kWhite, 1.0f);
             l.AddCircle({70, 30}, 10, kGreen, 2.0f);
         },
         8.0f},  // a tenth of 80 pixels
        {"a shape's colour",
         [&](DrawList& l) {
             SpriteDraw d;
             d.position = {30, 30};
             d.size = {20, 20};
             l.AddSprite(red, d);
             l.AddLinearFill(red, {10, 60, 80, 10}, 0.5f, kWhite, 1.0f);
             l.AddCircle({70, 30}, 10, kBlue, 2.0f);
         },
         kInf},
        {"one more item",
         [&](DrawList& l) {
             // The extra rectangle has nothing to be paired with in the snapshot, so the distance
             // is infinite although the other items haven't moved.
             Frame(l, red);
             l.AddRect({0, 0, 1, 1}, kWhite, 5.0f);
         },
         kInf},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.draw(list);
        const float d = list.DistanceFrom(shown, kBlack);
        // Infinity minus infinity is not a number, so a tolerance doesn't suit that case and it is
        // tested apart.
        if (std::isinf(c.distance)) EXPECT_TRUE(std::isinf(d)) << d;
        else EXPECT_NEAR(d, c.distance, 1e-4);
        // Without this the next entry would add to the current frame, and the surplus items alone
        // would make it infinitely far.
        list.Clear();
    }
}

TEST_F(DrawListSnapshotTest, NewPixelsOrANewTextureInTheOldOnesPlaceAreAChange) {
    // Held in an optional so that the texture can be destroyed and a new one built in the same
    // storage, at the same address.
    std::optional<Texture> texture(Texture::FromImage(*device, SolidImage(8, 8, kRed)));
    DrawList list;
    list.AddImage(Sprite::Whole("t", *texture), {0, 0, 8, 8}, kWhite, 0.0f);
    const DrawList::Snapshot shown = list.TakeSnapshot(kBlack);
    list.Clear();

    // The same texture with its pixels replaced.
    texture->Update({0, 0, 8, 8}, SolidImage(8, 8, kBlue));
    // Same texture object, place and tint as in the snapshot; the replaced pixels are the sole
    // difference, so comparing the items' geometry alone would miss it.
    list.AddImage(Sprite::Whole("t", *texture), {0, 0, 8, 8}, kWhite, 0.0f);
    EXPECT_TRUE(std::isinf(list.DistanceFrom(shown, kBlack)));
    const DrawList::Snapshot updated = list.TakeSnapshot(kBlack);
    // Emptied before the texture is destroyed, so that the list holds no item that refers to it.
    list.Clear();

    // A text's texture freed and another made in its place, as a cache does.
    texture.reset();
    // The replacement has the same address, size and blue pixels as the texture in the second
    // snapshot. Neither the pointer nor the picture tells them apart, yet it must count as a
    // change.
    texture.emplace(Texture::FromImage(*device, SolidImage(8, 8, kBlue)));
    list.AddImage(Sprite::Whole("t", *texture), {0, 0, 8, 8}, kWhite, 0.0f);
    EXPECT_TRUE(std::isinf(list.DistanceFrom(updated, kBlack)));
    list.Clear();
}

}  // namespace
}  // namespace engine
