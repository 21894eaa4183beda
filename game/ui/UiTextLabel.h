#pragma once
// An interface label as a text target, so localised elements can fill interface texts. The
// label is the authored one, else the one on this object.
//   { "type": "UiTextLabel", "fields": { "_label": {"ref": 7, "component": "Text"} } }
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ITextTarget.h"

namespace engine {
class Text;
}

namespace game {

class UiTextLabel : public engine::Component, public ITextTarget {
public:
    void SetText(const std::string& text) override;

    static void Fields(engine::FieldVisitor& v, UiTextLabel& self);

private:
    engine::Text* _label = nullptr;
};

}  // namespace game
