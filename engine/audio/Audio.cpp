/*
 * Opens the device first, because the clip library is built from it.
 */
#include "engine/audio/Audio.h"

namespace engine {

Audio::Audio(bool withOutput, const std::vector<ClipRecipe>& clips)
    : _device(withOutput ? AudioDevice() : AudioDevice::Null()),
      _library(std::make_unique<AudioLibrary>(_device, clips)) {}

}  // namespace engine
