/*
 * Loads a small scene from JSON and checks how the provider fills a row of stars and a progress
 * bar. The fixture initialises the provider for three stars, so each test starts with the row
 * already filled out. Tests then pass a stage, a star count and a progress value to UpdateState,
 * and read the outcome back from the star images, the slider and its fill.
 */
#include "game/ui/StarsAndProgressBarUIProvider.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

namespace {

using game::IntPair;

// One authored star slot in a row, a bar with its fill, and three stages of sprites.
constexpr const char* kScene = R"({ "scene": "Stars", "objects": [
  { "id": 1, "name": "Stars", "children": [2, 5], "components": [
    { "type": "Canvas" },
    { "type": "StarsAndProgressBarUIProvider", "fields": {
        "_stars": [ { "ref": 4, "component": "Image" } ], "_starSprites": ["s0", "s1", "s2"],
        "_progressBar": { "ref": 5, "component": "Slider" }, "_progressBarFill": { "ref": 6, "component": "Image" },
        "_progressBarSprites": ["f0", "f1", "f2"] } } ] },
  { "id": 2, "name": "Row", "children": [3], "components": [ { "type": "RectTransform" } ] },
  { "id": 3, "name": "Slot", "children": [4], "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
  { "id": 4, "name": "Star", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
  { "id": 5, "name": "Bar", "children": [6], "components": [ { "type": "RectTransform" }, { "type": "Slider" } ] },
  { "id": 6, "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "_sprite": "fill" } } ] } ] })";

class StarsAndProgressBarUIProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng.LoadSceneFromJson("Stars", kScene, "Stars.json");
        eng.Tick(0.02f);
        stars = eng.FindObjectOfType<game::StarsAndProgressBarUIProvider>();
        // A failed assertion returns from SetUp here, before Initialize is called through a null
        // pointer.
        ASSERT_NE(stars, nullptr);
        bar = eng.FindObjectOfType<engine::Slider>();
        stars->Initialize(3);
    }
    engine::UiImage& Fill() { return *bar->gameObject().child(0).GetComponent<engine::UiImage>(); }
    // The sprite of each star, or "-" for a hidden one.
    std::string Shown() const {
        std::string out;
        // Each star adds its text and a space, so expected strings end in a space: two of three
        // stars at stage 1 read "s1 s1 - ".
        for (engine::UiImage* star : stars->stars())
            out += (star->gameObject().activeSelf() ? star->sprite() : "-") + " ";
        return out;
    }

    engine::Engine eng;
    game::StarsAndProgressBarUIProvider* stars = nullptr;
    engine::Slider* bar = nullptr;
};

TEST_F(StarsAndProgressBarUIProviderTest, CopiesTheFirstSlotUntilEveryStarHasOne) {
    ASSERT_EQ(stars->stars().size(), 3u);
    EXPECT_EQ(eng.activeScene().Find("Stars/Row")->childCount(), 3u);
    for (engine::UiImage* star : stars->stars()) EXPECT_EQ(star->gameObject().name(), "Star");
    // Different pointers show that the list holds real copies, not the authored star repeated.
    EXPECT_NE(stars->stars()[1], stars->stars()[0]);
}

TEST_F(StarsAndProgressBarUIProviderTest, ShowsTheEarnedStarsOfTheStageAndTheProgress) {
    // The pair is the stage index and the stars earned: {1, 2} puts s1 on two stars and hides the
    // third.
    stars->UpdateState(IntPair{1, 2}, 0.4f, false);
    EXPECT_EQ(Shown(), "s1 s1 - ");
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
    EXPECT_EQ(Fill().sprite(), "fill");

    // Every star of the stage earned: the fill takes the stage's sprite; a full bar starts over.
    stars->UpdateState(IntPair{1, 3}, 1.0f, false);
    EXPECT_EQ(Shown(), "s1 s1 s1 ");
    EXPECT_EQ(Fill().sprite(), "f1");
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);

    // With the last argument true the bar goes to its maximum, whatever progress is passed.
    // Dropping from three stars to one also shows that stars lit earlier are hidden again.
    stars->UpdateState(IntPair{0, 1}, 0.3f, true);
    EXPECT_EQ(Shown(), "s0 - - ");
    EXPECT_FLOAT_EQ(bar->value(), bar->maxValue());
}

TEST_F(StarsAndProgressBarUIProviderTest, AStagePastTheSpritesChangesNothing) {
    // Puts known values in place first, so that an ignored update can be told from one that resets
    // the display.
    stars->UpdateState(IntPair{0, 1}, 0.25f, false);
    const std::string before = Shown();
    stars->UpdateState(IntPair{2, 3}, 0.9f, false);  // the last sprite index
    EXPECT_EQ(Shown(), before);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    EXPECT_EQ(Fill().sprite(), "fill");
}

}  // namespace
