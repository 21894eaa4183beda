#pragma once
// Put on a window object: while the window is shown it is listed with WindowsHandler, so the
// back key and CloseAllWindows reach it however it was opened (a button, the autoplayer).
// Hiding or destroying the window takes its entry off again, so the list never holds a
// window that is gone.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class OpenedWindow : public engine::Component {
public:
    static void Fields(engine::FieldVisitor& v, OpenedWindow& self);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _listed = false;
};

}  // namespace game
