#pragma once
// A named set of attachments, each for one slot under an attachment name. A skeleton shows
// its current skin's attachment for a name and falls back to the default skin's, so a skin
// only lists what it changes (a customer's skin tone, a station's item).
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/SpriteAttachment.h"

namespace engine {

class Skin {
public:
    struct Entry {
        int slot = 0;
        SpriteAttachment attachment;
    };

    Skin() = default;
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    // Adds or replaces the attachment named `attachment.name` for the slot.
    void Set(int slot, SpriteAttachment attachment);
    const SpriteAttachment* Find(int slot, std::string_view attachmentName) const;
    bool Has(int slot, std::string_view attachmentName) const { return Find(slot, attachmentName) != nullptr; }
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::string _name;
    std::vector<Entry> _entries;  // a few per skin: a linear search is the fastest lookup
};

}  // namespace engine
