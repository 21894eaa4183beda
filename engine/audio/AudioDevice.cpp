/*
 * Opens a mixer session with the requested driver, then with the fallback, and otherwise leaves
 * the session empty. An empty session is the silent state: the queries answer "null" or 0 instead
 * of failing. A failed open ends in a warning, not in an exception for the caller.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MixerSession.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::string DriverLabel(const std::string& driver) { return driver.empty() ? "default" : "\"" + driver + "\""; }
}  // namespace

AudioDevice::AudioDevice() : AudioDevice(Options{}) {}

AudioDevice::AudioDevice(const Options& options) {
    // Sound is a nicety: whatever goes wrong here, the game goes on without it.
    try {
        std::string error;
        _session = MixerSession::Open(options.driver, options.deviceName, options.frequency, options.chunkSize, error);
        if (_session) {
            Log::Debug("audio: opened driver \"" + _session->Driver() + "\" at " +
                       std::to_string(_session->Frequency()) + " Hz");
            return;
        }
        // No second attempt when the fallback is empty or is the driver that just failed.
        if (options.fallbackDriver.empty() || options.fallbackDriver == options.driver) {
            Log::Warning("audio: cannot open the " + DriverLabel(options.driver) + " audio driver (" + error +
                         "); sound is off");
            return;
        }
        std::string fallbackError;
        // The device name was meant for the first driver, so the fallback gets an empty one.
        _session = MixerSession::Open(options.fallbackDriver, "", options.frequency, options.chunkSize, fallbackError);
        if (_session) {
            Log::Info("audio: no sound device (" + error + "); playing silently through the \"" +
                      options.fallbackDriver + "\" driver");
            return;
        }
        Log::Warning("audio: no sound device (" + error + ") and the \"" + options.fallbackDriver +
                     "\" driver failed too (" + fallbackError + "); sound is off");
    } catch (const std::exception& e) {
        // Building the log text can throw after a successful open; the reset keeps the state in
        // line with the warning.
        _session.reset();
        Log::Warning(std::string("audio: cannot open audio (") + e.what() + "); sound is off");
    }
}

AudioDevice AudioDevice::Disk(const std::filesystem::path& file) {
    Options options;
    options.driver = "disk";
    // Without a fallback, a failed disk output turns sound off rather than switching to another
    // driver.
    options.fallbackDriver.clear();
    options.deviceName = file.string();
    return AudioDevice(options);
}

AudioDevice AudioDevice::Null() { return AudioDevice(NullTag{}); }

// Defaulted here, where the MixerSession include makes the session's type complete.
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;
AudioDevice::~AudioDevice() = default;

std::string AudioDevice::DriverName() const { return _session ? _session->Driver() : "null"; }
int AudioDevice::Frequency() const { return _session ? _session->Frequency() : 0; }
int AudioDevice::OutputChannels() const { return _session ? _session->Channels() : 0; }

}  // namespace engine
