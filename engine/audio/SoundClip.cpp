/*
 * Builds mixer chunks from synthesised samples or sound files and ties each to the session it was
 * made for. FromPcm converts into a buffer the chunk then points into, while FromFile lets
 * SDL_mixer load and allocate the samples. A failed conversion or load is logged and yields an
 * empty clip; a synthesised one keeps its duration. AudioSource fetches the chunk with MixChunk
 * and checks BelongsTo before playing it.
 */
#include "engine/audio/SoundClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerSession.h"
#include "engine/core/Log.h"

namespace engine {

// The chunk is freed before the samples it points into; Mix_FreeChunk also halts any channel
// still playing it.
struct SoundClip::Chunk {
    // Weak, so a clip kept after its device closes does not hold the mixer open.
    std::weak_ptr<MixerSession> session;
    // Device-format samples for chunks made here; empty for chunks the mixer allocated itself.
    std::vector<std::uint8_t> samples;
    Mix_Chunk* chunk = nullptr;

    Chunk() = default;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

SoundClip::SoundClip() = default;
SoundClip::SoundClip(std::unique_ptr<Chunk> chunk, double duration) : _chunk(std::move(chunk)), _duration(duration) {}
SoundClip::SoundClip(SoundClip&&) noexcept = default;
SoundClip& SoundClip::operator=(SoundClip&&) noexcept = default;
SoundClip::~SoundClip() = default;

bool SoundClip::Empty() const { return !_chunk || !_chunk->chunk; }
Mix_Chunk* SoundClip::MixChunk() const { return _chunk ? _chunk->chunk : nullptr; }

bool SoundClip::BelongsTo(const MixerSession& session) const {
    if (!_chunk) return false;
    const auto owner = _chunk->session.lock();
    // A closed session locks to null, which never equals the address of the live one passed in.
    return owner.get() == &session;
}

SoundClip SoundClip::FromPcm(const AudioDevice& device, const PcmBuffer& pcm) {
    const double duration = pcm.Duration();
    const auto& session = device._session;
    if (!session || pcm.samples.empty() || pcm.sampleRate <= 0) return SoundClip({}, duration);

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, pcm.sampleRate, session->Format(),
                          static_cast<Uint8>(session->Channels()), session->Frequency()) < 0) {
        Log::Error(std::string("audio: cannot convert a synthesised clip to the device format (") + SDL_GetError() +
                   ")");
        return SoundClip({}, duration);
    }
    const std::size_t inputBytes = pcm.samples.size() * sizeof(float);
    auto chunk = std::make_unique<Chunk>();
    chunk->session = session;
    // SDL converts in place, so the buffer needs room for the largest stage, up to len_mult times
    // the input. One second at 44100 Hz goes in as 176400 bytes of mono float and, at the same
    // rate, comes out as 176400 bytes of 16-bit stereo.
    chunk->samples.resize(inputBytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(chunk->samples.data(), pcm.samples.data(), inputBytes);
    cvt.buf = chunk->samples.data();
    cvt.len = static_cast<int>(inputBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error(std::string("audio: cannot convert a synthesised clip to the device format (") + SDL_GetError() +
                   ")");
        return SoundClip({}, duration);
    }
    // Without a conversion len_cvt is not filled in, and the input is already the final data.
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inputBytes;
    // Whole frames only: a partial frame at the end would swap the stereo sides on a loop.
    const auto frameBytes = static_cast<std::size_t>(session->FrameBytes());
    // With 4-byte frames, 4098 bytes are cut to 4096.
    chunk->samples.resize(converted - converted % frameBytes);
    // Any reallocation has to happen before Mix_QuickLoad_RAW, which keeps the pointer without
    // copying the samples.
    chunk->samples.shrink_to_fit();

    chunk->chunk = Mix_QuickLoad_RAW(chunk->samples.data(), static_cast<Uint32>(chunk->samples.size()));
    if (!chunk->chunk) {
        Log::Error(std::string("audio: cannot create a clip (") + Mix_GetError() + ")");
        return SoundClip({}, duration);
    }
    return SoundClip(std::move(chunk), duration);
}

SoundClip SoundClip::FromFile(const AudioDevice& device, const std::filesystem::path& file) {
    const auto& session = device._session;
    if (!session) return SoundClip();
    Mix_Chunk* loaded = Mix_LoadWAV(file.string().c_str());
    if (!loaded) {
        Log::Error("audio: cannot load sound file \"" + file.string() + "\": " + Mix_GetError());
        return SoundClip();
    }
    auto chunk = std::make_unique<Chunk>();
    chunk->session = session;
    chunk->chunk = loaded;
    // The chunk's alen counts bytes in the device format: 16-bit stereo at 44100 Hz is 176400
    // bytes a second, so 352800 bytes last 2 seconds.
    const double bytesPerSecond = static_cast<double>(session->FrameBytes()) * session->Frequency();
    return SoundClip(std::move(chunk), loaded->alen / bytesPerSecond);
}

}  // namespace engine
