#include "engine/audio/Audio.h"

namespace engine {

Audio::Audio(bool withOutput)
    : _device(withOutput ? AudioDevice() : AudioDevice::Null()), _library(std::make_unique<AudioLibrary>(_device)) {}

}  // namespace engine
