/*
 * Paints shapes pixel by pixel in float colours with straight alpha. Panels, circles and rings
 * turn a signed distance in pixels into coverage, scale the alpha by it and layer colours with
 * Over; the checker averages nine samples a pixel instead, and gradients interpolate between two
 * colours. A pixel is converted to bytes once, at the end, so rounding does not build up between
 * layers. The Add functions paint an Image and pass it to Register, which stores the texture and
 * the named sprite in the cache.
 */
#include "engine/render/ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba ToRgba(SDL_Color c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Clamps before scaling, because a channel slightly outside 0..1 would wrap around in the Uint8.
// Rounds to nearest, so ToRgba followed by ToColor gives the same bytes back.
SDL_Color ToColor(Rgba c) {
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Scales the alpha alone; with straight alpha the colour channels stay as they are when a shape
// covers part of a pixel.
Rgba WithAlpha(Rgba c, float coverage) {
    c.a *= std::clamp(coverage, 0.0f, 1.0f);
    return c;
}

Rgba Lerp(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Porter-Duff "over" with straight alpha.
Rgba Over(Rgba src, Rgba dst) {
    const float a = src.a + dst.a * (1.0f - src.a);
    // Two fully transparent inputs have no colour to recover, and the division below would be by
    // zero.
    if (a <= 0.0f) return {};
    // Weights each colour by the alpha it contributes, then divides by the total to return to
    // straight alpha. White at alpha 0.5 over opaque black gives alpha 1 and channels of 0.5.
    auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends, so a fade shows no visible start
// or stop. e0 and e1 must differ.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance from a rounded box centred at the origin: negative inside.
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float radius) {
    // A radius larger than half a side would turn the inner box inside out, so it is capped at the
    // shorter half side.
    radius = std::min({radius, halfW, halfH});
    // Measures from an inner box shrunk by the radius, then takes the radius off. With half sides
    // of 48 and radius 20, the point (48, 0) gives qx 20 and qy -28, so the distance is 20 - 20 =
    // 0, right on the edge; the centre gives -28 - 20 = -48.
    const float qx = std::abs(px) - (halfW - radius), qy = std::abs(py) - (halfH - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Coverage of a pixel by a shape at signed distance d from the pixel centre.
float EdgeCoverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Guards the Image allocation against zero, negative and huge sizes; `what` names the offending
// dimension in the error.
int CheckedSize(int v, const char* what) {
    if (v <= 0 || v > 8192) throw RenderError(std::string(what) + " must be 1..8192 pixels, got " + std::to_string(v));
    return v;
}

// The sprite refers to the texture held by the cache, not to a local one, so the texture has to be
// added first. Both go in under the same name.
const Sprite& Register(TextureCache& cache, const std::string& name, const Image& image, Insets border = {},
                       Insets outset = {}) {
    Texture& texture = cache.AddTexture(name, Texture::FromImage(cache.Device(), image));
    Sprite sprite = Sprite::Whole(name, texture);
    sprite.border = border;
    sprite.outset = outset;
    return cache.AddSprite(name, std::move(sprite));
}

}  // namespace

Insets ShapeTextures::PanelOutset(const PanelStyle& style) {
    // One pixel for the smoothed edge; the shadow reaches blur beyond its shifted box.
    const float blur = std::max(style.shadowBlur, 0.0f);
    // A fully transparent shadow adds no margin, whatever its blur and offset.
    const bool shadow = style.shadowColor.a > 0;
    auto side = [&](float shift) { return 1 + (shadow ? int(std::ceil(std::max(0.0f, blur + shift))) : 0); };
    // Each side grows by the shift towards it and shrinks by the shift away from it. Blur 10 with
    // an offset of 4 downwards gives 1 + 6 = 7 at the top, 1 + 14 = 15 at the bottom and 11 at the
    // left and right.
    return {side(-style.shadowOffset.x), side(-style.shadowOffset.y), side(style.shadowOffset.x),
            side(style.shadowOffset.y)};
}

Image ShapeTextures::Panel(const PanelStyle& style) {
    const int bodyW = CheckedSize(style.width, "panel width"), bodyH = CheckedSize(style.height, "panel height");
    const Insets out = PanelOutset(style);
    Image image(bodyW + out.left + out.right, bodyH + out.top + out.bottom);
    const float halfW = 0.5f * float(bodyW), halfH = 0.5f * float(bodyH);
    // The centre of the body, not of the image: the two differ when the shadow is shifted.
    const float cx = float(out.left) + halfW, cy = float(out.top) + halfH;
    const float radius = std::max(style.radius, 0.0f);
    const float borderWidth = std::max(style.borderWidth, 0.0f);
    const float blur = std::max(style.shadowBlur, 0.0f);
    const Rgba top = ToRgba(style.fill), bottom = ToRgba(style.fillBottom.value_or(style.fill));
    const Rgba border = ToRgba(style.border), shadow = ToRgba(style.shadowColor);

    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Distances are taken from the pixel's centre, hence the half.
            const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
            const float d = RoundedBoxDistance(px, py, halfW, halfH, radius);
            Rgba pixel{};
            if (shadow.a > 0.0f) {
                // The shadow is the body's own outline moved by the offset, so the same distance
                // function serves both.
                const float ds =
                    RoundedBoxDistance(px - style.shadowOffset.x, py - style.shadowOffset.y, halfW, halfH, radius);
                // The fade runs from half a blur inside the outline to a full blur outside it,
                // which is the reach PanelOutset reserves. With blur 8 the shadow is full at -4,
                // about 0.74 on the outline and gone at 8.
                const float cover = blur > 0.0f ? 1.0f - Smoothstep(-blur * 0.5f, blur, ds) : EdgeCoverage(ds);
                pixel = WithAlpha(shadow, cover);
            }
            const float bodyCover = EdgeCoverage(d);
            if (bodyCover > 0.0f) {
                // py + halfH is the depth below the body's top edge, so the fade spans the body
                // alone and ignores the shadow margin.
                Rgba body = Lerp(top, bottom, (py + halfH) / float(bodyH));
                if (borderWidth > 0.0f && border.a > 0.0f) {
                    // The border is the outer band of the body, smoothed on its inner edge.
                    const float inBorder = std::clamp(d + borderWidth + 0.5f, 0.0f, 1.0f);
                    // With a width of 3, the border covers fully from d = -2.5 outwards, half at
                    // -3 and not at all from -3.5 inwards. It is laid over the fill, so a
                    // translucent border lets the fill show through.
                    body = Over(WithAlpha(border, inBorder), body);
                }
                // Edge coverage is applied to fill and border together after they are merged, so
                // no fill colour leaks out around the border.
                pixel = Over(WithAlpha(body, bodyCover), pixel);
            }
            image.Row(y)[x] = Image::Pack(ToColor(pixel));
        }
    }
    return image;
}

const Sprite& ShapeTextures::AddPanel(TextureCache& cache, const std::string& name, const PanelStyle& style) {
    const Insets out = PanelOutset(style);
    // The corner has to contain the whole curve and the border band; the extra pixel takes in the
    // smoothed edge, so none of it is stretched.
    const int corner = int(std::ceil(std::max({style.radius, style.borderWidth, 0.0f}))) + 1;
    // Keep two source pixels between the corners to stretch; a pill whose radius is half its
    // height would otherwise have no middle at all.
    const int cornerX = std::max(0, std::min(corner, (style.width - 2) / 2));
    // A bar 20 high with radius 10 asks for corners of 11; the cap makes them 9 and leaves 20 - 18
    // = 2 rows to stretch. Sizes below 2 give 0 instead of a negative corner.
    const int cornerY = std::max(0, std::min(corner, (style.height - 2) / 2));
    // The slices are counted from the image's edge, so the shadow margin is part of the corners.
    const Insets border{out.left + cornerX, out.top + cornerY, out.right + cornerX, out.bottom + cornerY};
    return Register(cache, name, Panel(style), border, out);
}

const Sprite& ShapeTextures::AddBar(TextureCache& cache, const std::string& name, int width, int height, SDL_Color fill,
                                    SDL_Color border, float borderWidth) {
    PanelStyle style;
    style.width = width;
    style.height = height;
    // Half the height makes round ends; for a bar narrower than it is high, RoundedBoxDistance
    // caps the radius at half the width.
    style.radius = 0.5f * float(height);
    style.fill = fill;
    style.border = border;
    style.borderWidth = borderWidth;
    return AddPanel(cache, name, style);
}

Image ShapeTextures::Circle(int diameter, SDL_Color fill, SDL_Color border, float borderWidth) {
    CheckedSize(diameter, "circle diameter");
    Image image(diameter, diameter);
    const float r = 0.5f * float(diameter);
    const Rgba f = ToRgba(fill), b = ToRgba(border);
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            // The outline lies half a pixel inside the image, which leaves room for the smoothed
            // edge. A diameter of 40 puts it at 19.5, so the outermost pixels on the axes are
            // about half covered.
            const float d = std::sqrt(dx * dx + dy * dy) - (r - 0.5f);
            Rgba body = f;
            if (borderWidth > 0.0f && b.a > 0.0f)
                body = Over(WithAlpha(b, std::clamp(d + borderWidth + 0.5f, 0.0f, 1.0f)), body);
            image.Row(y)[x] = Image::Pack(ToColor(WithAlpha(body, EdgeCoverage(d))));
        }
    }
    return image;
}

