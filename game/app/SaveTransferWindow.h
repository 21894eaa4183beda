#pragma once
// The settings window's save line: "Export" copies the whole saved game to the clipboard as one
// line of text (and shows its ends), "Import" reads such a text from the clipboard, checks it
// whole and asks before replacing the current game.
//
// A confirmed import is not written here: objects that outlive scene loads (the boosters,
// the analytics kit) would write their state over it when they go. The game comes down
// instead, saving as at any quit, and the application imports the text into the closed save,
// with a backup of what it replaces, before it starts the game again (Application).
//
// Scene data:
//   { "type": "SaveTransferWindow", "fields": {
//       "_message": { "ref": 12, "component": "Text" },          // the line that says what happened
//       "_saveText": { "ref": 13, "component": "Text" },         // the exported text, shortened
//       "_confirmPanel": { "ref": 14 } } }                       // "Replace this game?" with its buttons
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SaveTransferWindow : public engine::Component {
public:
    // Button actions.
    void ExportSave();
    void ImportSave();
    void ConfirmImport();
    void CancelImport();

    // The text an import would bring in, checked; on a refusal the message says why and nothing
    // is asked. The clipboard's part of ImportSave.
    void BeginImport(std::string_view text);
    // Copies `text` with this much of its start and end shown, the middle elided.
    static std::string Shortened(std::string_view text, std::size_t ends = 28);

    // The text the player confirmed, once: the application imports it after the game came down.
    static std::optional<std::string> TakeConfirmedImport();
    bool asking() const { return _pending.has_value(); }

    static void Fields(engine::FieldVisitor& v, SaveTransferWindow& self);

protected:
    void OnDisable() override;

private:
    void Say(std::string_view id, std::string_view detail = {});

    static inline engine::SessionValue<std::optional<std::string>> _confirmed;

    engine::Text* _message = nullptr;
    engine::Text* _saveText = nullptr;
    engine::GameObject* _confirmPanel = nullptr;
    std::optional<std::string> _pending;
};

}  // namespace game
