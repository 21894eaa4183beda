/*
 * Defines the shared log pointer, null at start, and registers Recorder as a component.
 */
#include "SceneTestComponents.h"

namespace scene_test {
std::vector<std::string>* Recorder::log = nullptr;
REGISTER_COMPONENT(Recorder, engine::Component);
}  // namespace scene_test
