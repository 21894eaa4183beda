/*
 * Adds the call-recording probe to the component registry, under engine::Component.
 */
#include "engine/ui/UiTestSupport.h"

namespace ui_test {
REGISTER_COMPONENT(UiTestProbe, engine::Component);
}  // namespace ui_test
