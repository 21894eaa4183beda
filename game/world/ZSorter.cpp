#include "game/world/ZSorter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/Engine.h"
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
// A foot line closer than this to a character's counts as level with it.
constexpr float kLevelEpsilon = 0.01f;
}  // namespace

void ZSorter::AddSortable(ZSortable& sortable) {
    if (std::find(_sortables.begin(), _sortables.end(), &sortable) == _sortables.end()) {
        _sortables.push_back(&sortable);
        ++_listVersion;
    }
}

bool ZSorter::RemoveSortable(ZSortable& sortable) {
    auto it = std::find(_sortables.begin(), _sortables.end(), &sortable);
    if (it == _sortables.end()) return false;
    _sortables.erase(it);
    ++_listVersion;
    return true;
}

void ZSorter::FindSortables() {
    ++_listVersion;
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
    ++_listVersion;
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

ZSortable* ZSorter::FindClosestByScan(const ZSortable& self, float own, float& closestFootLine) const {
    const std::vector<ZSortable*>& list = _sortables;
    if (list.empty()) return nullptr;
    ZSortable* candidate = list.front() == &self ? (list.size() > 1 ? list[1] : nullptr) : list.front();
    if (!candidate) return nullptr;
    const EZSortingLayer ownLayer = self.layer();
    float bestFootLine = candidate->footLine();
    float best = std::fabs(own - bestFootLine);
    for (ZSortable* entry : list) {
        if (!entry || entry == &self || entry->layer() != ownLayer || !entry->gameObject().activeInHierarchy())
            continue;
        const float foot = entry->footLine();
        const float e = std::fabs(own - foot);
        if (e > kLevelEpsilon && e < best) {
            candidate = entry;
            best = e;
            bestFootLine = foot;
        }
    }
    if (candidate->layer() != ownLayer) return nullptr;
    closestFootLine = bestFootLine;
    return candidate;
}

ZSortable* ZSorter::FindClosest(const ZSortable& self, float own, float& closestFootLine) const {
    const std::vector<ZSortable*>& list = _sortables;
    // Distances from an infinite or undefined foot line do not grow away from it: read them all.
    if (!std::isfinite(own)) return FindClosestByScan(self, own, closestFootLine);
    if (list.empty()) return nullptr;
    ZSortable* candidate = list.front() == &self ? (list.size() > 1 ? list[1] : nullptr) : list.front();
    if (!candidate) return nullptr;
    const EZSortingLayer ownLayer = self.layer();
    RefreshFootLines();

    // The scan keeps the first entry in list order that is strictly nearer than everything
    // before it, so it ends on the first listed of the nearest entries, if that beats the start.
    float found = std::numeric_limits<float>::infinity();
    std::size_t foundIndex = SIZE_MAX;
    ZSortable* foundEntry = nullptr;
    float foundFootLine = 0.0f;
    const auto consider = [&](float e, std::size_t index, ZSortable* entry, float foot) {
        if (e < found || (e == found && index < foundIndex)) {
            found = e;
            foundIndex = index;
            foundEntry = entry;
            foundFootLine = foot;
        }
    };

    const int layerIndex = static_cast<int>(ownLayer);
    if (IsValidZSortingLayer(layerIndex)) {
        const std::vector<StandingEntry>& table = _standing[static_cast<std::size_t>(layerIndex)];
        const auto middle = std::lower_bound(table.begin(), table.end(), own,
                                             [](const StandingEntry& s, float f) { return s.footLine < f; });
        // On either side the distance grows with every step away from the own foot line: walk out
        // past the level ones and the inactive ones to the nearest, and take its equals too.
        const auto take = [&](const StandingEntry& s, float& sideBest) {
            const float e = std::fabs(own - s.footLine);
            if (sideBest >= 0.0f && e > sideBest) return false;
            if (!(e > kLevelEpsilon) || s.sortable == &self || !s.sortable->gameObject().activeInHierarchy())
                return true;
            sideBest = e;
            consider(e, s.index, s.sortable, s.footLine);
            return true;
        };
        float above = -1.0f;
        for (auto it = middle; it != table.end() && take(*it, above); ++it) {
        }
        float below = -1.0f;
        for (auto it = middle; it != table.begin() && take(*(it - 1), below); --it) {
        }
    }
    for (const auto& [index, entry] : _moving) {
        if (entry == &self || entry->layer() != ownLayer || !entry->gameObject().activeInHierarchy()) continue;
        const float foot = entry->footLine();
        const float e = std::fabs(own - foot);
        if (e > kLevelEpsilon) consider(e, index, entry, foot);
    }

    float bestFootLine = candidate->footLine();
    if (foundEntry && found < std::fabs(own - bestFootLine)) {
        candidate = foundEntry;
        bestFootLine = foundFootLine;
    }
    if (candidate->layer() != ownLayer) return nullptr;
    closestFootLine = bestFootLine;
    return candidate;
}

void ZSorter::RefreshFootLines() const {
    const engine::Time& time = engine().time();
    const bool sameStep = time.fixedStepCount() == _tabledStep && time.frameCount() == _tabledFrame;
    // Within a step the list changes only through Add/RemoveSortable; a new step compares it whole.
    if (sameStep && _tabledVersion == _listVersion) return;
    const bool sameList = _tabledList == _sortables;
    _tabledVersion = _listVersion;
    _tabledStep = time.fixedStepCount();
    _tabledFrame = time.frameCount();
    if (!sameList) {
        // Which entries are characters is asked only when the list changes: the cast is dear.
        _tabledList = _sortables;
        _moving.clear();
        _standingIndices.clear();
        _standingFootLines.clear();
        for (std::size_t i = 0; i < _sortables.size(); ++i) {
            ZSortable* s = _sortables[i];
            if (!s) continue;
            if (dynamic_cast<const IRuntimeLayerSortable*>(s) || !IsValidZSortingLayer(static_cast<int>(s->layer()))) {
                _moving.emplace_back(i, s);
            } else {
                _standingIndices.push_back(i);
                _standingFootLines.push_back(s->footLine());
            }
        }
    } else {
        // A new step: the tables stay unless a standing object's foot line changed.
        bool changed = false;
        for (std::size_t k = 0; k < _standingIndices.size(); ++k) {
            const float foot = _sortables[_standingIndices[k]]->footLine();
            float& kept = _standingFootLines[k];
            if (foot != kept && !(std::isnan(foot) && std::isnan(kept))) {
                kept = foot;
                changed = true;
            }
        }
        if (!changed) return;
    }
    for (auto& layer : _standing) layer.clear();
    for (std::size_t k = 0; k < _standingIndices.size(); ++k) {
        const float foot = _standingFootLines[k];
        // An undefined foot line is never nearer than anything: it cannot win.
        if (std::isnan(foot)) continue;
        ZSortable* s = _sortables[_standingIndices[k]];
        _standing[static_cast<std::size_t>(s->layer())].push_back(StandingEntry{foot, _standingIndices[k], s});
    }
    for (auto& layer : _standing)
        std::sort(layer.begin(), layer.end(), [](const StandingEntry& a, const StandingEntry& b) {
            return a.footLine < b.footLine || (a.footLine == b.footLine && a.index < b.index);
        });
}

void ZSorter::Fields(engine::FieldVisitor& v, ZSorter& self) {
    v("layerThickness", self.layerThickness);
    v("_sortables", self._sortables);
    if (v.reading()) ++self._listVersion;
}

}  // namespace game
