/*
 * Ties a skeleton, its animation state and a scene object together. Fields loads and checks the
 * authored values, EnsureBuilt loads the data if that has not happened yet, and Build makes the
 * Skeleton and AnimationState from it. Update moves only the state's time forward. EnsurePose
 * brings the skeleton up to date when quads or the skeleton are asked for, and Render draws the
 * resulting world quads. The skeleton and state are replaced together, so references to them end
 * at the next Build.
 */
#include "engine/animation/SkeletonAnimation.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

REGISTER_COMPONENT(SkeletonAnimation, Component);

void SkeletonAnimation::Fields(FieldVisitor& v, SkeletonAnimation& self) {
    v("skeleton", self._skeletonPath);
    v("initialSkinName", self._initialSkinName);
    v("animationName", self._animationName);
    v("loop", self._loop);
    v("timeScale", self._timeScale);
    v.method("PlayOnce", &SkeletonAnimation::PlayOnce);
    v.method("PlayLoop", &SkeletonAnimation::PlayLoop);
    v.method("SetAnimationName", &SkeletonAnimation::SetAnimationName);
    v.method("SetSkin", static_cast<bool (SkeletonAnimation::*)(const std::string&)>(&SkeletonAnimation::SetSkin));

    // Check the authored names while the scene is read, so a mistake names its object and field.
    if (!v.reading() || !v.resources()) return;
    // An object without a skeleton path is valid. Data from an earlier read is dropped so that it
    // cannot outlive its path.
    if (self._skeletonPath.empty()) {
        self._data.reset();
        return;
    }
    // Turns a load error into one reported against the "skeleton" field. The two name checks below
    // search the data loaded here.
    try {
        self._data = v.resources()->LoadAsset<SkeletonData>(self._skeletonPath);
    } catch (const std::exception& e) {
        v.Fail("skeleton", e.what());
    }
    if (!self._initialSkinName.empty() && !self._data->FindSkin(self._initialSkinName))
        v.Fail("initialSkinName",
               "skeleton \"" + self._skeletonPath + "\" has no skin \"" + self._initialSkinName + "\"");
    if (!self._animationName.empty() && !self._data->FindAnimation(self._animationName))
        v.Fail("animationName",
               "skeleton \"" + self._skeletonPath + "\" has no animation \"" + self._animationName + "\"");
}

std::string SkeletonAnimation::Describe() const { return "SkeletonAnimation on '" + gameObject().name() + "'"; }

void SkeletonAnimation::Awake() { EnsureBuilt(); }

// Objects that were never active have not been awoken; the first call that needs the
// skeleton builds it.
bool SkeletonAnimation::EnsureBuilt() {
    if (_skeleton) return true;
    if (!_data) {
        // After a failed load the component stays without a skeleton until SetSkeleton or
        // SetSkeletonData supplies one.
        if (_skeletonPath.empty() || _loadFailed) return false;
        try {
            _data = engine().resources().LoadAsset<SkeletonData>(_skeletonPath);
        } catch (const std::exception& e) {
            _loadFailed = true;  // reported once, not on every call
            Log::Error(Describe() + ": " + e.what());
            return false;
        }
    }
    Build();
    return true;
}

void SkeletonAnimation::SetSkeleton(const std::string& path) {
    // Loads before any member changes, so if this throws, the old skeleton, path and animation
    // stay as they were.
    auto data = engine().resources().LoadAsset<SkeletonData>(path);
    _skeletonPath = path;
    _loadFailed = false;
    SetSkeletonData(std::move(data));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Checked before the assignment, so a null argument leaves the current skeleton in place.
    if (!data) throw std::invalid_argument(Describe() + ": no skeleton data given");
    _data = std::move(data);
    Build();
}

// Expects _data to be set. It replaces both objects, so a skin chosen later through SetSkin and
// any running animation give way to the initial ones.
void SkeletonAnimation::Build() {
    _skeleton = std::make_unique<Skeleton>(_data);
    _state = std::make_unique<AnimationState>(_data);
    // The new state counts its own versions, which could happen to equal _posedVersion, so the
    // flag has to force the first pose.
    _posed = false;
    // An unknown skin is logged and the build goes on with the default skin alone.
    if (!_initialSkinName.empty() && !_skeleton->SetSkin(_initialSkinName))
        Log::Error(Describe() + ": skeleton '" + _data->name() + "' has no skin \"" + _initialSkinName + "\"");
    if (!_animationName.empty()) _state->SetAnimation(0, _animationName, _loop);
}

Skeleton& SkeletonAnimation::skeleton() {
    if (!EnsureBuilt()) throw std::logic_error(Describe() + " has no skeleton loaded");
    // Poses first, so edits by the caller start from the current time. After changing local bone
    // values the caller must run UpdateWorldTransform for the quads to follow; the next change of
    // the state's version overwrites the edits.
    EnsurePose();
    return *_skeleton;
}

AnimationState& SkeletonAnimation::state() {
    if (!EnsureBuilt()) throw std::logic_error(Describe() + " has no skeleton loaded");
    return *_state;
}

