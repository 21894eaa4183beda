#pragma once
// A short text drawn in the world at its object (a worker's price, a tip's amount), with an
// optional icon in front of it.
#include <string>

#include "engine/graphics/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ITextTarget.h"

namespace game {

class WorldLabel : public engine::Component, public ITextTarget, public engine::IRenderable {
public:
    static void Fields(engine::FieldVisitor& v, WorldLabel& self);
    void SetText(const std::string& text) override { _text = text; }
    const std::string& text() const { return _text; }
    void Render(engine::Graphics& graphics) override;

private:
    std::string _text;
    int _fontSize = 20;
    engine::Color _color{1, 1, 1, 1};
    bool _bold = true;
    std::string _icon;
    bool _background = true;
};

}  // namespace game