const Sprite& ShapeTextures::AddCircle(TextureCache& cache, const std::string& name, int diameter, SDL_Color fill,
                                       SDL_Color border, float borderWidth) {
    return Register(cache, name, Circle(diameter, fill, border, borderWidth));
}

Image ShapeTextures::Ring(int diameter, float thickness, SDL_Color color) {
    return ProgressRing(diameter, thickness, 1.0f, color, color);
}

const Sprite& ShapeTextures::AddRing(TextureCache& cache, const std::string& name, int diameter, float thickness,
                                     SDL_Color color) {
    return Register(cache, name, Ring(diameter, thickness, color));
}

Image ShapeTextures::ProgressRing(int diameter, float thickness, float fill, SDL_Color fillColor,
                                  SDL_Color trackColor) {
    CheckedSize(diameter, "ring diameter");
    // std::clamp would let a NaN through, so it is turned into an empty ring first.
    fill = std::clamp(std::isnan(fill) ? 0.0f : fill, 0.0f, 1.0f);
    Image image(diameter, diameter);
    const float r = 0.5f * float(diameter);
    // Keeps the band at least half a pixel wide and no wider than the radius.
    const float t = std::clamp(thickness, 0.5f, r);
    // The band's outer edge is at r - 0.5, as in Circle. Diameter 40 and thickness 6 give a centre
    // line at 16.5 and a band from 13.5 to 19.5.
    const float mid = r - 0.5f - 0.5f * t;  // centre line of the band
    const float end = fill * kTau;
    const Rgba on = ToRgba(fillColor), off = ToRgba(trackColor);
    constexpr int kSamples = 4;  // per axis, for smooth ends of the filled arc
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            // Distance to the band: how far the pixel is from the centre line, less half the
            // thickness.
            const float d = std::abs(std::sqrt(dx * dx + dy * dy) - mid) - 0.5f * t;
            const float cover = EdgeCoverage(d);
            if (cover <= 0.0f) continue;
            float filled = 0.0f;
            // Full and empty rings need no angle tests, which saves sixteen atan2 calls for every
            // pixel of the band.
            if (fill >= 1.0f) {
                filled = 1.0f;
            } else if (fill > 0.0f) {
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // The samples sit at -0.375, -0.125, 0.125 and 0.375 from the pixel's
                        // centre along each axis.
                        const float ax = dx - 0.5f + (float(sx) + 0.5f) / kSamples,
                                    ay = dy - 0.5f + (float(sy) + 0.5f) / kSamples;
                        float angle = std::atan2(ax, -ay);  // clockwise from straight up
                        // atan2 gives negative angles on the left half; adding a turn makes them
                        // continue from the right half. Straight left becomes three quarters of a
                        // turn, so a fill of 0.25 ends at straight right.
                        if (angle < 0.0f) angle += kTau;
                        if (angle <= end) filled += 1.0f;
                    }
                }
                filled /= float(kSamples * kSamples);
            }
            // The filled share is laid over the track colour first and the band's coverage comes
            // last, so the outer and inner edges stay smooth where the two colours meet.
            image.Row(y)[x] = Image::Pack(ToColor(WithAlpha(Over(WithAlpha(on, filled), off), cover)));
        }
    }
    return image;
}

