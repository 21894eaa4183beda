#pragma once
// Caps the frame rate when the scene comes up.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class FPSLocker : public engine::Component {
public:
    int target() const { return _target; }
    static void Fields(engine::FieldVisitor& v, FPSLocker& self);

protected:
    void Awake() override;

private:
    int _target = 60;  // frames per second
};

}  // namespace game
