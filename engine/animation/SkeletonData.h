#pragma once
// The shared, read-only description of a skeleton: bones, slots, skins and animations. One
// instance per file is loaded through the resource store and shared by every object that
// shows it:
//   auto data = engine().resources().LoadAsset<SkeletonData>("Characters/hero");
// The file format is described in SkeletonJson.h.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/BoneData.h"
#include "engine/animation/Skin.h"
#include "engine/animation/SlotData.h"

namespace engine {

class SkeletonData {
public:
    SkeletonData() = default;
    // The parts must be consistent (parents before children, indices in range); the file
    // reader checks them. A skin named "default" is moved to the front of the skin list.
    SkeletonData(std::string name, std::vector<BoneData> bones, std::vector<SlotData> slots, std::vector<Skin> skins,
                 std::vector<Animation> animations);

    // Reads a skeleton file; throws ResourceError naming the resource and the field at fault.
    static SkeletonData FromJson(const nlohmann::json& json, const std::string& path);

    const std::string& name() const { return _name; }
    const std::vector<BoneData>& bones() const { return _bones; }
    const std::vector<SlotData>& slots() const { return _slots; }
    // Every skin, the default one (if any) first.
    const std::vector<Skin>& skins() const { return _skins; }
    const std::vector<Animation>& animations() const { return _animations; }

    // Indices, or -1 when there is none of that name.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* defaultSkin() const;
    const Animation* FindAnimation(std::string_view name) const;

private:
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<Skin> _skins;
    std::vector<Animation> _animations;
};

}  // namespace engine