std::string SkeletonAnimation::AnimationName() const {
    // Before the build the stored name is the answer, since Build will start it. Afterwards track
    // 0 decides, which may differ from the stored name after PlayOnce or PlayLoop.
    if (!_state) return _animationName;
    const TrackEntry* current = _state->GetCurrent(0);
    return current ? current->animationName() : std::string();
}

void SkeletonAnimation::SetAnimationName(const std::string& name) {
    // Without a skeleton the name is only kept; Build plays it once data is there.
    if (!EnsureBuilt()) {
        _animationName = name;
        return;
    }
    // Calling this every frame with one name does not restart the animation. An entry that has
    // ended, or one started with another loop setting, fails the test and is started again.
    if (const TrackEntry* current = _state->GetCurrent(0);
        current && !current->ended() && current->animationName() == name && current->loop() == _loop)
        return;
    if (name.empty()) {
        // The stored name is cleared as well, or a later Build would start the old animation
        // again.
        _animationName.clear();
        _state->ClearTrack(0);
        return;
    }
    // Copies of this object start with the animation it shows now.
    if (_state->SetAnimation(0, name, _loop)) _animationName = name;
}

void SkeletonAnimation::PlayOnce(const std::string& name) {
    if (!EnsureBuilt()) {
        Log::Error(Describe() + ": no skeleton loaded to play \"" + name + "\"");
        return;
    }
    // Starts the animation even when it is already current, unlike SetAnimationName.
    // _animationName is left alone, so a rebuild goes back to the stored animation.
    _state->SetAnimation(0, name, false);
}

void SkeletonAnimation::PlayLoop(const std::string& name) {
    if (!EnsureBuilt()) {
        Log::Error(Describe() + ": no skeleton loaded to play \"" + name + "\"");
        return;
    }
    _state->SetAnimation(0, name, true);
}

const std::vector<Skin>& SkeletonAnimation::skins() const {
    // The function returns a reference, so the empty list must outlive the call; a static one
    // does.
    static const std::vector<Skin> kNone;
    return _data ? _data->skins() : kNone;
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
    if (!EnsureBuilt()) {
        Log::Error(Describe() + ": no skeleton loaded to wear skin \"" + name + "\"");
        return false;
    }
    // No new pose is needed: the skin is consulted when quads are made, and the reset to the setup
    // pose does not touch it.
    if (_skeleton->SetSkin(name)) return true;
    Log::Error(Describe() + ": skeleton '" + _data->name() + "' has no skin \"" + name + "\"");
    return false;
}

bool SkeletonAnimation::SetSkin(std::size_t index) {
    // The order matters: _data may be null when EnsureBuilt fails, and then the second test is not
    // reached. With three skins, indices 0 to 2 pass.
    if (!EnsureBuilt() || index >= _data->skins().size()) {
        Log::Error(Describe() + ": no skin at index " + std::to_string(index) + " (the skeleton has " +
                   std::to_string(skins().size()) + ")");
        return false;
    }
    _skeleton->SetSkin(&_data->skins()[index]);
    return true;
}

void SkeletonAnimation::Update() {
    // Does not build the skeleton itself; until something else has built it there is no time to
    // advance.
    if (!_state) return;
    // A frame of 0.02 s at a timeScale of 1.5 advances the state by 0.03 s.
    _state->Update(engine().time().deltaTime() * _timeScale);
}

// Needs both _skeleton and _state. The pose is kept while the state's version is unchanged, so
// several calls for quads in one frame evaluate it once. Reset, apply, then world transforms is a
// fixed order: without the reset, values from an animation that no longer keys a bone would stay
// on it.
void SkeletonAnimation::EnsurePose() const {
    if (_posed && _posedVersion == _state->version()) return;
    _skeleton->SetToSetupPose();
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
    _posedVersion = _state->version();
    _posed = true;
}

std::vector<AttachmentQuad> SkeletonAnimation::Quads() const {
    // A const call cannot build the skeleton, so an object not built yet yields no quads.
    if (!_skeleton) return {};
    EnsurePose();
    return _skeleton->Quads();
}

std::vector<AttachmentQuad> SkeletonAnimation::WorldQuads() const {
    if (!_skeleton) return {};
    EnsurePose();
    return _skeleton->Quads(Affine2D::WorldOf(gameObject()), gameObject().position().z);
}

}  // namespace engine

namespace engine {

void SkeletonAnimation::Render(Graphics& graphics) {
    for (const AttachmentQuad& quad : WorldQuads()) {
        const Sprite* sprite = graphics.FindSprite(quad.sprite);
        // An attachment whose sprite is not found is left out and the others are still drawn.
        if (!sprite) continue;
        SpriteDraw draw;
        draw.position = {quad.position.x, quad.position.y};
        draw.size = {quad.width, quad.height};
        // The size above is the attachment's own. This scale already combines the object, the
        // bones and the attachment, so it must not be multiplied in again.
        draw.scale = {quad.scale.x, quad.scale.y};
        draw.rotation = quad.rotation;
        draw.tint = Color{quad.color.r, quad.color.g, quad.color.b, quad.color.a}.ToSdl();
        draw.z = quad.z;
        draw.space = DrawSpace::World;
        graphics.drawList().AddSprite(*sprite, draw);
    }
}

}  // namespace engine
