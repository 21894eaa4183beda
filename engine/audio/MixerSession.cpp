#include "engine/audio/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

std::shared_ptr<MixerSession> MixerSession::Open(const std::string& driver, const std::string& deviceName,
                                                 int frequency, int chunkSize, std::string& error) {
    // SDL_mixer keeps one global output; a second open would silently share or reset it.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        error = "the mixer is already open";
        return nullptr;
    }

    const bool chooseDriver = !driver.empty();
    const bool wasInitialised = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    // The override beats SDL_AUDIODRIVER from the environment; it is reset right after so that a
    // later device with no explicit driver gets SDL's own choice again.
    if (chooseDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (chooseDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) {
        error = SDL_GetError();
        return nullptr;
    }

    const char* current = SDL_GetCurrentAudioDriver();
    if (chooseDriver && (current == nullptr || SDL_strcasecmp(current, driver.c_str()) != 0)) {
        // Someone else initialised SDL audio first; its driver cannot be changed under it.
        error = wasInitialised
                    ? "SDL audio is already running with driver \"" + std::string(current ? current : "?") + "\""
                    : "SDL picked driver \"" + std::string(current ? current : "?") + "\"";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }

    // No allowed changes: SDL converts to the hardware, so clips can be prepared in a known format.
    if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, chunkSize, deviceName.empty() ? nullptr : deviceName.c_str(),
                            0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }

    int openedFrequency = 0;
    Uint16 openedFormat = 0;
    int openedChannels = 0;
    Mix_QuerySpec(&openedFrequency, &openedFormat, &openedChannels);
    return std::shared_ptr<MixerSession>(
        new MixerSession(current ? current : "", openedFrequency, openedFormat, openedChannels));
}

MixerSession::MixerSession(std::string driver, int frequency, std::uint16_t format, int channels)
    : _driver(std::move(driver)), _frequency(frequency), _format(format), _channels(channels) {
    _leased.assign(static_cast<std::size_t>(Mix_AllocateChannels(-1)), false);
}

MixerSession::~MixerSession() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerSession::FrameBytes() const { return static_cast<int>(SDL_AUDIO_BITSIZE(_format) / 8) * _channels; }

int MixerSession::AcquireChannel() {
    for (std::size_t i = 0; i < _leased.size(); ++i) {
        if (!_leased[i]) {
            _leased[i] = true;
            return static_cast<int>(i);
        }
    }
    const int channel = static_cast<int>(_leased.size());
    // Doubling keeps re-allocations rare; growing never disturbs channels that are playing.
    const int wanted = std::max(8, channel * 2);
    const int allocated = Mix_AllocateChannels(wanted);
    _leased.resize(static_cast<std::size_t>(allocated), false);
    if (allocated <= channel) return -1;
    _leased[static_cast<std::size_t>(channel)] = true;
    return channel;
}

void MixerSession::ReleaseChannel(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= _leased.size()) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    _leased[static_cast<std::size_t>(channel)] = false;
}

}  // namespace engine
