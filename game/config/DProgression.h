#pragma once
// A station line's planned progression, one row per level: a table used while authoring level
// settings (found under the main configuration's pathToProgressionConfigs, names starting with
// its progressionSheetPrefix). The running game does not read it.
//   { "_steps": [ { "step": 1, "income": 10, "upgradePrice": 25, "productionTime": 2 }, ... ] }
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/config/ProgressionStep.h"

namespace game {

class DProgression {
public:
    // Throws engine::ResourceError naming `path` and the field for anything malformed.
    static DProgression FromJson(const nlohmann::json& json, const std::string& path);

    const std::vector<ProgressionStep>& steps() const { return _steps; }
    // Replaces the whole table.
    void Initialize(std::vector<ProgressionStep> progressionItems) { _steps = std::move(progressionItems); }

private:
    std::vector<ProgressionStep> _steps;
};

}  // namespace game
