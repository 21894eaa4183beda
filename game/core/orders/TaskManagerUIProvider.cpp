/*
 * Passes level progress and moving-out data on to the scene's widgets and swaps the bar's picture
 * between the normal fill and the maximum-level fill. A widget reference may be unset: its part is
 * then skipped and the rest of the call still runs. Both calls that change the fill go through one
 * bounds-checked helper, so a sprite list that is too short leads to a log entry instead of a read
 * past its end.
 */
#include "game/core/orders/TaskManagerUIProvider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/common/IMovingOutWindow.h"
#include "game/core/orders/IProgressSlider.h"
#include "game/core/orders/ISpriteImage.h"

namespace game {

REGISTER_COMPONENT(TaskManagerUIProvider, engine::Component);

void TaskManagerUIProvider::Fields(engine::FieldVisitor& v, TaskManagerUIProvider& self) {
    v("_movingOutWindow", self._movingOutWindow);
    v("_progressBar", self._progressBar);
    v("_progressBarImage", self._progressBarImage);
    v("_progressBarSprites", self._progressBarSprites);
}

void TaskManagerUIProvider::InitializeMovingOutWindow(const std::string& currentBranchName,
                                                      const std::string& newBranchName, int maxLevel) {
    if (_movingOutWindow) _movingOutWindow->Initialize(currentBranchName, newBranchName, maxLevel);
    ShowFillSprite(_normalFillSprite);
}

void TaskManagerUIProvider::EnableExpansionButton() {
    if (_movingOutWindow) _movingOutWindow->EnableExpansionButton();
    ShowFillSprite(_maxLevelFillSprite);
}

void TaskManagerUIProvider::UpdateProgress(float progress) {
    if (_progressBar) _progressBar->SetValue(progress);
}

// The image is tested before the index, so a scene without the image logs nothing. With one sprite
// in the list, index 1 is logged as an error and the bar keeps the picture it has.
void TaskManagerUIProvider::ShowFillSprite(std::size_t index) {
    if (!_progressBarImage) return;
    if (index >= _progressBarSprites.size()) {
        engine::Log::Error("TaskManagerUIProvider on '" + gameObject().name() +
                           "': _progressBarSprites has no sprite " + std::to_string(index) +
                           " (it needs the normal fill and the maximum-level fill)");
        return;
    }
    _progressBarImage->SetSprite(_progressBarSprites[index]);
}

}  // namespace game
