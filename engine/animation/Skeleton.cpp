/*
 * Keeps the posed copy of a shared skeleton and turns it into quads to draw. Bones and slots run
 * parallel to the lists in the data, so an index means the same in both. A pose is made in steps:
 * reset to the setup values, let a caller change local values, then call UpdateWorldTransform,
 * since Quads reads the world transforms and not the local values. Attachments are held as names
 * and looked up in the skins when they are needed.
 */
#include "engine/animation/Skeleton.h"

#include <stdexcept>
#include <utility>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) throw std::invalid_argument("a skeleton needs its data");
    _bones.resize(_data->bones().size());
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        // Points into the data's own list; the shared pointer in _data keeps that list alive as
        // long as this skeleton.
        _bones[i].data = &_data->bones()[i];
        _bones[i].parent = _data->bones()[i].parent;
    }
    _slots.resize(_data->slots().size());
    for (std::size_t i = 0; i < _slots.size(); ++i) _slots[i].data = &_data->slots()[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Skeleton::Bone* Skeleton::FindBone(std::string_view name) {
    const int i = _data->FindBone(name);
    return i < 0 ? nullptr : &_bones[static_cast<std::size_t>(i)];
}
const Skeleton::Bone* Skeleton::FindBone(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindBone(name);
}
Skeleton::Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = _data->FindSlot(name);
    return i < 0 ? nullptr : &_slots[static_cast<std::size_t>(i)];
}
const Skeleton::Slot* Skeleton::FindSlot(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = _data->FindSkin(name);
    if (!skin) return false;
    _skin = skin;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : _bones) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : _slots) {
        s.color = s.data->color;
        s.attachment = s.data->attachment;
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents precede their children in the data, so one pass in order suffices.
    for (Bone& b : _bones) {
        const Affine2D local = Affine2D::FromTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // The parent's world is already this pass's value here. A child listed before its parent
        // would pick up the previous one.
        b.world = b.parent < 0 ? local : _bones[static_cast<std::size_t>(b.parent)].world * local;
    }
}

const SpriteAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (_skin)
        if (const SpriteAttachment* a = _skin->Find(slot, name)) return a;
    // Comparing with _skin avoids a second search when the default skin is itself the one worn.
    if (const Skin* def = _data->defaultSkin(); def && def != _skin) return def->Find(slot, name);
    return nullptr;
}

const SpriteAttachment* Skeleton::CurrentAttachment(int slot) const {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned number
    // and throws too.
    return GetAttachment(slot, _slots.at(static_cast<std::size_t>(slot)).attachment);
}

std::vector<AttachmentQuad> Skeleton::Quads(const Affine2D& toWorld, float z) const {
    std::vector<AttachmentQuad> out;
    out.reserve(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        const SpriteAttachment* a = GetAttachment(static_cast<int>(i), slot.attachment);
        if (!a) continue;
        AttachmentQuad q;
        q.slot = slot.data->name;
        q.attachment = a->name;
        q.sprite = a->sprite;
        q.width = a->width;
        q.height = a->height;
        // Applies right to left: attachment to bone, bone to skeleton, skeleton to the target
        // space. Position, rotation and scale below are all taken from this product.
        q.transform = toWorld * _bones[static_cast<std::size_t>(slot.data->bone)].world * a->Local();
        q.position = q.transform.Translation();
        q.rotation = q.transform.RotationDegrees();
        q.scale = {q.transform.ScaleX(), q.transform.ScaleY()};
        // Both tints count: a slot alpha of 0.5 on an attachment alpha of 0.5 gives 0.25.
        q.color = slot.color * a->color;
        q.z = z;
        out.push_back(q);
    }
    return out;
}

}  // namespace engine
