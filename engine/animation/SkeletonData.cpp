/*
 * Holds the parts of a skeleton and finds them by name. The constructor takes over finished lists
 * and moves the default skin to the front, which defaultSkin relies on. Bones and slots are found
 * as indices, because other parts refer to them by position; skins and animations are found as
 * pointers into the lists held here.
 */
#include "engine/animation/SkeletonData.h"

#include <algorithm>
#include <utility>

#include "engine/animation/SkeletonJson.h"

namespace engine {

SkeletonData::SkeletonData(std::string name, std::vector<BoneData> bones, std::vector<SlotData> slots,
                           std::vector<Skin> skins, std::vector<Animation> animations)
    : _name(std::move(name)),
      _bones(std::move(bones)),
      _slots(std::move(slots)),
      _skins(std::move(skins)),
      _animations(std::move(animations)) {
    // Callers pick skins by index and skip the first as the plain look, so the default skin
    // leads whatever order the file lists them in.
    auto def = std::find_if(_skins.begin(), _skins.end(), [](const Skin& s) { return s.name() == "default"; });
    // Moves the one skin forward and keeps the order of the rest: hat, red, default, blue becomes
    // default, hat, red, blue.
    if (def != _skins.end()) std::rotate(_skins.begin(), def, std::next(def));
}

SkeletonData SkeletonData::FromJson(const nlohmann::json& json, const std::string& path) {
    return SkeletonJson::Read(json, path);
}

// The index also fits a Skeleton's own bone list, which has the same order.
int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers to an element of _skins, so it is good only while this object lives.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : _skins)
        if (s.name() == name) return &s;
    return nullptr;
}

const Skin* SkeletonData::defaultSkin() const {
    // Looking at the first skin is enough, since the constructor has put the default one there.
    // Null means the skeleton has none.
    return !_skins.empty() && _skins.front().name() == "default" ? &_skins.front() : nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : _animations)
        if (a.name() == name) return &a;
    return nullptr;
}

}  // namespace engine
