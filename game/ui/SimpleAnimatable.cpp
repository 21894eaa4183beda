/*
 * Plays one of the object's authored scale curves by index, through a single BasicAnimations that
 * is built on first need and reused by later calls.
 */
#include "game/ui/SimpleAnimatable.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

REGISTER_COMPONENT(SimpleAnimatable, engine::Component);

void SimpleAnimatable::Fields(engine::FieldVisitor& v, SimpleAnimatable& self) {
    v("_curves", self._curves);
    v.method("AnimateScale", &SimpleAnimatable::AnimateScale);
}

// If an action has already called in, the helper exists and this changes nothing.
void SimpleAnimatable::Start() { Animations(); }

// Made when the component starts; an action may call in before that, in the frame it appears.
BasicAnimations& SimpleAnimatable::Animations() {
    if (!_basicAnimations) _basicAnimations.emplace(*this);
    return *_basicAnimations;
}

void SimpleAnimatable::AnimateScale(int curveIdx) {
    // With three curves, 0 to 2 pass, while -1 and 3 are logged and leave the scale alone; an
    // empty set rejects every index.
    if (curveIdx < 0 || static_cast<std::size_t>(curveIdx) >= _curves.size()) {
        engine::Log::Error("SimpleAnimatable on '" + gameObject().name() + "': no curve " + std::to_string(curveIdx) +
                           " (it has " + std::to_string(_curves.size()) + ")");
        return;
    }
    Animations().AnimateScale(transform(), _curves[static_cast<std::size_t>(curveIdx)], false, 1.0f);
}

}  // namespace game
