#pragma once
// A sound ready to play: samples in the device's format, wrapped in a mixer chunk it owns.
// Destroying a clip that is playing stops the channels playing it first.
#include <filesystem>
#include <memory>

#include "engine/audio/PcmBuffer.h"

struct Mix_Chunk;

namespace engine {

class AudioDevice;
class MixerSession;

class SoundClip {
public:
    // An empty clip: plays nothing.
    SoundClip();
    // Converts `pcm` to the device format. On a null device the clip is empty but keeps the
    // duration, so timing that depends on it works the same without sound.
    static SoundClip FromPcm(const AudioDevice& device, const PcmBuffer& pcm);
    // Loads a sound file (WAV, OGG, MP3, FLAC...). A file that cannot be read gives an empty clip
    // and an error line naming the file; a missing sound never stops the game.
    static SoundClip FromFile(const AudioDevice& device, const std::filesystem::path& file);

    SoundClip(SoundClip&&) noexcept;
    SoundClip& operator=(SoundClip&&) noexcept;
    ~SoundClip();

    // True when there is nothing to play.
    bool Empty() const;
    double Duration() const { return _duration; }

private:
    friend class AudioSource;
    struct Chunk;
    SoundClip(std::unique_ptr<Chunk> chunk, double duration);
    // The chunk, or null when empty.
    Mix_Chunk* MixChunk() const;
    // Whether the clip was prepared for this mixer (a clip of a closed device must not be played).
    bool BelongsTo(const MixerSession& session) const;

    std::unique_ptr<Chunk> _chunk;
    double _duration = 0.0;
};

}  // namespace engine
