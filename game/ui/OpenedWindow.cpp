#include "game/ui/OpenedWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/WindowsHandler.h"

namespace game {

REGISTER_COMPONENT(OpenedWindow, engine::Component);

void OpenedWindow::Fields(engine::FieldVisitor&, OpenedWindow&) {}

void OpenedWindow::OnEnable() {
    WindowsHandler::AddOpenedWindow(gameObject());
    _listed = true;
}

void OpenedWindow::OnDisable() {
    // Also runs when the window is destroyed while shown.
    if (!_listed) return;
    WindowsHandler::RemoveOpenedWindow(gameObject());
    _listed = false;
}

}  // namespace game
