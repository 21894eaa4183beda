// Every label of the shipped scenes fits its box in both languages: the localised texts as the
// scenes show them, and the labels the game fills with numbers at their widest realistic values.
// A label may shrink to its minimum size and wrap (see engine::Text); below that it overflows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/graphics/Graphics.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/Loading.h"
#include "game/ui/ELocalization.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/SimpleLocalizable.h"

namespace {

using game::ELocalization;
using game::LocalizationManager;

// Builds the path from the object up to its root by putting each parent's name in front, so a
// label "Price" under "Open Button" ends in "Open Button/Price". WidestValues matches on that
// ending.
std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The length test has to come first: sizes are unsigned, so a tail longer than the text would make
// the subtraction wrap round.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The widest texts the game writes into number labels, by the end of the label's path.
std::vector<std::string> WidestValues(const std::string& path, ELocalization language) {
    const std::string price = "999.99aa";
    // The word is looked up in the language set at the moment of the call, so the caller must
    // switch the language before asking for the widest values.
    if (EndsWith(path, "Info Bubble/Level")) return {LocalizationManager::GetLocalized("level") + " 25"};
    if (EndsWith(path, "Info Bubble/Income") || EndsWith(path, "Open Button/Price")) return {price};
    if (EndsWith(path, "Info Bubble/Production Time"))
        return {"99.99 " + LocalizationManager::GetLocalized("seconds_shortened")};
    // This label has two candidates, a price or the word for the top level, and either may be the
    // wider one.
    if (EndsWith(path, "Upgrade Button/Price")) return {price, language == ELocalization::ru ? "МАКС" : "MAX"};
    return {};
}

class LabelsFitTest : public ::testing::TestWithParam<const char*> {
protected:
    // The loading state, the language with its table and the event's subscribers are static and
    // outlive the engine, which is local to the test body and already destroyed here. Without the
    // reset one scene's state would reach the next test.
    void TearDown() override {
        game::Loading::ResetProcessState();
        LocalizationManager::Reset();
        LocalizationManager::OnLocalizationChanged.Clear();
    }
};

// Loads the scene once, then for each language relabels everything and measures each label with
// its own text and with the widest values known for it. A misfit is recorded with EXPECT, so one
// run lists every label that overflows.
TEST_P(LabelsFitTest, EveryLabelFitsItsBoxInBothLanguages) {
    const std::string scene = GetParam();
    engine::Graphics graphics(engine::testing::HeadlessSoftware());
    engine::Engine eng;
    eng.UseVirtualClock();
    eng.LoadScene(scene);
    eng.Tick(0.02f);

    // Collected once, with labels of inactive objects included, and used for both languages;
    // nothing in the loop may destroy a label.
    const std::vector<engine::Text*> labels = eng.FindObjectsOfType<engine::Text>(true);
    ASSERT_FALSE(labels.empty());
    int checked = 0;
    for (const ELocalization language : {ELocalization::en, ELocalization::ru}) {
        LocalizationManager::SetLocalization(language, eng.store());
        eng.Tick(0.02f);
        // Labels in closed windows and bubbles take their texts when shown; here, all at once.
        for (game::SimpleLocalizable* localizable : eng.FindObjectsOfType<game::SimpleLocalizable>(true))
            localizable->Localize();
        const std::string languageName(game::ToString(language));
        for (engine::Text* label : labels) {
            const engine::RectTransform* rect = label->rectTransform();
            if (!rect) continue;
            const std::string path = PathOf(label->gameObject());
            std::vector<std::string> texts = {label->text()};
            for (std::string& wide : WidestValues(path, language)) texts.push_back(std::move(wide));
            const std::string shown = label->text();
            for (const std::string& text : texts) {
                if (text.empty()) continue;
                label->setText(text);
                const engine::UiRect box = rect->rect();
                const engine::TextFit fit = label->Fit(graphics.text(), {box.width, box.height}, 1.0f);
                ++checked;
                EXPECT_TRUE(fit.fits) << scene << ": " << path << " [" << languageName << "] \"" << text << "\" needs "
                                      << fit.width << "x" << fit.height << " at size " << fit.size << " in a box of "
                                      << box.width << "x" << box.height << " (font " << label->fontSize() << ")";
            }
            // Puts the label's own text back. A label that no localisable rewrites would otherwise
            // carry the last trial value into the second language and be measured with it as its
            // own text.
            label->setText(shown);
        }
    }
    // Labels without a rect and empty texts are skipped, so this catches a run in which nothing
    // was measured at all.
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, LabelsFitTest, ::testing::Values("Loading", "Level 0", "Level 1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so "Level
                             // 0" becomes "Level_0".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
