#pragma once
// A skeleton shown on a scene object and animated from the engine frame: the component that
// characters, effects and interface pointers carry. Scene fields:
//   "skeleton"        resource path of the skeleton file ("Characters/hero")
//   "initialSkinName" skin worn from the start ("" for the default skin)
//   "animationName"   animation played on track 0 from the start ("" for none)
//   "loop"            whether animations started through AnimationName loop (default false)
//   "timeScale"       speed factor on the frame time (default 1)
// A bad path, skin or animation name fails the scene load with the object and field named.
// Time advances in Update by the frame's duration × timeScale, so completion events arrive the
// same way with or without rendering; the pose is evaluated only when someone asks for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/animation/AttachmentQuad.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonData.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class SkeletonAnimation : public Component, public IRenderable {
public:
    // Draws the posed attachments in slot order at the object's depth.
    void Render(Graphics& graphics) override;

    static void Fields(FieldVisitor& v, SkeletonAnimation& self);

    // Loads the skeleton file through the resource store and starts it afresh: setup pose,
    // initial skin, initial animation. Throws ResourceError when the file cannot be used.
    // Listeners of the previous animation state are not carried over.
    void SetSkeleton(const std::string& path);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    // Whether a skeleton is loaded. It is built when the object is awoken, or by the first
    // call that needs it; without a skeleton file SetAnimationName only stores the name.
    bool valid() const { return _skeleton != nullptr; }
    const std::string& skeletonPath() const { return _skeletonPath; }
    const SkeletonData* skeletonData() const { return _data.get(); }

    // The skeleton posed for the current time. Edits to it last until the next evaluation.
    // Both throw std::logic_error when no skeleton is loaded.
    Skeleton& skeleton();
    AnimationState& state();

    // The name of track 0's current animation ("" when none); before a skeleton is loaded,
    // the name that will play.
    std::string AnimationName() const;
    // Plays `name` on track 0 with the `loop` setting, except when that animation is already
    // current with that setting: then it keeps running. "" clears track 0.
    void SetAnimationName(const std::string& name);
    bool loop() const { return _loop; }
    // For the next animation started through SetAnimationName; the current one is unchanged.
    void setLoop(bool loop) { _loop = loop; }
    float timeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }
    const std::string& initialSkinName() const { return _initialSkinName; }
    void setInitialSkinName(std::string name) { _initialSkinName = std::move(name); }

    // Restart `name` on track 0, once or looping (also callable from authored actions).
    void PlayOnce(const std::string& name);
    void PlayLoop(const std::string& name);

    // The skins of the loaded data, the default one first; empty without a skeleton.
    const std::vector<Skin>& skins() const;
    // False (logged) for an unknown name or an index out of range; the look is unchanged then.
    bool SetSkin(const std::string& name);
    bool SetSkin(std::size_t index);
    // The worn skin, or null for the default skin alone.
    const Skin* skin() const { return _skeleton ? _skeleton->skin() : nullptr; }

    // The visible attachments in drawing order, in skeleton space and in world space (through
    // the object's world transform, with its world z as depth).
    std::vector<AttachmentQuad> Quads() const;
    std::vector<AttachmentQuad> WorldQuads() const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool EnsureBuilt();
    void Build();
    void EnsurePose() const;
    std::string Describe() const;

    std::string _skeletonPath;
    std::string _initialSkinName;
    std::string _animationName;
    bool _loop = false;
    float _timeScale = 1.0f;

    std::shared_ptr<const SkeletonData> _data;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    mutable std::uint64_t _posedVersion = 0;
    mutable bool _posed = false;
    bool _loadFailed = false;
};

}  // namespace engine
