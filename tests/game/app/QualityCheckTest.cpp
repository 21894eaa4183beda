/*
 * Checks how a measured frame rate becomes a quality level from 0 to 2, how that level is clamped
 * and announced, and how the checker measures and shows it in a running scene. The level is static
 * state in QualitySettings, shared by the tests, so the scene fixture puts it back to 2 before and
 * after its tests. A scene test calls Load first, then ticks; the frame length given to the engine
 * decides the measured rate.
 */
#include "game/app/QualityCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/QualitySettings.h"

namespace {

using game::QualityCheck;
using game::QualitySettings;

class QualityTestLabel : public engine::Component, public game::ITextLabel {
public:
    std::string text;
    void SetText(const std::string& t) override { text = t; }
};
// Load names the component by its type in JSON, which works because the type is registered here.
REGISTER_COMPONENT(QualityTestLabel, engine::Component);

TEST(QualityCheckTest, LevelFollowsTheMeasuredRate) {
    struct Case {
        float fps;
        int level;
    };
    // The two borders differ: 50 itself is already level 2, while 15 itself is still level 0 and
    // 15.01 is level 1.
    for (const Case c : {Case{1000.0f, 2}, Case{50.0f, 2}, Case{49.99f, 1}, Case{30.0f, 1}, Case{15.01f, 1},
                         Case{15.0f, 0}, Case{3.0f, 0}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(QualityCheck::QualityLevelFor(c.fps), c.level);
    }
}

TEST(QualitySettingsTest, ClampsAndReportsChanges) {
    QualitySettings::SetQualityLevel(2);
    std::vector<int> seen;
    // Kept in a variable because the same delegate is removed below; it refers to the local vector
    // and must not stay subscribed after this test.
    auto note = engine::Delegate<int>::FromCallable([&](int level) { seen.push_back(level); });
    QualitySettings::OnQualityLevelChanged += note;
    QualitySettings::SetQualityLevel(1);
    QualitySettings::SetQualityLevel(1);
    QualitySettings::SetQualityLevel(-4);
    QualitySettings::SetQualityLevel(9);
    QualitySettings::OnQualityLevelChanged -= note;
    // Starting from 2, the repeated 1 is not announced, -4 is clamped to 0 and 9 to 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(QualitySettings::qualityLevel(), 2);
}

class QualityCheckSceneTest : public ::testing::Test {
protected:
    engine::Engine eng;
    QualityCheck* check = nullptr;
    QualityTestLabel* label = nullptr;

    void SetUp() override { QualitySettings::SetQualityLevel(2); }
    void TearDown() override { QualitySettings::SetQualityLevel(2); }

    void Load(bool withLabel) {
        // The label object is in the scene either way; null just leaves the checker without a
        // reference to it.
        const std::string labelRef = withLabel ? R"({ "ref": 2, "component": "QualityTestLabel" })" : "null";
        eng.LoadSceneFromJson("Q",
                              R"({ "objects": [
            { "id": 1, "name": "Canvas", "children": [2] },
            { "id": 2, "name": "Label", "components": [ { "type": "QualityTestLabel" } ] },
            { "id": 3, "name": "Checker", "components": [ { "type": "QualityCheck",
                "fields": { "_checkDelay": 0.5, "_qualityText": )" +
                                  labelRef + R"( } } ] } ] })",
                              "q.json");
        check = eng.activeScene().Find("Checker")->GetComponent<QualityCheck>();
        label = eng.activeScene().Find("Canvas/Label")->GetComponent<QualityTestLabel>();
    }
};

TEST_F(QualityCheckSceneTest, MeasuresAgainEveryDelayAndShowsTheLevel) {
    Load(true);
    check->developmentBuild = true;  // the label shows in development builds only; a release test run must agree
    eng.Tick(1.0f / 60.0f);
    EXPECT_NEAR(check->fps(), 60.0f, 0.01f);
    EXPECT_EQ(QualitySettings::qualityLevel(), 2);
    EXPECT_EQ(label->text, "Quality Level: 2");

    // Slower frames are noticed at the next measurement, half a second later.
    eng.Tick(0.05f);
    // A 0.05 s frame is 20 fps, which would be level 1, but too little of the 0.5 s delay has
    // passed.
    EXPECT_EQ(QualitySettings::qualityLevel(), 2);
    eng.RunFor(0.5, 0.05f);
    EXPECT_NEAR(check->fps(), 20.0f, 0.01f);
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    EXPECT_EQ(label->text, "Quality Level: 1");

    eng.RunFor(0.6, 0.1f);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_EQ(label->text, "Quality Level: 0");
    EXPECT_TRUE(eng.activeScene().Find("Canvas")->activeSelf());
}

TEST_F(QualityCheckSceneTest, ReleaseBuildHidesTheLabelsWholeHierarchy) {
    Load(true);
    check->developmentBuild = false;
    // One 0.1 s frame is 10 fps, so the level still drops to 0 although nothing is shown.
    eng.Tick(0.1f);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_FALSE(eng.activeScene().Find("Canvas")->activeSelf());
    EXPECT_TRUE(label->text.empty());
}

TEST_F(QualityCheckSceneTest, WorksWithoutALabel) {
    Load(false);
    eng.Tick(0.04f);
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    EXPECT_TRUE(label->text.empty());
}

}  // namespace
