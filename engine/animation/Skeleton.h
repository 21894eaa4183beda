#pragma once
// One posed instance of a SkeletonData: the current local values and world transforms of its
// bones, the tint and attachment of each slot, and the skin it wears. Each evaluation starts
// from the setup pose and lets the playing animations override what they key.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AttachmentQuad.h"
#include "engine/animation/SkeletonData.h"

namespace engine {

class Skeleton {
public:
    struct Bone {
        const BoneData* data = nullptr;
        int parent = -1;
        float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
        Affine2D world;  // bone space to skeleton space, valid after UpdateWorldTransform
        Vec2 WorldPosition() const { return world.Translation(); }
        float WorldRotation() const { return world.RotationDegrees(); }
        // The end of the bone along its length, in skeleton space.
        Vec2 TipPosition() const { return world.Apply({data->length, 0.0f}); }
    };
    struct Slot {
        const SlotData* data = nullptr;
        Rgba color;
        std::string_view attachment;  // the attachment name shown; empty: nothing
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    // The skin worn, or null for the default skin alone.
    const Skin* skin() const { return _skin; }
    // A skin of this skeleton's data, or null for the default skin alone. Attachments are
    // looked up by name in the worn skin and then in the default skin, so the change shows at once.
    void SetSkin(const Skin* skin) { _skin = skin; }
    // False (and nothing changes) when the data has no skin of that name.
    bool SetSkin(std::string_view name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Computes every bone's world transform from the local values, parents first.
    void UpdateWorldTransform();

    // The attachment a slot shows for a name: the worn skin's, else the default skin's.
    const SpriteAttachment* GetAttachment(int slot, std::string_view name) const;
    const SpriteAttachment* CurrentAttachment(int slot) const;

    // The visible attachments in drawing order, in skeleton space (after UpdateWorldTransform).
    std::vector<AttachmentQuad> Quads() const { return Quads(Affine2D{}, 0.0f); }
    // The same, mapped through `toWorld` and stamped with the depth `z`.
    std::vector<AttachmentQuad> Quads(const Affine2D& toWorld, float z) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    const Skin* _skin = nullptr;
};

}  // namespace engine
