/*
 * A routine begun in Start runs as long as the component does, turning the latest frame's duration
 * into a rate, the rate into a level for QualitySettings, and then refreshing the label.
 */
#include "game/app/QualityCheck.h"

#include <string>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/app/QualitySettings.h"

namespace game {

REGISTER_COMPONENT(QualityCheck, engine::Component);

void QualityCheck::Fields(engine::FieldVisitor& v, QualityCheck& self) {
    v("_qualityText", self._qualityText);
    v("_checkDelay", self._checkDelay);
    v("_fps", self._fps);
}

int QualityCheck::QualityLevelFor(float fps) {
    if (fps >= 50.0f) return 2;
    if (fps > 15.0f) return 1;
    return 0;
}

void QualityCheck::Start() { StartRoutine(CheckQuality()); }

engine::Routine QualityCheck::CheckQuality() {
    for (;;) {
        // A zero-length frame (none measured yet) counts as fast rather than dividing by 0.
        const float frame = engine().time().frameDeltaTime();
        _fps = frame > 0.0f ? 1.0f / frame : 1000.0f;
        QualitySettings::SetQualityLevel(QualityLevelFor(_fps));
        ShowLevel();
        // This wait is the loop's only suspension point; without it the routine would never hand
        // control back. Each pass judges a single frame, not an average, so one 0.1 s frame reads
        // as 10 and gives level 0 until the next pass.
        co_await engine::WaitSeconds{_checkDelay};
    }
}

void QualityCheck::ShowLevel() {
    if (!_qualityText) return;
    if (developmentBuild) {
        std::string text = kQualityTextFormat;
        // The format must contain "{0}": otherwise find returns npos and replace throws.
        text.replace(text.find("{0}"), 3, std::to_string(QualitySettings::qualityLevel()));
        _qualityText->SetText(text);
        return;
    }
    if (auto* label = dynamic_cast<engine::Component*>(_qualityText)) {
        engine::GameObject* root = &label->gameObject();
        while (root->parent()) root = root->parent();
        root->SetActive(false);
    }
}

}  // namespace game
