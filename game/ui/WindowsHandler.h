#pragma once
// The level's open windows (offline revenue, settings, upgrades, boosters, moving out), kept
// in one process-wide list in the order they opened, so that all of them can be closed at
// once and the back key (Escape) can close the one opened last. A window listed twice is
// hidden twice and needs two removals. The level scene carries one handler; when it goes
// with its scene the list is emptied without hiding anything.
//   Configured call: "CloseAllWindows".
#include <vector>

#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class GameObject;
}

namespace game {

class WindowsHandler : public engine::Component {
public:
    static const std::vector<engine::GameObject*>& openedWindows() { return _openedWindows; }

    // Appends the window to the list.
    static void AddOpenedWindow(engine::GameObject& window);
    // Removes the window's first entry, if it has one.
    static void RemoveOpenedWindow(engine::GameObject& window);
    // Hides every listed window in list order, closes the open station bubble, empties the list.
    static void CloseAllWindows();
    // Hides the window opened last and drops its entry; entries of windows already hidden
    // some other way are dropped on the way. False when no listed window was shown.
    static bool CloseTopWindow();

    static void Fields(engine::FieldVisitor& v, WindowsHandler& self);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void CloseAll() { CloseAllWindows(); }

    static inline engine::SessionValue<std::vector<engine::GameObject*>> _openedWindows;
};

}  // namespace game
