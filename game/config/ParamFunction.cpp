/*
 * Builds a growth function from its JSON record, refusing one with a missing or unknown field.
 */
#include "game/config/ParamFunction.h"

#include "game/config/ConfigReader.h"

namespace game {

ParamFunction ParamFunction::FromConfig(const ConfigReader& reader) {
    reader.CheckKnownFields({"type", "factor"});
    ParamFunction function;
    reader.Require("type", function.type);
    reader.Require("factor", function.factor);
    return function;
}

}  // namespace game
