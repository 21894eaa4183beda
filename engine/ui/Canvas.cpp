/*
 * Maps points between a canvas, the screen and the world, and gives elements their draw depth. The
 * outermost canvas settles the mapping: its mode picks the transform, the draw space and the
 * camera, while a nested canvas keeps its own sorting order and element numbers. Render rebuilds
 * the table of element numbers for the frame, and DepthOf reads it, rebuilding it when an object
 * is not there.
 */
#include "engine/ui/Canvas.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vec2Field.h"

namespace engine {

REGISTER_COMPONENT(Canvas, Component);

void Canvas::Fields(FieldVisitor& v, Canvas& self) {
    v("_renderMode", self._renderMode);
    v("_sortingOrder", self._sortingOrder);
    v("_size", self._size);
    v("_pivot", self._pivot);
    v("_worldCamera", self._worldCamera);
    if (v.reading()) NoteLayoutChange();  // elements placed against the rectangle before no longer hold
}

Vec2 Canvas::size() const {
    if (_renderMode == CanvasRenderMode::screenSpace) return {kScreenWidth, kScreenHeight};
    return _size;
}

Vec2 Canvas::pivot() const {
    if (_renderMode == CanvasRenderMode::screenSpace) return {0.5f, 0.5f};
    return _pivot;
}

// Shifting by pivot times size puts the pivot at (0, 0): a screen canvas gives x -270, y -480,
// width 540 and height 960.
UiRect Canvas::rect() const {
    const Vec2 s = size();
    const Vec2 p = pivot();
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on past the first canvas it meets, so the last one stored is the outermost.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

// On a screen canvas the point (100, 200) maps to (370, 280): 270 + 100 across, 480 - 200 down.
Affine2D Canvas::canvasToDraw() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode() == CanvasRenderMode::worldSpace) return Affine2D::WorldOf(root.gameObject());
    // y flips; the pivot lands on the centre of the screen.
    return Affine2D{1.0f, 0.0f, 0.0f, -1.0f, kScreenWidth * 0.5f, kScreenHeight * 0.5f};
}

DrawSpace Canvas::drawSpace() const {
    return rootCanvas().renderMode() == CanvasRenderMode::worldSpace ? DrawSpace::World : DrawSpace::Screen;
}

const Camera* Canvas::eventCamera() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode() != CanvasRenderMode::worldSpace) return nullptr;
    if (root._worldCamera) return root._worldCamera;
    return engine().FindObjectOfType<Camera>();
}

std::optional<Vec2> Canvas::ScreenToCanvas(Vec2 screen) const {
    Vec2 drawPoint = screen;
    if (drawSpace() == DrawSpace::World) {
        const Camera* camera = eventCamera();
        if (!camera) return std::nullopt;
        drawPoint = camera->ScreenToWorld(screen, kScreenWidth, kScreenHeight);
    }
    const auto inverse = canvasToDraw().Inverse();
    // A transform that cannot be inverted, such as one scaled to zero, yields no point.
    if (!inverse) return std::nullopt;
    return inverse->Apply(drawPoint);
}

std::optional<Vec2> Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    const Vec2 drawPoint = canvasToDraw().Apply(canvasPoint);
    if (drawSpace() == DrawSpace::Screen) return drawPoint;
    const Camera* camera = eventCamera();
    if (!camera) return std::nullopt;
    const SDL_FPoint s = camera->View(kScreenWidth, kScreenHeight).WorldToScreen({drawPoint.x, drawPoint.y});
    return Vec2{s.x, s.y};
}

float Canvas::baseDepth() const {
    // The band comes from the root canvas but the order from this one: order 1 under a world root
    // gives -1000 - 100 = -1100.
    const float kind = rootCanvas().renderMode() == CanvasRenderMode::screenSpace ? kScreenDepth : kWorldDepth;
    return kind - static_cast<float>(_sortingOrder) * kOrderDepth;
}

float Canvas::DepthOf(const GameObject& object) const {
    auto it = _elementIndex.find(&object);
    if (it == _elementIndex.end()) {
        // An object added or activated since the last numbering is missing, so number once more;
        // one still not found, such as an inactive one, gets the rearmost depth.
        NumberElements();
        it = _elementIndex.find(&object);
        if (it == _elementIndex.end()) return baseDepth();
    }
    return baseDepth() - static_cast<float>(it->second) * kElementDepth;
}

void Canvas::Render(Graphics&) { NumberElements(); }

void Canvas::NumberElements() const {
    // The keys are plain object pointers, so the table is emptied first and entries of removed
    // objects do not linger.
    _elementIndex.clear();
    int next = 0;
    // Depth first, parents before children; nested canvases number their own subtrees.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        _elementIndex[&o] = next++;
        for (const auto& child : o.children())
            if (child->activeSelf() && !child->GetComponent<Canvas>()) visit(*child);
    };
    visit(gameObject());
}

}  // namespace engine
