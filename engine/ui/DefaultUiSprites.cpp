/*
 * Generates the built-in interface sprites and puts them into a texture cache under their fixed
 * names. The panel styles are derived by copying an earlier one and changing some values, so an
 * edit to one style carries into those copied from it.
 */
#include "engine/ui/DefaultUiSprites.h"

#include "engine/render/ShapeTextures.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Tests the prefix alone, so a name under it that Register does not create also counts as default.
bool DefaultUiSprites::IsDefault(std::string_view spriteName) { return spriteName.starts_with("UI/Default/"); }

void DefaultUiSprites::Register(TextureCache& cache) {
    PanelStyle panel;
    panel.width = 72;
    panel.height = 72;
    panel.radius = 22.0f;
    panel.fill = {255, 249, 238, 255};
    panel.fillBottom = SDL_Color{250, 236, 212, 255};
    panel.border = {222, 160, 100, 255};
    panel.borderWidth = 3.0f;
    panel.shadowColor = {110, 60, 20, 90};
    panel.shadowBlur = 8.0f;
    panel.shadowOffset = {0.0f, 4.0f};
    ShapeTextures::AddPanel(cache, kPanel, panel);

    // Keeps the panel's border width and shadow colour; the disabled button below in turn keeps
    // this size, radius and shadow.
    PanelStyle button = panel;
    button.width = 64;
    button.height = 56;
    button.radius = 18.0f;
    button.fill = {122, 210, 96, 255};
    button.fillBottom = SDL_Color{70, 168, 60, 255};
    button.border = {52, 130, 44, 255};
    button.shadowBlur = 5.0f;
    button.shadowOffset = {0.0f, 3.0f};
    ShapeTextures::AddPanel(cache, kButton, button);

    PanelStyle disabled = button;
    disabled.fill = {226, 216, 202, 255};
    disabled.fillBottom = SDL_Color{204, 192, 176, 255};
    disabled.border = {170, 156, 138, 255};
    ShapeTextures::AddPanel(cache, kButtonDisabled, disabled);

    PanelStyle field = panel;
    field.width = 64;
    field.height = 48;
    field.radius = 14.0f;
    field.fill = {255, 255, 255, 255};
    // The copied panel style carries a second fill colour, which has to be removed for a field of
    // one colour.
    field.fillBottom.reset();
    field.border = {222, 160, 100, 255};
    field.borderWidth = 2.5f;
    field.shadowBlur = 0.0f;
    field.shadowColor = {0, 0, 0, 0};
    field.shadowOffset = {0.0f, 0.0f};
    ShapeTextures::AddPanel(cache, kField, field);

    // Starts from the field, so it is already white and without a shadow; just the corners and the
    // border change.
    PanelStyle item = field;
    item.radius = 12.0f;
    item.border = {0, 0, 0, 0};
    item.borderWidth = 0.0f;
    ShapeTextures::AddPanel(cache, kItem, item);

    // The bar and the ring are pure white because a tint multiplies the colour.
    ShapeTextures::AddBar(cache, kBar, 40, 18, {255, 255, 255, 255});
    ShapeTextures::AddCircle(cache, kKnob, 40, {255, 249, 238, 255}, {222, 160, 100, 255}, 3.0f);
    ShapeTextures::AddRing(cache, kRing, 48, 8.0f, {255, 255, 255, 255});
}

}  // namespace engine
