#pragma once
// One row of a station line's planned progression: the level and its income, upgrade price and
// production time. Authored as { "step": 1, "income": 10, "upgradePrice": 25, "productionTime": 2 };
// every field is required.

namespace game {

class ConfigReader;

struct ProgressionStep {
    int step = 0;
    float income = 0.0f;
    float upgradePrice = 0.0f;
    float productionTime = 0.0f;

    static ProgressionStep FromConfig(const ConfigReader& reader);
};

}  // namespace game
