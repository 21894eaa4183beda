/*
 * Keeps at most one attachment for each pair of slot and name, found by a linear scan.
 */
#include "engine/animation/Skin.h"

#include <utility>

namespace engine {

void Skin::Set(int slot, SpriteAttachment attachment) {
    for (Entry& e : _entries)
        if (e.slot == slot && e.attachment.name == attachment.name) {
            e.attachment = std::move(attachment);
            return;
        }
    _entries.push_back(Entry{slot, std::move(attachment)});
}

// A later Set that appends may move the entries, so don't hold the pointer across it.
const SpriteAttachment* Skin::Find(int slot, std::string_view attachmentName) const {
    for (const Entry& e : _entries)
        if (e.slot == slot && e.attachment.name == attachmentName) return &e.attachment;
    return nullptr;
}

}  // namespace engine
