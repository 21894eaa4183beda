/*
 * Poses a skeleton from keyframes: each timeline is evaluated at the given time, then bone values
 * are combined with the bone's setup data and slot values are written as they are. The constructor
 * fixes the duration from the timelines, and Apply leaves the animation unchanged.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <utility>

#include "engine/animation/Skeleton.h"

namespace engine {

Animation::Animation(std::string name, std::vector<BoneTimeline> bones, std::vector<SlotTimeline> slots, float duration)
    : _name(std::move(name)), _bones(std::move(bones)), _slots(std::move(slots)) {
    // Must read the members, as the parameters have been moved from by now. A given duration of 1
    // with a last key at 1.5 becomes 1.5.
    _duration = std::max(duration, LastKeyTime());
}

float Animation::LastKeyTime() const {
    float last = 0.0f;
    for (const BoneTimeline& t : _bones)
        last = std::max({last, t.rotate.lastTime(), t.translate.lastTime(), t.scale.lastTime()});
    for (const SlotTimeline& t : _slots) {
        last = std::max(last, t.color.lastTime());
        if (!t.attachment.empty()) last = std::max(last, t.attachment.back().time);
    }
    return last;
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& t : _bones) {
        Skeleton::Bone& bone = skeleton.bones()[static_cast<std::size_t>(t.bone)];
        const BoneData& setup = *bone.data;
        // Starts from the setup value, not the current one, so repeated calls do not add up.
        if (auto v = t.rotate.Evaluate(time)) bone.rotation = setup.rotation + (*v)[0];
        if (auto v = t.translate.Evaluate(time)) {
            bone.x = setup.x + (*v)[0];
            bone.y = setup.y + (*v)[1];
        }
        if (auto v = t.scale.Evaluate(time)) {
            bone.scaleX = setup.scaleX * (*v)[0];
            bone.scaleY = setup.scaleY * (*v)[1];
        }
    }
    for (const SlotTimeline& t : _slots) {
        Skeleton::Slot& slot = skeleton.slots()[static_cast<std::size_t>(t.slot)];
        if (auto v = t.color.Evaluate(time)) slot.color = Rgba{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
        // Attachments switch at their keys: the last key at or before `time` wins.
        auto after = std::upper_bound(t.attachment.begin(), t.attachment.end(), time,
                                      [](float at, const AttachmentKey& k) { return at < k.time; });
        // Before the first key the slot keeps its attachment.
        if (after != t.attachment.begin()) slot.attachment = std::prev(after)->name;
    }
}

}  // namespace engine
