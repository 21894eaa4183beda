#pragma once
// A growth function as authored in level settings: { "type": "MULF", "factor": 1.15 }.
#include "game/config/EFunctionType.h"

namespace game {

class ConfigReader;

struct ParamFunction {
    EFunctionType type = EFunctionType::MULF;
    float factor = 1.0f;

    // Both fields are required.
    static ParamFunction FromConfig(const ConfigReader& reader);
};

}  // namespace game
