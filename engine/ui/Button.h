#pragma once
// A button: a tap released over it while it is usable clicks it. A click runs the configured
// actions of the scene data first, then raises onClick.
//   "_onClick": [ { "target": { "ref": 12 }, "component": "FactoryHandler", "method": "TryOpenFactory" } ]
#include "engine/core/Event.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    static void Fields(FieldVisitor& v, Button& self);

    Event<> onClick;
    ActionList& onClickActions() { return _onClick; }
    const ActionList& onClickActions() const { return _onClick; }

    // Clicks the button as a tap would: nothing happens while it is not usable.
    void Click();

    void HandlePointerClick(const PointerEvent& e) override;

private:
    ActionList _onClick;
};

}  // namespace engine
