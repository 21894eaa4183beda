/*
 * Draws a ring track and a radial fill over it, both in world space around the object's position.
 * The setters only store the fraction and the visibility, and Render reads them at the next draw.
 */
#include "game/ui/WorldRoundBar.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

REGISTER_COMPONENT(WorldRoundBar, engine::Component);

void WorldRoundBar::Fields(engine::FieldVisitor& v, WorldRoundBar& self) { v("_diameter", self._diameter); }

// Values out of range are cut: 1.3 is stored as 1 and -0.2 as 0.
void WorldRoundBar::SetFillAmount(float fill) { _fill = std::clamp(fill, 0.0f, 1.0f); }

void WorldRoundBar::SetShown(bool shown) { _shown = shown; }

void WorldRoundBar::Render(engine::Graphics& graphics) {
    if (!_shown) return;
    const engine::Vec3 p = gameObject().position();
    // The rectangle starts at a corner, so at (3, 2) a diameter of 0.5 starts it at (2.75, 1.75).
    const SDL_FRect rect{p.x - _diameter / 2, p.y - _diameter / 2, _diameter, _diameter};
    // A little nearer than its object, so the bar sits over the character.
    const float z = p.z - 0.01f;
    if (const engine::Sprite* back = graphics.FindSprite("Sprites/UI/ring_back"))
        graphics.drawList().AddImage(*back, rect, {255, 255, 255, 255}, z, engine::DrawSpace::World);
    if (const engine::Sprite* fill = graphics.FindSprite("Sprites/UI/ring_fill"))
        graphics.drawList().AddRadialFill(*fill, rect, _fill, {255, 255, 255, 255}, z - 0.001f,
                                          engine::DrawSpace::World);
}

}  // namespace game
