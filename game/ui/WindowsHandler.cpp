/*
 * Keeps the open windows as a stack of plain pointers shared by all callers: opening appends at
 * the back, and the back key takes from there. Both closing methods dereference the entries, so a
 * window must be off the list before it is destroyed.
 */
#include "game/ui/WindowsHandler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/ui/FactoryHandlerUIProvider.h"

namespace game {

REGISTER_COMPONENT(WindowsHandler, engine::Component);

void WindowsHandler::Fields(engine::FieldVisitor& v, WindowsHandler&) {
    v.method("CloseAllWindows", &WindowsHandler::CloseAll);
}

void WindowsHandler::AddOpenedWindow(engine::GameObject& window) { _openedWindows->push_back(&window); }

void WindowsHandler::RemoveOpenedWindow(engine::GameObject& window) {
    std::vector<engine::GameObject*>& windows = *_openedWindows;
    const auto at = std::find(windows.begin(), windows.end(), &window);
    if (at != windows.end()) windows.erase(at);
}

void WindowsHandler::CloseAllWindows() {
    // Hiding a window may take it off the list (OpenedWindow does): walk a copy.
    const std::vector<engine::GameObject*> windows = *_openedWindows;
    for (engine::GameObject* window : windows) window->SetActive(false);
    FactoryHandlerUIProvider::CloseOpenedBubble();
    _openedWindows->clear();
}

bool WindowsHandler::CloseTopWindow() {
    while (!_openedWindows->empty()) {
        engine::GameObject* top = _openedWindows->back();
        // Popped before it is hidden: if hiding makes the window remove itself, its entry is
        // already gone.
        _openedWindows->pop_back();
        if (!top->activeSelf()) continue;
        top->SetActive(false);
        return true;
    }
    return false;
}

void WindowsHandler::Update() {
    if (engine().input().backPressedThisFrame()) CloseTopWindow();
}

// The list is static and outlives the handler, so pointers into the departing scene must not stay
// in it.
void WindowsHandler::OnDestroy() { _openedWindows->clear(); }

}  // namespace game
