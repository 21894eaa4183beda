#pragma once
// A row of the interface layout whose preferred width can be set: a bubble's icon row.
namespace game {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const = 0;
    // -1 removes the preference: the layout sizes the row to its content.
    virtual void setPreferredWidth(float width) = 0;
};

}  // namespace game
