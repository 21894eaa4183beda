#pragma once
// Plays a skeleton's animation once and hides the skeleton's object when it completes: for
// one-shot effects started from scene actions. Sits on the object of the SkeletonAnimation.
//
// Scene field: "_animationName" ("" plays the skeleton's current animation).
// Scene-callable: PlayAnimationAndDisable.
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

class PlayAndDisable : public engine::Component {
public:
    // Shows the object and plays the animation once on the first track; hides the object when
    // it completes. Called again before that, it starts over. An animation the skeleton does
    // not have (logged) hides the object at once, as nothing will play.
    void PlayAnimationAndDisable();

    const std::string& animationName() const { return _animationName; }
    void setAnimationName(std::string name) { _animationName = std::move(name); }

    static void Fields(engine::FieldVisitor& v, PlayAndDisable& self);

protected:
    void OnDestroy() override;

private:
    void OnComplete(engine::TrackEntry& entry);
    void StopListening();

    std::string _animationName;
    std::shared_ptr<engine::TrackEntry> _listened;
    engine::Subscription _complete;  // to _listened
};

}  // namespace game
