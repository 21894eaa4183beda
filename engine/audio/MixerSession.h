#pragma once
// The open SDL2_mixer output of one AudioDevice.
//
// Clips and sources keep a weak reference to it: when the device goes away before them they turn
// silent instead of touching a closed mixer. Every source leases a mixer channel of its own for its
// whole life, so "is this source playing" never confuses it with another source that happened to
// get the same channel afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MixerSession {
public:
    // Initialises SDL audio with `driver` (empty: SDL's own choice, which honours SDL_AUDIODRIVER)
    // and opens the mixer on `deviceName` (empty: the default device; for the "disk" driver the
    // output file). The format is fixed (signed 16-bit, stereo, `frequency`); SDL converts if the
    // hardware differs. Returns null and fills `error` on failure, leaving SDL audio as it was.
    static std::shared_ptr<MixerSession> Open(const std::string& driver, const std::string& deviceName, int frequency,
                                              int chunkSize, std::string& error);

    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    const std::string& Driver() const { return _driver; }
    int Frequency() const { return _frequency; }
    std::uint16_t Format() const { return _format; }
    int Channels() const { return _channels; }
    // Bytes of one sample frame (all channels) in the device format.
    int FrameBytes() const;

    // A mixer channel for one source; the mixer grows when all are leased.
    int AcquireChannel();
    // Stops the channel, restores its volume and returns it to the pool.
    void ReleaseChannel(int channel);

private:
    MixerSession(std::string driver, int frequency, std::uint16_t format, int channels);

    std::string _driver;
    int _frequency;
    std::uint16_t _format;
    int _channels;
    std::vector<bool> _leased;
};

}  // namespace engine
