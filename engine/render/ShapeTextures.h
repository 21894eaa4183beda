#pragma once
// Clean interface shapes painted in software with smooth (anti-aliased) edges: rounded
// panels with border and drop shadow, circles, rings, a round progress ring, capsule bars,
// tiled floors and soft gradients. Each comes as an Image and as a named sprite in a
// TextureCache; panels and bars carry nine-slice borders so one small texture serves every size.
#include <SDL.h>

#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace engine {

class TextureCache;

struct PanelStyle {
    int width = 96;  // body size in pixels, without the shadow
    int height = 96;
    float radius = 20.0f;
    SDL_Color fill{255, 248, 236, 255};
    std::optional<SDL_Color> fillBottom;  // set: the fill fades from `fill` at the top to this
    SDL_Color border{0, 0, 0, 0};
    float borderWidth = 0.0f;
    SDL_Color shadowColor{0, 0, 0, 0};
    float shadowBlur = 0.0f;
    SDL_FPoint shadowOffset{0.0f, 0.0f};
};

struct CheckerStyle {
    int width = 540;
    int height = 960;
    float tile = 60.0f;       // tile width in pixels
    float tileAspect = 1.0f;  // tile height / width; below 1 the floor looks seen at an angle
    SDL_Color a{240, 222, 196, 255};
    SDL_Color b{226, 200, 166, 255};
    SDL_Color grout{0, 0, 0, 0};
    float groutWidth = 0.0f;
    bool diamond = false;  // tiles turned 45°
};

enum class GradientKind { Vertical, Horizontal, Radial };

class ShapeTextures {
public:
    // The panel with its shadow; the body sits at PanelOutset(style) from the top-left.
    static Image Panel(const PanelStyle& style);
    static Insets PanelOutset(const PanelStyle& style);
    // A nine-slice sprite whose outset covers the shadow: drawn with DrawList::AddNineSlice
    // into any body rectangle.
    static const Sprite& AddPanel(TextureCache& cache, const std::string& name, const PanelStyle& style);
    // A capsule (radius = half the height) for linear progress bars.
    static const Sprite& AddBar(TextureCache& cache, const std::string& name, int width, int height, SDL_Color fill,
                                SDL_Color border = {0, 0, 0, 0}, float borderWidth = 0.0f);

    static Image Circle(int diameter, SDL_Color fill, SDL_Color border = {0, 0, 0, 0}, float borderWidth = 0.0f);
    static const Sprite& AddCircle(TextureCache& cache, const std::string& name, int diameter, SDL_Color fill,
                                   SDL_Color border = {0, 0, 0, 0}, float borderWidth = 0.0f);

    // A full ring (use with DrawList::AddRadialFill for a live progress ring).
    static Image Ring(int diameter, float thickness, SDL_Color color);
    static const Sprite& AddRing(TextureCache& cache, const std::string& name, int diameter, float thickness,
                                 SDL_Color color);
    // A ring filled clockwise from the top through `fill` (0..1) of a turn, the rest in the
    // track colour.
    static Image ProgressRing(int diameter, float thickness, float fill, SDL_Color fillColor, SDL_Color trackColor);
    static const Sprite& AddProgressRing(TextureCache& cache, const std::string& name, int diameter, float thickness,
                                         float fill, SDL_Color fillColor, SDL_Color trackColor);

    static Image Checker(const CheckerStyle& style);
    static const Sprite& AddChecker(TextureCache& cache, const std::string& name, const CheckerStyle& style);

    // Vertical: `from` at the top; horizontal: at the left; radial: at the centre, reaching
    // `to` at the edge of the inscribed ellipse (soft shadows and glows).
    static Image Gradient(int width, int height, SDL_Color from, SDL_Color to, GradientKind kind);
    static const Sprite& AddGradient(TextureCache& cache, const std::string& name, int width, int height,
                                     SDL_Color from, SDL_Color to, GradientKind kind);
};

}  // namespace engine
