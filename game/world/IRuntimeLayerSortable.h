#pragma once
// Implemented by objects that move at run time (the characters) and place themselves in depth
// against their sorter's list; the sorter hands itself to them when it sorts the scene.

namespace game {

class ZSorter;

class IRuntimeLayerSortable {
public:
    virtual ~IRuntimeLayerSortable() = default;
    virtual ZSorter* zSorter() const = 0;
    virtual void setZSorter(ZSorter* sorter) = 0;
};

}  // namespace game
