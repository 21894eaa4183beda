#pragma once
// The task manager's small view: the level-progress bar at the top of the screen and the link to
// the moving-out window. The widgets are interfaces the interface layer fills in with the
// scene: the slider, its fill image and the window.
//   { "type": "TaskManagerUIProvider", "fields": { "_progressBar": {"ref": 7, "component": "Slider"},
//     "_progressBarImage": {"ref": 8, "component": "Image"}, "_movingOutWindow": {"ref": 9},
//     "_progressBarSprites": ["UI/progress_fill", "UI/progress_fill_max"] } }
#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class IMovingOutWindow;
class IProgressSlider;
class ISpriteImage;

class TaskManagerUIProvider : public engine::Component {
public:
    // Index of the normal fill, and of the fill shown once every line is at its maximum level.
    static constexpr std::size_t _normalFillSprite = 0;
    static constexpr std::size_t _maxLevelFillSprite = 1;

    // Tells the window about this restaurant, the next one and the lines' maximum level, and
    // shows the normal fill.
    void InitializeMovingOutWindow(const std::string& currentBranchName, const std::string& newBranchName,
                                   int maxLevel);
    // Enables the window's expansion button and shows the maximum-level fill.
    void EnableExpansionButton();
    void UpdateProgress(float progress);

    static void Fields(engine::FieldVisitor& v, TaskManagerUIProvider& self);

private:
    void ShowFillSprite(std::size_t index);

    IMovingOutWindow* _movingOutWindow = nullptr;
    IProgressSlider* _progressBar = nullptr;
    ISpriteImage* _progressBarImage = nullptr;
    std::vector<std::string> _progressBarSprites;
};

}  // namespace game
