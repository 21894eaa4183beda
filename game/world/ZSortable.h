#pragma once
// A placed object that takes part in depth sorting. Its sorting key is its foot line: the
// position's y minus `yOffset`, the distance from the position down to where the object
// stands on the floor. Lower on the screen means nearer to the viewer.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/world/EZSortingLayer.h"

namespace game {

class ZSortable : public engine::Component {
public:
    // Distance from the object's position down to its foot point; authored.
    float yOffset = 0.0f;

    EZSortingLayer layer() const { return _layer; }
    // Position y minus `yOffset` (world coordinates).
    float footLine() const;

    static void Fields(engine::FieldVisitor& v, ZSortable& self);

protected:
    void setLayer(EZSortingLayer layer) { _layer = layer; }

private:
    EZSortingLayer _layer = EZSortingLayer::layer0;
};

}  // namespace game
