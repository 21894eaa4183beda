#pragma once
// One entry of a drop-down: its text and an optional sprite name.
#include <string>

#include "engine/scene/FieldVisitor.h"

namespace engine {

struct DropdownOption {
    std::string text;
    std::string image;

    static void Fields(FieldVisitor& v, DropdownOption& self) {
        v("text", self.text);
        v("image", self.image);
    }
    friend bool operator==(const DropdownOption&, const DropdownOption&) = default;
};

}  // namespace engine
