// The game's tables: the first byte picks the table, the rest is its JSON. Any document is read
// or refused with an exception naming the file and field, seeded with the real tables.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/app/SceneLoadingData.h"
#include "game/config/DConfig.h"
#include "game/config/DLevelSettings.h"
#include "game/config/DProgression.h"
#include "game/ui/DLocalization.h"
#include "game/upgrades/DPersistentBoosters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), true);
    (void)quiet;
    if (size == 0) return 0;
    const nlohmann::json document = nlohmann::json::parse(data + 1, data + size, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) return 0;
    const std::string file = "fuzz.json";
    try {
        switch (data[0] % 6) {
            case 0: (void)game::DLevelSettings::FromJson(document, file); break;
            case 1: (void)game::DConfig::FromJson(document, file); break;
            case 2: (void)game::DProgression::FromJson(document, file); break;
            case 3: (void)game::DPersistentBoosters::FromJson(document, file); break;
            case 4: (void)game::DLocalization::FromJson(document, file); break;
            case 5: (void)game::SceneLoadingData::FromJson(document, file); break;
        }
    } catch (const std::exception&) {
        // Refused, as a bad table is.
    }
    return 0;
}
