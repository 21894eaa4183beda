#include "game/world/ZSorter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/world/IRuntimeLayerSortable.h"
#include "game/world/ZSortable.h"

namespace game {

REGISTER_COMPONENT(ZSorter, engine::Component);

namespace {
// The margin kept free at the back of every layer, and taken off the thickness for the step.
constexpr float kLayerMargin = 0.05f;
}  // namespace

void ZSorter::AddSortable(ZSortable& sortable) {
    if (std::find(_sortables.begin(), _sortables.end(), &sortable) == _sortables.end()) _sortables.push_back(&sortable);
}

bool ZSorter::RemoveSortable(ZSortable& sortable) {
    auto it = std::find(_sortables.begin(), _sortables.end(), &sortable);
    if (it == _sortables.end()) return false;
    _sortables.erase(it);
    return true;
}

void ZSorter::FindSortables() {
    _sortables.clear();
    if (engine::Scene* scene = gameObject().scene()) {
        for (const auto& root : scene->roots())
            for (ZSortable* s : root->GetComponentsInChildren<ZSortable>(true)) _sortables.push_back(s);
        return;
    }
    // An object outside any scene: its own hierarchy is all there is.
    engine::GameObject* top = &gameObject();
    while (top->parent()) top = top->parent();
    _sortables = top->GetComponentsInChildren<ZSortable>(true);
}

void ZSorter::Sort() {
    // An empty reference in the authored list names no object: there is nothing to place.
    std::erase(_sortables, nullptr);
    QuickSort(_sortables, 0, static_cast<std::ptrdiff_t>(_sortables.size()) - 1);
    // A thickness no larger than the margin leaves no room for the steps: they would stand
    // still or run backwards, drawing lower objects behind higher ones. Keep the old depths.
    if (layerThickness > 0.0f && layerThickness <= kLayerMargin) {
        engine::Log::Warning("ZSorter on '" + gameObject().name() + "': layerThickness " +
                             std::to_string(layerThickness) + " must be greater than 0.05; depths left unchanged");
        return;
    }
    SortZ(_sortables);
}

void ZSorter::QuickSort(std::vector<ZSortable*>& list, std::ptrdiff_t indexLow, std::ptrdiff_t indexHigh) {
    while (indexLow < indexHigh) {
        const std::ptrdiff_t p = Partition(list, indexLow, indexHigh);
        QuickSort(list, indexLow, p - 1);
        indexLow = p + 1;
    }
}

// Largest foot line first; equal keys stay in no particular order.
std::ptrdiff_t ZSorter::Partition(std::vector<ZSortable*>& list, std::ptrdiff_t low, std::ptrdiff_t high) {
    const float pivot = list[static_cast<std::size_t>(high)]->footLine();
    std::ptrdiff_t i = low - 1;
    for (std::ptrdiff_t j = low; j < high; ++j) {
        if (list[static_cast<std::size_t>(j)]->footLine() > pivot) {
            ++i;
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
    std::swap(list[static_cast<std::size_t>(i + 1)], list[static_cast<std::size_t>(high)]);
    return i + 1;
}

void ZSorter::SortZ(const std::vector<ZSortable*>& list) {
    std::vector<ZSortable*> group;
    for (int layer = 0; layer < kZSortingLayerCount; ++layer) {
        group.clear();
        for (ZSortable* s : list)
            if (static_cast<int>(s->layer()) == layer) group.push_back(s);
        CheckLayer(group, static_cast<EZSortingLayer>(layer));
    }
}

void ZSorter::CheckLayer(const std::vector<ZSortable*>& group, EZSortingLayer layer) {
    const float t = layerThickness;
    if (group.empty() || !(t > kLayerMargin)) return;
    const float l = static_cast<float>(layer);
    float run = -l - kLayerMargin;
    const float step = (t - kLayerMargin) / static_cast<float>(group.size());
    for (ZSortable* s : group) {
        const engine::Vec3 p = s->gameObject().position();
        s->gameObject().setPosition(engine::Vec3{p.x, p.y, run - t * l});
        if (auto* runtime = dynamic_cast<IRuntimeLayerSortable*>(s)) runtime->setZSorter(this);
        run -= step;
    }
}

void ZSorter::Fields(engine::FieldVisitor& v, ZSorter& self) {
    v("layerThickness", self.layerThickness);
    v("_sortables", self._sortables);
}

}  // namespace game
