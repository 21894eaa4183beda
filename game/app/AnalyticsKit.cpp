/*
 * Finds the analytics manager in the engine or creates it from its template, holding no pointer of
 * its own, so the engine's objects alone decide whether it is running.
 */
#include "game/app/AnalyticsKit.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "game/app/AnalyticsManager.h"

namespace game {

AnalyticsManager* AnalyticsKit::Manager(engine::Engine& engine) {
    return engine.FindObjectOfType<AnalyticsManager>(true);
}

AnalyticsManager& AnalyticsKit::StartUp(engine::Engine& engine) {
    if (AnalyticsManager* running = Manager(engine)) return *running;
    engine::GameObject& object = engine.InstantiateResource(std::string(kManagerTemplate));
    auto* manager = object.GetComponentInChildren<AnalyticsManager>(true);
    if (!manager) {
        // The new object goes before the throw, so a failed start leaves no half-made kit behind.
        engine.Destroy(object);
        throw std::runtime_error("template \"" + std::string(kManagerTemplate) + "\" has no AnalyticsManager");
    }
    engine.DontDestroyOnLoad(object);
    return *manager;
}

}  // namespace game
