#pragma once
// An image of the interface, registered as "Image": a named sprite stretched over the
// element's rectangle (simple), drawn as a nine-slice panel (sliced), or partly drawn for
// progress bars (filled: from the left, or clockwise from the top for round bars). Without a
// sprite the rectangle is filled with the colour (backdrops, dimming). With preserveAspect a
// simple or filled image keeps its sprite's proportions, centred in the rectangle.
#include <array>
#include <string>
#include <string_view>

#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 3> kNames{"simple", "sliced", "filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 2> kNames{"horizontal", "radial360"};
};

class UiImage : public Graphic {
public:
    static void Fields(FieldVisitor& v, UiImage& self);

    const std::string& sprite() const { return _sprite; }
    void setSprite(std::string name) { _sprite = std::move(name); }
    // The sprite drawn now: a button's pressed or disabled sprite while it shows one, else
    // the image's own.
    std::string_view displayedSprite() const;

    ImageType type() const { return _type; }
    void setType(ImageType type) { _type = type; }
    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool on) { _preserveAspect = on; }
    FillMethod fillMethod() const { return _fillMethod; }
    void setFillMethod(FillMethod method) { _fillMethod = method; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

protected:
    void Draw(Graphics& graphics, const DrawFrame& frame) override;

private:
    UiRect AspectFitted(const UiRect& rect, const Sprite& sprite) const;

    std::string _sprite;
    ImageType _type = ImageType::simple;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::horizontal;
    float _fillAmount = 1.0f;
};

}  // namespace engine
