#pragma once
// The stars of a station line's information bubble and its bar towards the next star. Each
// star image sits in its own slot; a line with more stars per stage than are authored gets
// copies of the first slot. The sprites of the stars and of the bar's fill change with the
// star stage (index = stage).
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/stations/IntPair.h"

namespace engine {
class Slider;
class UiImage;
}  // namespace engine

namespace game {

class StarsAndProgressBarUIProvider : public engine::Component {
public:
    void Initialize(int maxStarCount);
    // stageAndCount: the star stage and the stars earned in it.
    void UpdateState(IntPair stageAndCount, float progressBarValue, bool isMax);

    const std::vector<engine::UiImage*>& stars() const { return _stars; }
    int maxStarCount() const { return _maxStarCount; }

    static void Fields(engine::FieldVisitor& v, StarsAndProgressBarUIProvider& self);

private:
    std::vector<engine::UiImage*> _stars;
    std::vector<std::string> _starSprites;
    engine::Slider* _progressBar = nullptr;
    engine::UiImage* _progressBarFill = nullptr;
    std::vector<std::string> _progressBarSprites;
    int _maxStarCount = 5;
};

}  // namespace game
