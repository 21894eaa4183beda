#pragma once
// An occasional idle variation for a skeleton that otherwise idles: it loops `_idleName`, and
// every `_offset` seconds of fixed steps plays `_activeIdleName` once, then loops the idle
// again and starts counting afresh. Sits on the object of the SkeletonAnimation it drives.
//
// When something else replaces the variation before it completes, the handler lets go of it
// and counts `_offset` again, so it never waits for a completion that cannot come.
//
// Scene fields: "_idleName", "_activeIdleName", "_offset" (seconds, default 2).
#include <memory>
#include <string>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class ActiveIdleHandler : public engine::Component {
public:
    const std::string& idleName() const { return _idleName; }
    const std::string& activeIdleName() const { return _activeIdleName; }
    void setNames(std::string idleName, std::string activeIdleName) {
        _idleName = std::move(idleName);
        _activeIdleName = std::move(activeIdleName);
    }
    float offset() const { return _offset; }
    void setOffset(float seconds) { _offset = seconds; }
    // Seconds left until the next variation (zero or less while it is due or playing).
    float timer() const { return _timer; }

    static void Fields(engine::FieldVisitor& v, ActiveIdleHandler& self);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnActiveIdleComplete(engine::TrackEntry& entry);
    void OnActiveIdleEnd(engine::TrackEntry& entry);
    void StopListening();
    void PlayIdle();

    std::string _idleName;
    std::string _activeIdleName;
    float _offset = 2.0f;

    engine::SkeletonAnimation* _skeleton = nullptr;
    float _timer = 0.0f;
    // The variation being waited for.
    std::shared_ptr<engine::TrackEntry> _listened;
    engine::Subscription _complete;  // to _listened
    engine::Subscription _end;
};

}  // namespace game
