#pragma once
// The tracking-consent log. Only one phone platform asks the player for tracking consent;
// everywhere else the status is never checked, and the log says so.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class Ios14Adversting : public engine::Component {
public:
    static constexpr const char* kNotCheckedMessage =
        "Tracking authorization status not checked: this platform has no tracking-consent prompt";

    // The platform's answer to the consent prompt.
    void AuthorizationTrackingReceived(int status);

    static void Fields(engine::FieldVisitor& v, Ios14Adversting& self);

protected:
    void Start() override;
};

}  // namespace game
