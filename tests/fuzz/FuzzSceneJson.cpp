// Scene files: any document is built into a scene or refused with an exception that names the
// file (never a crash, a hang or a leak), seeded with the game's real scenes.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* eng = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return new engine::Engine();
    }();
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) return 0;
    try {
        engine::Scene scene(*eng, "Fuzz");
        engine::SceneSerializer::Read(*eng, scene, document, "fuzz.json");
    } catch (const std::exception&) {
        // Refused, as a bad file is.
    }
    return 0;
}