const Sprite& ShapeTextures::AddProgressRing(TextureCache& cache, const std::string& name, int diameter,
                                             float thickness, float fill, SDL_Color fillColor, SDL_Color trackColor) {
    return Register(cache, name, ProgressRing(diameter, thickness, fill, fillColor, trackColor));
}

Image ShapeTextures::Checker(const CheckerStyle& style) {
    const int w = CheckedSize(style.width, "floor width"), h = CheckedSize(style.height, "floor height");
    // Written as negated comparisons so that a NaN is rejected too.
    if (!(style.tile >= 2.0f) || !(style.tileAspect > 0.0f))
        throw RenderError("floor tiles must be at least 2 pixels wide");
    Image image(w, h);
    const Rgba a = ToRgba(style.a), b = ToRgba(style.b), grout = ToRgba(style.grout);
    const float tw = style.tile, th = style.tile * style.tileAspect;
    // Each tile carries half of the grout line it shares with its neighbour.
    const float halfGrout = 0.5f * std::max(style.groutWidth, 0.0f);
    constexpr int kSamples = 3;
    // Sample positions along each axis, in tiles: the same for every row (column), so they are
    // worked out once; with square tiles the cell and the distance to its edge are too.
    struct Axis {
        float t, cell, edge;
    };
    auto axis = [&](int length, float tile, float edgeScale) {
        std::vector<Axis> out(std::size_t(length) * kSamples);
        for (int i = 0; i < length; ++i)
            for (int s = 0; s < kSamples; ++s) {
                const float t = (float(i) + (float(s) + 0.5f) / kSamples) / tile;
                const float cell = std::floor(t);
                // The smaller distance to the cell's two borders, scaled from tiles to pixels.
                // With a tile of 60, the first sample of pixel 0 lies at 1/6 of a pixel and gets
                // an edge distance of 1/6.
                out[std::size_t(i * kSamples + s)] = {t, cell, std::min(t - cell, 1.0f - (t - cell)) * edgeScale};
            }
        return out;
    };
    const std::vector<Axis> columns = axis(w, tw, tw), rows = axis(h, th, th);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba sum{};
            for (int sy = 0; sy < kSamples; ++sy) {
                const Axis& row = rows[std::size_t(y * kSamples + sy)];
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Axis& column = columns[std::size_t(x * kSamples + sx)];
                    float u = column.t, v = row.t, fu = column.cell, fv = row.cell, eu = column.edge, ev = row.edge;
                    if (style.diamond) {
                        // Turns the tile coordinates by 45 degrees: 0.5 times the root of 2 is
                        // about 0.7071, so lengths are kept. The turn happens in tile units, after
                        // division by the tile's width and height, so an aspect below 1 gives
                        // flattened diamonds.
                        const float ru = u + v, rv = u - v;
                        u = ru * 0.5f * 1.41421356f;
                        v = rv * 0.5f * 1.41421356f;
                        fu = std::floor(u);
                        fv = std::floor(v);
                        // Distance to the nearest tile edge, in pixels along each axis.
                        eu = std::min(u - fu, 1.0f - (u - fu)) * tw;
                        ev = std::min(v - fv, 1.0f - (v - fv)) * tw;
                    }
                    // Turned tiles can have negative cell numbers. An odd negative sum leaves -1,
                    // which is still not 0, so the colours keep alternating across zero.
                    Rgba c = (int(fu) + int(fv)) % 2 == 0 ? a : b;
                    if (halfGrout > 0.0f && std::min(eu, ev) < halfGrout) c = Over(grout, c);
                    // Colours are summed weighted by alpha, so a transparent sample does not tint
                    // the average.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            const float n = float(kSamples * kSamples);
            Rgba out{};
            // Dividing by the summed alpha returns to straight colour, while the alpha itself is
            // averaged over all nine samples. A fully transparent pixel skips the division by
            // zero.
            if (sum.a > 0.0f) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
            image.Row(y)[x] = Image::Pack(ToColor(out));
        }
    }
    return image;
}

