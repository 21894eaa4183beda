#pragma once
// The round progress bar drawn in the world above a worker: a ring track and a clockwise fill.
#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/IRoundBar.h"

namespace game {

class WorldRoundBar : public engine::Component, public IRoundBar, public engine::IRenderable {
public:
    static void Fields(engine::FieldVisitor& v, WorldRoundBar& self);
    void SetFillAmount(float fill) override;
    void SetShown(bool shown) override;
    float fillAmount() const { return _fill; }
    bool shown() const { return _shown; }
    void Render(engine::Graphics& graphics) override;

private:
    float _fill = 0.0f;
    bool _shown = false;
    float _diameter = 0.5f;  // world units
};

}  // namespace game
