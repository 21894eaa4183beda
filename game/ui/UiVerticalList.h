#pragma once
// Stacks the shown children of its object from its top edge downwards, `_spacing` apart, each
// keeping its own height and centred across. The upgrades window's cards use it: a card bought
// leaves no gap, and copies of a card line up below the others.
//   { "type": "UiVerticalList", "fields": { "_spacing": 8, "_paddingTop": 4 } }
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class UiVerticalList : public engine::Component {
public:
    // Places the children now; LateUpdate does it every frame while the list is shown.
    void Arrange();

    static void Fields(engine::FieldVisitor& v, UiVerticalList& self);

protected:
    void LateUpdate() override { Arrange(); }

private:
    float _spacing = 0.0f;
    float _paddingTop = 0.0f;
};

}  // namespace game
