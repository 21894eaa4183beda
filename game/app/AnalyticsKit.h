#pragma once
// Start-up of the publisher's game-services kit: at launch, before the first scene, the
// kit's manager is created from its resource template and kept across scene loads. The
// loading screen finds it there when it reports the start of play.
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class AnalyticsManager;

class AnalyticsKit {
public:
    AnalyticsKit() = delete;

    static constexpr std::string_view kManagerTemplate = "VRManager";

    // Creates the manager once per engine; a second call returns the one already there.
    // Throws engine::SerializationError / engine::ResourceError when the template is
    // missing or broken, and std::runtime_error when it holds no AnalyticsManager.
    static AnalyticsManager& StartUp(engine::Engine& engine);
    // The running manager, or null before StartUp.
    static AnalyticsManager* Manager(engine::Engine& engine);
};

}  // namespace game
