#pragma once
// A named animation: keyframed timelines for bones (rotation, translation, scale) and slots
// (colour, attachment). Rotation and translation are added to the bone's setup values and
// scale multiplies them, so one animation fits skeletons of different proportions; colour and
// attachment replace the slot's values. Its duration is the time of its last key unless the
// data gives a longer one.
#include <string>
#include <vector>

#include "engine/animation/Keyframes.h"

namespace engine {

class Skeleton;

class Animation {
public:
    struct BoneTimeline {
        int bone = 0;
        Keyframes rotate;     // value[0]: degrees
        Keyframes translate;  // value[0..1]: x, y
        Keyframes scale;      // value[0..1]: x, y
    };
    struct AttachmentKey {
        float time = 0.0f;
        std::string name;  // empty: the slot shows nothing
    };
    struct SlotTimeline {
        int slot = 0;
        Keyframes color;  // value: r, g, b, a
        std::vector<AttachmentKey> attachment;
    };

    Animation() = default;
    Animation(std::string name, std::vector<BoneTimeline> bones, std::vector<SlotTimeline> slots, float duration);

    const std::string& name() const { return _name; }
    float duration() const { return _duration; }
    const std::vector<BoneTimeline>& boneTimelines() const { return _bones; }
    const std::vector<SlotTimeline>& slotTimelines() const { return _slots; }
    // The time of the last key over all timelines.
    float LastKeyTime() const;

    // Poses the bones and slots this animation keys at `time` (seconds from its start, not
    // wrapped); the rest keep what the skeleton holds, normally the setup pose.
    void Apply(Skeleton& skeleton, float time) const;

private:
    std::string _name;
    std::vector<BoneTimeline> _bones;
    std::vector<SlotTimeline> _slots;
    float _duration = 0.0f;
};

}  // namespace engine
