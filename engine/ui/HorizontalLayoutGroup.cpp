/*
 * Arranges children in a row by gathering their sizes, totalling them, and then writing anchors,
 * size and position to each. LateUpdate() asks NeedsArranging() whether anything changed, and
 * Arrange() runs Place() and records the state it left behind. A group directly inside an active
 * one leaves its frame check to the parent, whose Place() arranges nested groups after their own
 * rectangles are set. The shared counter layoutChanges links the setters to that check.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REGISTER_COMPONENT(HorizontalLayoutGroup, Component);

void HorizontalLayoutGroup::Fields(FieldVisitor& v, HorizontalLayoutGroup& self) {
    v("_padding", self._padding);
    v("_spacing", self._spacing);
    v("_childAlignment", self._childAlignment);
    v("_childControlWidth", self._childControlWidth);
    v("_childControlHeight", self._childControlHeight);
    v("_childForceExpandWidth", self._childForceExpandWidth);
    v("_childForceExpandHeight", self._childForceExpandHeight);
    v.method("Arrange", &HorizontalLayoutGroup::Arrange);
}

namespace {

struct AxisSizes {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    bool controlled = false;
};

// `current` is the child's size now; it stands for every unset size of a child the group
// does not size, so that arranging twice gives the same result.
AxisSizes SizesOf(const LayoutElement* e, bool control, bool forceExpand, float current, float minSet,
                  float preferredSet, float flexibleSet) {
    // Unset sizes are negative and end at 0 or at the minimum: min 40 with preferred -1 gives 40
    // for both. Preferred never falls below min, which the clamp in Place() needs. A child that
    // keeps its size has min equal to preferred, so squeezing cannot change its cell.
    AxisSizes s;
    s.controlled = control && e;
    if (s.controlled) {
        s.min = std::max(0.0f, minSet);
        s.preferred = std::max(s.min, preferredSet);
        s.flexible = std::max(0.0f, flexibleSet);
    } else {
        s.min = s.preferred = current;
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

}  // namespace

void HorizontalLayoutGroup::OnEnable() { Arrange(); }

void HorizontalLayoutGroup::LateUpdate() {
    const GameObject* parent = gameObject().parent();
    // Only the direct parent counts; with a plain object in between, both groups check for
    // themselves.
    const auto* outer = parent ? parent->GetComponent<HorizontalLayoutGroup>() : nullptr;
    if (outer && outer->isActiveAndEnabled()) return;  // the outer group arranges this one
    if (NeedsArranging(true)) Arrange();
}

bool HorizontalLayoutGroup::NeedsArranging(bool outermost) const {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return false;
    // The changes noted reach groups inside this one through it.
    if (outermost && (!_arranged || _arrangedAt != layoutChanges || !(own->size() == _arrangedSize))) return true;
    // A child moved by writing its transform is put back in its place.
    for (const auto& object : gameObject().children()) {
        // Inactive children are skipped here as in Place(), which would not put them back.
        if (!object->activeSelf()) continue;
        const auto* rect = object->GetComponent<RectTransform>();
        if (rect && rect->movedThroughTransform()) return true;
        const auto* inner = object->GetComponent<HorizontalLayoutGroup>();
        if (inner && inner->isActiveAndEnabled() && inner->NeedsArranging(false)) return true;
    }
    return false;
}

void HorizontalLayoutGroup::Arrange() {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return;
    // Groups nested among the children are arranged inside this call, so their changes are also in
    // the count noted below.
    Place(*own);
    // Noted after this arrangement's own changes.
    _arranged = true;
    _arrangedAt = layoutChanges;
    _arrangedSize = own->size();
}

void HorizontalLayoutGroup::Place(const RectTransform& own) {
    struct Child {
        RectTransform* rect;
        AxisSizes width, height;
        Vec2 size;
    };
    std::vector<Child> children;
    for (const auto& object : gameObject().children()) {
        if (!object->activeSelf()) continue;
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect) continue;
        const LayoutElement* e = object->GetComponent<LayoutElement>();
        if (e && !e->enabled()) e = nullptr;
        if (e && e->ignoreLayout()) continue;
        // Read before the re-anchoring below, since a stretched child's size depends on its old
        // anchors and a child that keeps its size needs this value.
        const Vec2 size = rect->size();
        children.push_back({rect,
                            SizesOf(e, _childControlWidth, _childForceExpandWidth, size.x, e ? e->minWidth() : 0,
                                    e ? e->preferredWidth() : 0, e ? e->flexibleWidth() : 0),
                            SizesOf(e, _childControlHeight, _childForceExpandHeight, size.y, e ? e->minHeight() : 0,
                                    e ? e->preferredHeight() : 0, e ? e->flexibleHeight() : 0),
                            size});
    }
    // Also keeps the unsigned children.size() - 1 below from wrapping around.
    if (children.empty()) return;

    const Vec2 area = own.size();
    const float alignX = HorizontalFraction(_childAlignment);
    const float alignY = VerticalFractionFromTop(_childAlignment);

    // Along the row.
    const float available = area.x - _padding.horizontal();
    const float gaps = _spacing * static_cast<float>(children.size() - 1);
    float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0.0f;
    for (const Child& c : children) {
        totalMin += c.width.min;
        totalPreferred += c.width.preferred;
        totalFlexible += c.width.flexible;
    }
    float x = _padding.left;
    float perFlexible = 0.0f;
    // With 300 available and 200 preferred, the surplus is 100; weights 1 and 3 then get 25 and
    // 75. With no weights the whole row shifts instead, by 50 when alignX is 0.5.
    const float surplus = available - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible > 0.0f) perFlexible = surplus / totalFlexible;
        else x += surplus * alignX;
    }
    // 0 gives every child its minimum, 1 its preferred width. Minimums 40 and 60, preferred 100
    // and 100, a gap of 20 and 170 available give (170 - 120) / (220 - 120) = 0.5, so cells of 70
    // and 80. Below the total minimum it stays at 0 and the row overflows. Equal totals would
    // divide by zero, hence the 1.
    const float squeeze =
        totalPreferred > totalMin ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 1.0f;

    const float innerHeight = area.y - _padding.vertical();
    for (Child& c : children) {
        RectTransform& r = *c.rect;
        const float cell = c.width.min + (c.width.preferred - c.width.min) * squeeze + c.width.flexible * perFlexible;
        const float width = c.width.controlled ? cell : c.size.x;
        // A child that keeps its width is aligned within its cell: width 50 in a cell of 75 with
        // alignX 0.5 moves by 12.5.
        const float left = x + (c.width.controlled ? 0.0f : (cell - width) * alignX);
        x += cell + _spacing;

        // With an inner height of 80, min 20 and preferred 50 give 50, any flexible weight gives
        // 80, and a minimum of 100 overflows at 100. The inner std::max keeps the upper bound from
        // dropping below the lower one.
        const float required = std::clamp(
            innerHeight, c.height.min, c.height.flexible > 0.0f ? std::max(c.height.min, area.y) : c.height.preferred);
        const float height = c.height.controlled ? required : c.size.y;
        const float top = _padding.top + (innerHeight - required) * alignY +
                          (c.height.controlled ? 0.0f : (required - height) * alignY);

        // Anchored to the group's top-left corner.
        r.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        // With both anchors on one point, sizeDelta is the size itself.
        r.setSizeDelta({width, height});
        // The position is that of the pivot, and y points up, so going down is negative. Left 10,
        // width 100 and pivot 0.5 give x = 60; top 5, height 40 and pivot 0.5 give y = -25.
        r.setAnchoredPosition({left + width * r.pivot().x, -(top + height * (1.0f - r.pivot().y))});
    }

    // Runs after the whole row is written, because an inner group lays out within the size it was
    // just given.
    for (const Child& c : children)
        if (auto* inner = c.rect->GetComponent<HorizontalLayoutGroup>(); inner && inner->isActiveAndEnabled())
            inner->Arrange();
}

}  // namespace engine
