#include "game/config/ConfigSetter.h"

namespace game {

const DConfig& ConfigSetter::config(engine::ResourceStore& resources) {
    // The store keeps the record for as long as it lives, so the reference stays valid.
    return *resources.LoadAsset<DConfig>(_configPath);
}

}  // namespace game
