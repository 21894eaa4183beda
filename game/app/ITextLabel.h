#pragma once
// What the start-up utilities need of a text label: setting its text. Label components of
// the interface implement it next to engine::Component, so a field can reference one.
#include <string>

namespace game {

class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace game
