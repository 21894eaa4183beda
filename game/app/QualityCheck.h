#pragma once
// Chooses the graphics quality from the measured frame rate, again and again while it
// lives: 2 at 50 frames per second or more, 1 above 15, 0 at 15 or less.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/app/ITextLabel.h"

namespace game {

class QualityCheck : public engine::Component {
public:
    static constexpr const char* kQualityTextFormat = "Quality Level: {0}";

    // The level for a measured rate.
    static int QualityLevelFor(float fps);

    float fps() const { return _fps; }
    // Development builds show the level on the label; release builds hide the label's whole
    // hierarchy. Follows the build type; tests switch it.
    bool developmentBuild = kDevelopmentBuild;

    static void Fields(engine::FieldVisitor& v, QualityCheck& self);

protected:
    void Start() override;

private:
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif
    engine::Routine CheckQuality();
    void ShowLevel();

    ITextLabel* _qualityText = nullptr;  // optional
    float _checkDelay = 1.0f;            // seconds of game time between measurements
    float _fps = 0.0f;                   // the last measured rate
};

}  // namespace game
