/*
 * Gathers the graphics under a screen point canvas by canvas, then orders them for the caller.
 * RaycastAll walks down from each canvas's object, gives every visited object a running number and
 * stores passing graphics as Candidates; one descending sort of their keys yields front to back.
 * RaycastFront does the same full pass and takes the first hit.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Looks at the canvas's own object and every ancestor, so one disabled canvas higher up silences
// those nested in it.
bool CanvasesEnabled(const Canvas& canvas) {
    for (const GameObject* o = &canvas.gameObject(); o; o = o->parent())
        for (const Canvas* c : o->GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

struct Candidate {
    UiHit hit;
    bool screen;
    int order;
    int canvasIndex;
    int elementIndex;
    // Compared left to right, larger meaning nearer: a screen canvas of order 0 (true, 0, ...)
    // beats a world canvas of order 10 (false, 10, ...).
    auto Key() const { return std::make_tuple(screen, order, canvasIndex, elementIndex); }
};

}  // namespace

std::vector<UiHit> UiRaycaster::RaycastAll(const Engine& engine, Vec2 screen) {
    std::vector<Candidate> found;
    const std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
    for (std::size_t ci = 0; ci < canvases.size(); ++ci) {
        Canvas& canvas = *canvases[ci];
        if (canvas.gameObject().destroyed() || !CanvasesEnabled(canvas)) continue;
        const bool onScreen = canvas.drawSpace() == DrawSpace::Screen;
        int index = 0;
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            // Numbered parent first: a root is 0, its first child 1, that child's child 2, the
            // next sibling 3. Children thus rank in front of their parent.
            const int here = index++;
            if (o.destroyed()) return;
            for (Graphic* g : o.GetComponents<Graphic>())
                if (g->isActiveAndEnabled() && g->raycastTarget() && CanvasGroup::BlocksRaycastsAt(o) &&
                    g->Raycast(screen))
                    found.push_back({{g, &canvas}, onScreen, canvas.sortingOrder(), static_cast<int>(ci), here});
            // A child with a canvas of its own is left out here, because its graphics must sort by
            // that canvas.
            for (const auto& child : o.children())
                if (child->activeSelf() && !child->GetComponent<Canvas>()) visit(*child);
        };
        visit(canvas.gameObject());
    }
    // Graphics on one object share a key; the stable sort keeps them in the order they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Key() > b.Key(); });
    std::vector<UiHit> hits;
    hits.reserve(found.size());
    for (const Candidate& c : found) hits.push_back(c.hit);
    return hits;
}

Graphic* UiRaycaster::RaycastFront(const Engine& engine, Vec2 screen) {
    const auto hits = RaycastAll(engine, screen);
    return hits.empty() ? nullptr : hits.front().graphic;
}

}  // namespace engine
