#pragma once
// One frame's worth of drawing, collected and then drawn in depth order. Depth follows the
// scene convention: a smaller z is nearer to the viewer and is drawn later, on top. Items
// of equal z keep the order in which they were submitted. Flush() also regroups items that
// use the same texture when they do not overlap what they jump over, so the GPU renderer
// can merge them into fewer draw calls without changing the picture.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"

namespace engine {

class RenderDevice;

// How positions and sizes of an item are given: logical screen pixels (y down), or world
// units seen through the list's camera (y up).
enum class DrawSpace { Screen, World };

struct SpriteDraw {
    // Where the sprite's pivot lands.
    SDL_FPoint position{0.0f, 0.0f};
    // Drawn size in the item's units; 0 = natural size (source pixels on screen, source
    // pixels / pixelsPerUnit in the world). A negative size or scale mirrors the sprite.
    SDL_FPoint size{0.0f, 0.0f};
    SDL_FPoint scale{1.0f, 1.0f};
    // Degrees, counter-clockwise as seen on screen, about the pivot.
    float rotation = 0.0f;
    // Mirroring happens about the pivot.
    bool flipX = false;
    bool flipY = false;
    // Multiplies the texture's colour and alpha.
    SDL_Color tint{255, 255, 255, 255};
    float z = 0.0f;
    DrawSpace space = DrawSpace::Screen;
};

struct FlushStats {
    int submitted = 0;  // items in the list
    int drawn = 0;      // items drawn
    int culled = 0;     // off screen or fully transparent
    int batches = 0;    // runs of consecutive items sharing one texture (untextured shapes share "none")
    int geometryCalls = 0;  // triangle-list calls (shapes, fills and merged quads)
};

class DrawList {
public:
    // World items are placed with the camera current when they are submitted.
    void SetCamera(const Camera2D& camera) { _camera = camera; }
    const Camera2D& Camera() const { return _camera; }
    // Regrouping by texture (on by default); off, items are drawn in plain depth order.
    void SetBatching(bool enabled) { _batching = enabled; }
    // Whether unrotated quads of one texture that follow each other go out as one triangle
    // list (one call per run) instead of one copy each. Auto: on the GPU renderer only.
    enum class QuadMerging : std::uint8_t { Auto, On, Off };
    void SetQuadMerging(QuadMerging merging) { _quadMerging = merging; }

    void AddSprite(const Sprite& sprite, const SpriteDraw& draw);
    // The sprite stretched over `rect`, pivot ignored (icons, interface images). In world
    // space x, y is the bottom-left corner.
    void AddImage(const Sprite& sprite, SDL_FRect rect, SDL_Color tint, float z, DrawSpace space = DrawSpace::Screen);
    // A nine-slice sprite stretched over `body` (in world space x, y is the bottom-left
    // corner); the sprite's outset (a shadow) reaches beyond the body. Corners keep their
    // source size (one logical pixel per source pixel, or pixelsPerUnit in the world) and
    // shrink evenly when the body is smaller than the borders.
    void AddNineSlice(const Sprite& sprite, SDL_FRect body, SDL_Color tint, float z,
                      DrawSpace space = DrawSpace::Screen);
    // A horizontal bar filled from the left: the nine-slice over the first `fill` (0..1) of
    // `body`.
    void AddLinearFill(const Sprite& sprite, SDL_FRect body, float fill, SDL_Color tint, float z,
                       DrawSpace space = DrawSpace::Screen);
    // The part of `sprite` drawn over `rect` that lies in the sector starting at the top and
    // running clockwise (as seen on screen) through `fill` (0..1) of a full turn: round
    // progress rings. Drawn with point sampling in the software renderer, so keep it near
    // the sprite's own size.
    void AddRadialFill(const Sprite& sprite, SDL_FRect rect, float fill, SDL_Color tint, float z,
                       DrawSpace space = DrawSpace::Screen);

    // Flat, unsmoothed shapes (debug views, dimming backdrops); generated textures give
    // smooth ones.
    void AddRect(SDL_FRect rect, SDL_Color color, float z, DrawSpace space = DrawSpace::Screen);
    void AddCircle(SDL_FPoint centre, float radius, SDL_Color color, float z, DrawSpace space = DrawSpace::Screen);
    // A convex polygon, points in order (either winding).
    void AddPolygon(std::span<const SDL_FPoint> points, SDL_Color color, float z, DrawSpace space = DrawSpace::Screen);

    // What a flush would draw, kept to tell whether a later frame shows anything new. It holds
    // the identities of the textures it saw: while it lives, no other texture can pass for one.
    class Snapshot;
    // `background` stands for what is drawn outside the list (the frame's clear colour).
    Snapshot TakeSnapshot(SDL_Color background) const;
    // How far this list's picture is from `shown`: 0 when it is the same, else the largest
    // distance in screen pixels that any corner or vertex moved, or infinity for any other
    // change (items, textures or their pixels, colours, depth, order, the background).
    float DistanceFrom(const Snapshot& shown, SDL_Color background) const;

    // Draws everything onto the device's current frame and empties the list.
    FlushStats Flush(RenderDevice& device);
    void Clear();
    std::size_t Size() const { return _items.size(); }

private:
    enum class Kind : std::uint8_t { Quad, Geometry };
    struct Item {
        float z = 0.0f;
        Kind kind = Kind::Quad;
        const Texture* texture = nullptr;
        SDL_Color tint{255, 255, 255, 255};
        // Quad
        SDL_Rect source{};
        SDL_FRect dest{};
        float angle = 0.0f;  // SDL's convention: degrees clockwise
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        // Geometry: a range of _vertices, three per triangle
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        SDL_FRect bounds{};  // on screen, for culling and overlap tests
    };

    SDL_FPoint ToScreen(SDL_FPoint p, DrawSpace space) const {
        return space == DrawSpace::World ? _camera.WorldToScreen(p) : p;
    }
    SDL_FRect RectToScreen(SDL_FRect r, DrawSpace space) const;
    float UnitsToPixels(DrawSpace space) const { return space == DrawSpace::World ? _camera.PixelsPerUnit() : 1.0f; }
    void AddQuad(const Sprite& sprite, const SDL_Rect& source, SDL_FRect dest, SDL_Color tint, float z);
    void AddTriangles(const Texture* texture, std::span<const SDL_Vertex> vertices, float z);
    std::vector<std::uint32_t> BatchOrder(const std::vector<std::uint32_t>& depthOrder) const;
    static std::uint8_t Mode(const Texture* texture);
    static void AppendQuad(std::vector<SDL_Vertex>& out, const Item& item);

    Camera2D _camera;
    bool _batching = true;
    QuadMerging _quadMerging = QuadMerging::Auto;
    std::vector<Item> _items;
    std::vector<SDL_Vertex> _vertices;
    std::vector<SDL_Vertex> _pending;  // a run being gathered by Flush, kept to reuse its capacity
};

class DrawList::Snapshot {
private:
    friend class DrawList;
    std::vector<Item> _items;  // their texture pointers are never followed: the textures may be gone
    std::vector<SDL_Vertex> _vertices;
    std::vector<std::shared_ptr<const void>> _textures;  // per item; null for shapes
    std::vector<std::uint64_t> _revisions;
    std::vector<std::uint8_t> _modes;  // blending and filtering, as Mode() gives them
    SDL_Color _background{0, 0, 0, 0};
};

}  // namespace engine
