/*
 * Turns an image element into draw list commands. Draw() picks the sprite name, finds the sprite,
 * fits the rectangle to its proportions if asked, and then branches on the image type. Sliced and
 * filled images are drawn over the frame's bounds; a simple one takes a separate path when its
 * frame is turned or mirrored. The tint comes from the frame, so state colours need no handling
 * here.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DefaultUiSprites.h"

namespace engine {

namespace {

SDL_FRect ToSdl(const UiRect& r) { return SDL_FRect{r.x, r.y, r.width, r.height}; }

// Scene files name the widget "Image"; the class is UiImage only because the engine's pixel
// buffer already holds that name.
[[maybe_unused]] const bool kRegistered = ComponentRegistry::Instance().Register<UiImage, Graphic>("Image");
}  // namespace

void UiImage::Fields(FieldVisitor& v, UiImage& self) {
    v("_sprite", self._sprite);
    v("_type", self._type);
    v("_preserveAspect", self._preserveAspect);
    v("_fillMethod", self._fillMethod);
    v("_fillAmount", self._fillAmount);
    // Loading writes the field directly, past the clamp in setFillAmount().
    if (v.reading()) self._fillAmount = std::clamp(self._fillAmount, 0.0f, 1.0f);
    v.method("SetSprite", &UiImage::setSprite);
    v.method("SetFillAmount", &UiImage::setFillAmount);
}

std::string_view UiImage::displayedSprite() const {
    const std::string_view state = stateLook().sprite;
    // The view borrows its characters, so use it before either name is set again.
    return state.empty() ? std::string_view(_sprite) : state;
}

void UiImage::setFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

UiRect UiImage::AspectFitted(const UiRect& rect, const Sprite& sprite) const {
    // A nine-slice is meant to stretch, so it keeps the full rectangle. The height checks guard
    // the divisions below.
    if (!_preserveAspect || _type == ImageType::sliced || sprite.Height() <= 0 || rect.height <= 0.0f) return rect;
    const float aspect = static_cast<float>(sprite.Width()) / static_cast<float>(sprite.Height());
    UiRect fitted = rect;
    // A square sprite in a 200 by 100 rectangle: 2 > 1, so the width becomes 100 and x moves in by
    // 50. In 100 by 200 the height shrinks instead.
    if (rect.width / rect.height > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
    }
    return fitted;
}

void UiImage::Draw(Graphics& graphics, const DrawFrame& frame) {
    DrawList& list = graphics.drawList();
    const SDL_Color tint = frame.color.ToSdl();
    const std::string_view name = displayedSprite();
    if (name.empty()) {
        list.AddRect(ToSdl(frame.Bounds(frame.rect)), tint, frame.z, frame.space);
        return;
    }
    const Sprite* sprite = graphics.textures().FindSprite(name);
    // Default sprites are registered on first need. This comes before the reporting lookup below,
    // which would otherwise report them as missing.
    if (!sprite && DefaultUiSprites::IsDefault(name)) {
        DefaultUiSprites::Register(graphics.textures());
        sprite = graphics.textures().FindSprite(name);
    }
    if (!sprite) sprite = graphics.FindSprite(name);  // reports a missing sprite once
    if (!sprite) return;
    const UiRect rect = AspectFitted(frame.rect, *sprite);
    const SDL_FRect bounds = ToSdl(frame.Bounds(rect));
    switch (_type) {
        case ImageType::sliced: list.AddNineSlice(*sprite, bounds, tint, frame.z, frame.space); return;
        case ImageType::filled:
            if (_fillMethod == FillMethod::radial360)
                list.AddRadialFill(*sprite, bounds, _fillAmount, tint, frame.z, frame.space);
            else list.AddLinearFill(*sprite, bounds, _fillAmount, tint, frame.z, frame.space);
            return;
        case ImageType::simple: break;
    }
    if (!frame.turned() && !frame.mirrored()) {
        list.AddImage(*sprite, bounds, tint, frame.z, frame.space);
        return;
    }
    // Turned or mirrored (an arrow pointing somewhere, a flipped bubble): the sprite about the
    // rectangle's centre.
    Sprite centred = *sprite;
    // Changed on a copy, as the found sprite belongs to the texture store. With the pivot in the
    // middle, the position below is the rectangle's centre and the rotation turns about it.
    centred.pivot = {0.5f, 0.5f};
    SpriteDraw draw;
    const Vec2 centre = frame.DrawPoint(rect.center());
    draw.position = {centre.x, centre.y};
    // The vertical scale loses its sign because mirroring is passed on separately through flipY.
    draw.size = {rect.width * frame.visual.ScaleX(), rect.height * std::abs(frame.visual.ScaleY())};
    draw.rotation = frame.visual.RotationDegrees();
    draw.flipY = frame.mirrored();
    draw.tint = tint;
    draw.z = frame.z;
    draw.space = frame.space;
    list.AddSprite(centred, draw);
}

}  // namespace engine
