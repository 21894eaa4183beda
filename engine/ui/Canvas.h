#pragma once
// The root of a piece of interface. A screen canvas covers the 540×960 logical screen; a
// world canvas is a rectangle of `_size` canvas units placed in the world by its object's
// transform (give the object a small scale, e.g. 0.01, so that one canvas unit is a hundredth
// of a world unit), for bubbles above stations and customers.
//
// Canvas space has y up and its origin at the canvas's pivot (the centre of the screen for a
// screen canvas). Canvases draw in front of the world: screen canvases in front of world
// canvases, a higher sorting order in front of a lower one, and inside one canvas later
// objects in the hierarchy (children after parents, later siblings after earlier ones) in
// front of earlier ones. Taps go to the same frontmost element that is drawn.
//
// A canvas inside another canvas is a nested canvas: its content is laid out in the outer
// canvas's space like any other element, but it sorts by its own order (a drop-down's list
// opens above everything this way).
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/graphics/Graphics.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Affine2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Camera;

enum class CanvasRenderMode { screenSpace, worldSpace };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::string_view, 2> kNames{"screenSpace", "worldSpace"};
};

class Canvas : public Component, public IRenderable {
public:
    static constexpr float kScreenWidth = 540.0f;
    static constexpr float kScreenHeight = 960.0f;
    // Depth of the nearest element of sorting order 0; every order step is kOrderDepth nearer
    // and every element of a canvas kElementDepth nearer than the one before it.
    static constexpr float kScreenDepth = -10000.0f;
    static constexpr float kWorldDepth = -1000.0f;
    static constexpr float kOrderDepth = 100.0f;
    static constexpr float kElementDepth = 0.001f;

    static void Fields(FieldVisitor& v, Canvas& self);

    CanvasRenderMode renderMode() const { return _renderMode; }
    void setRenderMode(CanvasRenderMode mode) {
        _renderMode = mode;
        NoteLayoutChange();  // the rectangle elements are placed against
    }
    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order) { _sortingOrder = order; }
    // A world canvas's size in canvas units and the point of it that sits at its object's
    // position; a screen canvas is always 540×960 with its pivot in the centre.
    Vec2 size() const;
    void setSize(Vec2 size) {
        _size = size;
        NoteLayoutChange();
    }
    Vec2 pivot() const;
    void setPivot(Vec2 pivot) {
        _pivot = pivot;
        NoteLayoutChange();
    }
    void setWorldCamera(Camera* camera) { _worldCamera = camera; }

    // The canvas's rectangle in its own space (x, y the bottom-left corner).
    UiRect rect() const;
    // Has no canvas among its ancestors.
    bool isRootCanvas() const;
    // The outermost canvas around this one (itself for a root canvas): nested canvases are
    // placed and mapped by it.
    const Canvas& rootCanvas() const;

    // Canvas space to the space the canvas is drawn in: logical screen pixels (y down) for a
    // screen canvas, world units for a world canvas.
    Affine2D canvasToDraw() const;
    DrawSpace drawSpace() const;
    // The camera a world canvas is seen through: the authored one or the scene's first; null
    // for screen canvases and when the scene has no camera.
    const Camera* eventCamera() const;
    // A logical screen point in canvas space, and back; nothing for a world canvas that no
    // camera sees.
    std::optional<Vec2> ScreenToCanvas(Vec2 screen) const;
    std::optional<Vec2> CanvasToScreen(Vec2 canvasPoint) const;

    // Draw depth of an element of this canvas (see the class comment); `object` is an object
    // of this canvas's subtree.
    float DepthOf(const GameObject& object) const;
    // Depth of the canvas's rearmost element.
    float baseDepth() const;

    // Numbers the canvas's elements in drawing order at the start of each drawn frame (the
    // scene renderer reaches a canvas before the objects below it).
    void Render(Graphics& graphics) override;

private:
    void NumberElements() const;

    CanvasRenderMode _renderMode = CanvasRenderMode::screenSpace;
    int _sortingOrder = 0;
    Vec2 _size{100.0f, 100.0f};
    Vec2 _pivot{0.5f, 0.5f};
    Camera* _worldCamera = nullptr;

    mutable std::unordered_map<const GameObject*, int> _elementIndex;
};

}  // namespace engine
