/*
 * Copies the saved game out through the clipboard and takes one back in after a question to the
 * player. BeginImport checks the text and holds it in _pending while the confirm panel is open;
 * ConfirmImport moves it to the static _confirmed and asks the engine to quit; TakeConfirmedImport
 * then hands it over. The store is not written here. Exporting, starting another import and
 * disabling the window all go through CancelImport, which drops an open question.
 */
#include "game/app/SaveTransferWindow.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/SaveText.h"
#include "game/app/SaveTransfer.h"
#include "game/app/SavedGameCheck.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(SaveTransferWindow, engine::Component);

void SaveTransferWindow::Fields(engine::FieldVisitor& v, SaveTransferWindow& self) {
    v("_message", self._message);
    v("_saveText", self._saveText);
    v("_confirmPanel", self._confirmPanel);
    v.method("ExportSave", &SaveTransferWindow::ExportSave);
    v.method("ImportSave", &SaveTransferWindow::ImportSave);
    v.method("ConfirmImport", &SaveTransferWindow::ConfirmImport);
    v.method("CancelImport", &SaveTransferWindow::CancelImport);
}

std::string SaveTransferWindow::Shortened(std::string_view text, std::size_t ends) {
    // With `ends` at 28, a text of up to 57 bytes is returned whole; one of 58 becomes its first
    // 28 and last 28 bytes around the ellipsis.
    if (text.size() <= 2 * ends + 1) return std::string(text);
    return std::string(text.substr(0, ends)) + "\u2026" + std::string(text.substr(text.size() - ends));
}

void SaveTransferWindow::Say(std::string_view id, std::string_view detail) {
    if (!_message) return;
    std::string line = LocalizationManager::GetLocalized(id);
    if (!detail.empty()) line += "\n" + std::string(detail);
    _message->setText(std::move(line));
}

void SaveTransferWindow::ExportSave() {
    CancelImport();
    const std::string text = SaveTransfer::Export(engine().store());
    if (_saveText) _saveText->setText(Shortened(text));
    if (engine::Clipboard::SetText(text)) {
        Say("save_copied");
    } else {
        // The whole text still reaches the player: the log keeps it.
        engine::Log::Info("The save as text (no clipboard to copy it to): " + text);
        Say("save_not_copied");
    }
}

void SaveTransferWindow::ImportSave() {
    const std::optional<std::string> text = engine::Clipboard::Text();
    if (!text) {
        CancelImport();
        Say("save_clipboard_empty");
        return;
    }
    BeginImport(*text);
}

void SaveTransferWindow::BeginImport(std::string_view text) {
    CancelImport();
    try {
        // These are the same two checks SaveTransfer::Import runs later, done here so that a
        // refusal reaches the player while the window is still open. The entries are then dropped,
        // as only the text is kept.
        const SaveTransfer::Entries entries = SaveTransfer::Read(text);
        const engine::ResourceStore& resources = engine().resources();
        SaveTransfer::CheckPlayable(entries, [&](const engine::KeyValueStore& store) {
            return SavedGameCheck::Check(store, resources);
        });
    } catch (const SaveText::Error& e) {
        engine::Log::Warning(std::string("The text on the clipboard is no save to import: ") + e.what());
        Say("save_import_refused", e.what());
        return;
    }
    _pending = std::string(text);
    if (_saveText) _saveText->setText(Shortened(text));
    Say("save_import_ask");
    if (_confirmPanel) _confirmPanel->SetActive(true);
}

void SaveTransferWindow::ConfirmImport() {
    if (!_pending) return;
    engine::Log::Info("Import confirmed: the game comes down, takes the imported save and starts again");
    _confirmed = std::move(_pending);
    // A moved-from optional still counts as holding a value, so without this asking() would stay
    // true.
    _pending.reset();
    engine().RequestQuit();
}

void SaveTransferWindow::CancelImport() {
    _pending.reset();
    if (_confirmPanel) _confirmPanel->SetActive(false);
}

void SaveTransferWindow::OnDisable() {
    // A question left open with the window closed is no answer.
    CancelImport();
}

std::optional<std::string> SaveTransferWindow::TakeConfirmedImport() {
    std::optional<std::string> text = std::move(_confirmed.Get());
    // The move alone would leave an emptied string behind; this clearing is what makes a second
    // call return nothing.
    _confirmed = std::nullopt;
    return text;
}

}  // namespace game
