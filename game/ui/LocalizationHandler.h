#pragma once
// Placed in the scenes. The first handler created loads the localisation table; every handler
// reads the current language again from the saved choice, and offers the language switch to
// buttons and the settings window's language choice.
//   Configured calls: "ChangeLocalization" with the language's number (0 English, 1 Russian),
//   "ToggleLocalization" without an argument to switch between the two.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class ResourceStore;
}

namespace game {

class LocalizationHandler : public engine::Component {
public:
    // Sets the language with this ELocalization value; other numbers are ignored with a warning.
    void ChangeLocalization(int id);
    // Switches between the two languages: English becomes Russian, anything else English.
    void ChangeLocalization();

    // The resource path of the table: the main configuration's localisation folder, "/", and the
    // table's name ("Configs/Localization/Localization"). Throws engine::ResourceError when the
    // main configuration cannot be read.
    static std::string LocalizationAssetPath(engine::ResourceStore& resources);

    static void Fields(engine::FieldVisitor& v, LocalizationHandler& self);

protected:
    void Awake() override;

private:
    void ToggleLocalization() { ChangeLocalization(); }
};

}  // namespace game
