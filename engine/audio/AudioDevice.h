#pragma once
// The game's sound output. Opening never fails the game: without a sound card (as on build
// machines) it plays silently through SDL's "dummy" driver, and if even that is impossible it
// becomes a null device on which clips, sources and every call are harmless no-ops.
//
// SDL_mixer has a single output, so only one device owns it at a time; a second one opened while
// the first lives stays null. To switch devices, let the old one go first (`device =
// AudioDevice::Null();`, then open the new one): assigning a new device straight over an open one
// builds the new one while the old still holds the mixer.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class MixerSession;

class AudioDevice {
public:
    struct Options {
        // SDL audio driver to open; empty: SDL's own choice (SDL_AUDIODRIVER, else the platform's).
        std::string driver;
        // Tried when `driver` cannot be opened; empty: none, the device becomes null.
        std::string fallbackDriver = "dummy";
        // Output device name; for the "disk" driver this is the file the mix is written to.
        std::string deviceName;
        int frequency = 44100;
        // Sample frames mixed per buffer: smaller is lower latency, larger is fewer wake-ups.
        int chunkSize = 1024;
    };

    // SDL's default driver with the silent fallback.
    AudioDevice();
    explicit AudioDevice(const Options& options);
    // Writes the raw mix (signed 16-bit, stereo, interleaved) to `file`; becomes null, with no
    // fallback, when the disk driver is not available. Meant for tests.
    static AudioDevice Disk(const std::filesystem::path& file);
    // No output at all: the headless simulator's choice.
    static AudioDevice Null();

    AudioDevice(AudioDevice&&) noexcept;
    AudioDevice& operator=(AudioDevice&&) noexcept;
    ~AudioDevice();

    // True while a mixer runs (possibly a silent one); false for the null device.
    bool IsOpen() const { return _session != nullptr; }
    // The SDL driver in use ("alsa", "dummy", "disk", ...), or "null".
    std::string DriverName() const;
    int Frequency() const;
    int OutputChannels() const;

private:
    friend class AudioSource;
    friend class SoundClip;
    struct NullTag {};
    explicit AudioDevice(NullTag) {}

    std::shared_ptr<MixerSession> _session;
};

}  // namespace engine
