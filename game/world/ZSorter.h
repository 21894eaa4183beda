#pragma once
// Assigns draw depths to a restaurant's placed objects, layer by layer: within a layer an
// object lower on the screen (smaller foot line) is nearer, and every layer lies wholly in
// front of the layers below it. Sorting runs on the scene when it is authored; at run time
// the depths stored with the scene are used, and walking characters place themselves against
// the list of sortables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/world/EZSortingLayer.h"

namespace game {

class ZSortable;

class ZSorter : public engine::Component {
public:
    // Depth span reserved per layer; authored.
    float layerThickness = 1.0f;

    // Every sortable of the restaurant; characters are added when they are created.
    const std::vector<ZSortable*>& sortables() const { return _sortables; }
    // Appends a sortable unless it is listed already.
    void AddSortable(ZSortable& sortable);
    // True if it was listed; a destroyed sortable must be taken off the list.
    bool RemoveSortable(ZSortable& sortable);

    // sortables := every ZSortable of this sorter's scene, inactive objects included.
    void FindSortables();
    // Orders the sortables by foot line, top of the screen first, and assigns their depths.
    void Sort();

    // For a character placing itself: the entry of `self`'s layer whose foot line is nearest to
    // `own` but not within 0.01 of it, the first listed among equally near ones, active objects
    // only; the search starts from the first other entry of the list, and ends with none when
    // that entry wins and lies on another layer. Also hands back the winner's foot line.
    // Sortables that are not characters stand still while the characters sort themselves: their
    // foot lines are taken once per fixed step (and whenever the list changes) into a table per
    // layer searched by halving; the characters are read where they stand.
    ZSortable* FindClosest(const ZSortable& self, float own, float& closestFootLine) const;
    // The same answer by reading every entry of the list, as the table search must give.
    ZSortable* FindClosestByScan(const ZSortable& self, float own, float& closestFootLine) const;

    static void Fields(engine::FieldVisitor& v, ZSorter& self);

private:
    static void QuickSort(std::vector<ZSortable*>& list, std::ptrdiff_t indexLow, std::ptrdiff_t indexHigh);
    static std::ptrdiff_t Partition(std::vector<ZSortable*>& list, std::ptrdiff_t low, std::ptrdiff_t high);
    void SortZ(const std::vector<ZSortable*>& list);
    void CheckLayer(const std::vector<ZSortable*>& group, EZSortingLayer layer);
    // Takes the standing sortables' foot lines again unless this fixed step and list have them.
    void RefreshFootLines() const;

    std::vector<ZSortable*> _sortables;

    struct StandingEntry {
        float footLine;
        std::size_t index;  // in the list
        ZSortable* sortable;
    };
    // The table FindClosest searches, and what it was taken from.
    mutable std::array<std::vector<StandingEntry>, kZSortingLayerCount> _standing;  // foot line ascending
    mutable std::vector<std::pair<std::size_t, ZSortable*>> _moving;  // the characters and their list indices
    mutable std::vector<std::size_t> _standingIndices;                // list indices of the others
    mutable std::vector<float> _standingFootLines;                    // their foot lines when last taken
    mutable std::vector<ZSortable*> _tabledList;
    mutable std::uint64_t _tabledStep = UINT64_MAX;
    mutable std::uint64_t _tabledFrame = UINT64_MAX;
    std::uint64_t _listVersion = 0;  // counts the changes made to the list by the methods above
    mutable std::uint64_t _tabledVersion = UINT64_MAX;
};

}  // namespace game
