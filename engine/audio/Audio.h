#pragma once
// The sound services of a run: the output device and the clips the game hands over, by name. Runs without
// sound use the null device, so every source still keeps its play and mute state.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"

namespace engine {

class Audio {
public:
    // Opens the default output (falling back to a silent driver), or none at all, and makes the clips.
    Audio(bool withOutput, const std::vector<ClipRecipe>& clips);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    const AudioDevice& device() const { return _device; }
    const AudioLibrary& library() const { return *_library; }

private:
    AudioDevice _device;
    std::unique_ptr<AudioLibrary> _library;
};

}  // namespace engine
