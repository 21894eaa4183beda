/*
 * Registers the tests' text label with the engine's component registry.
 */
#include "tests/game/ui/LocalizationTestSupport.h"

#include "engine/scene/ComponentRegistry.h"

namespace localization_test {
REGISTER_COMPONENT(TestTextLabel, engine::Component);
}
