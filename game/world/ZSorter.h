#pragma once
// Assigns draw depths to a restaurant's placed objects, layer by layer: within a layer an
// object lower on the screen (smaller foot line) is nearer, and every layer lies wholly in
// front of the layers below it. Sorting runs on the scene when it is authored; at run time
// the depths stored with the scene are used, and walking characters place themselves against
// the list of sortables.
#include <cstddef>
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

    static void Fields(engine::FieldVisitor& v, ZSorter& self);

private:
    static void QuickSort(std::vector<ZSortable*>& list, std::ptrdiff_t indexLow, std::ptrdiff_t indexHigh);
    static std::ptrdiff_t Partition(std::vector<ZSortable*>& list, std::ptrdiff_t low, std::ptrdiff_t high);
    void SortZ(const std::vector<ZSortable*>& list);
    void CheckLayer(const std::vector<ZSortable*>& group, EZSortingLayer layer);

    std::vector<ZSortable*> _sortables;
};

}  // namespace game
