#pragma once
// The base of everything an interface draws (images, labels): a colour, whether it takes
// taps, and the drawing of its rectangle on its canvas. The object needs a RectTransform and
// a canvas above it; without them nothing is drawn and no tap is taken.
//
// The drawn colour is the graphic's own colour, times the state tint a button or slider
// gives it (pressed, disabled), times the alpha of the canvas groups above it. Fades change
// the colour's alpha.
#include "engine/graphics/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Affine2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component, public IRenderable {
public:
    static void Fields(FieldVisitor& v, Graphic& self);

    const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void setRaycastTarget(bool on) { _raycastTarget = on; }
    // The look of the button, slider or drop-down this graphic shows the state of: the
    // nearest one on this object or above it whose target graphic this is; none gives the
    // plain look.
    Selectable::Look stateLook() const;

    RectTransform* rectTransform() const;
    // The canvas that sorts this graphic: the nearest one above it.
    Canvas* canvas() const;
    // The colour as drawn (see the class comment).
    Color drawnColor() const;
    // Active, enabled, on a canvas whose canvases are all enabled.
    bool visibleOnCanvas() const;
    // A tap at this logical screen point lands inside the graphic's rectangle and passes
    // every hit filter from the graphic up to its canvas.
    virtual bool Raycast(Vec2 screen) const;

    void Render(Graphics& graphics) final;

protected:
    Graphic() = default;

    // Where and how the graphic is drawn this frame.
    struct DrawFrame {
        Affine2D localToDraw;  // the element's space to draw space (screen pixels y down, or world units)
        Affine2D visual;       // the same with y up, to read rotation and mirroring from
        DrawSpace space = DrawSpace::Screen;
        Camera2D camera;  // how world points reach the screen
        float z = 0.0f;
        float pixelScale = 1.0f;  // screen pixels per unit of the element's space
        Color color;              // as drawn, see drawnColor()
        UiRect rect;              // the element's rectangle in its own space

        bool turned() const;
        bool mirrored() const;
        // The draw-space bounds of a rectangle of the element's space (for world space x, y
        // is the bottom-left corner, as the draw list expects).
        UiRect Bounds(const UiRect& local) const;
        Vec2 DrawPoint(Vec2 local) const;
        Vec2 ScreenPoint(Vec2 local) const;
    };
    virtual void Draw(Graphics& graphics, const DrawFrame& frame) = 0;

private:
    Color _color;
    bool _raycastTarget = true;
};

}  // namespace engine
