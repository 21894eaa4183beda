#pragma once
// The main configuration record for everybody. The first use loads it from "MainConfig/Config"
// through the resource store, which keeps it: every later use returns the same record.
//
// A missing or malformed record throws engine::ResourceError naming the file (and the field):
// every path of the game depends on it, so it is reported at once rather than left empty.
#include <string_view>

#include "engine/resources/ResourceStore.h"
#include "game/config/DConfig.h"

namespace game {

class ConfigSetter {
public:
    static constexpr std::string_view _configPath = "MainConfig/Config";

    static const DConfig& config(engine::ResourceStore& resources);
};

}  // namespace game