const Sprite& ShapeTextures::AddChecker(TextureCache& cache, const std::string& name, const CheckerStyle& style) {
    return Register(cache, name, Checker(style));
}

Image ShapeTextures::Gradient(int width, int height, SDL_Color from, SDL_Color to, GradientKind kind) {
    CheckedSize(width, "gradient width");
    CheckedSize(height, "gradient height");
    Image image(width, height);
    Rgba a = ToRgba(from), b = ToRgba(to);
    // Fading to transparent keeps the colour, so the fade does not grey out.
    if (b.a == 0.0f) b = {a.r, a.g, a.b, 0.0f};
    // Runs after the same step for the other end; if both ends are transparent they simply share
    // one colour.
    if (a.a == 0.0f) a = {b.r, b.g, b.b, 0.0f};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Taken at pixel centres, so the outermost pixels stop just short of the end colours:
            // a width of 4 gives 0.125, 0.375, 0.625 and 0.875.
            const float u = (float(x) + 0.5f) / float(width), v = (float(y) + 0.5f) / float(height);
            float t = 0.0f;
            switch (kind) {
                case GradientKind::Vertical: t = v; break;
                case GradientKind::Horizontal: t = u; break;
                case GradientKind::Radial: {
                    // Maps the image to -1..1 on both axes, so the length is 1 on the inscribed
                    // ellipse. Corners reach about 1.41, which Smoothstep clamps to the end
                    // colour.
                    const float dx = 2.0f * u - 1.0f, dy = 2.0f * v - 1.0f;
                    t = Smoothstep(0.0f, 1.0f, std::sqrt(dx * dx + dy * dy));
                    break;
                }
            }
            image.Row(y)[x] = Image::Pack(ToColor(Lerp(a, b, t)));
        }
    }
    return image;
}

const Sprite& ShapeTextures::AddGradient(TextureCache& cache, const std::string& name, int width, int height,
                                         SDL_Color from, SDL_Color to, GradientKind kind) {
    return Register(cache, name, Gradient(width, height, from, to, kind));
}

}  // namespace engine
