#pragma once
// One text label whose text is the table's text of `_id`, refreshed at every language change.
// Scene data: { "type": "SimpleLocalizable", "fields": { "_id": "settings_window_title",
//               "_text": { "ref": 7 } } } where object 7 has a component implementing ITextTarget.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/ILocalizable.h"
#include "game/common/ITextTarget.h"

namespace game {

class SimpleLocalizable : public engine::Component, public ILocalizable {
public:
    const std::string& id() const { return _id; }
    void setId(std::string id) { _id = std::move(id); }
    ITextTarget* text() const { return _text; }
    void setText(ITextTarget* text) { _text = text; }

    // Sets the label to the text of `_id`; with no id or no label it leaves the label as it is.
    void Localize() override;

    static void Fields(engine::FieldVisitor& v, SimpleLocalizable& self);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string _id;
    ITextTarget* _text = nullptr;
};

}  // namespace game
