#pragma once
// The master volume of the default output device as one number, and its changes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace morse {

class PulseConnection;

/// A master-volume operation that failed (no server, no default output).
class EMasterVolume : public std::runtime_error {
public:
    explicit EMasterVolume(const std::string& message) : std::runtime_error(message) {}
};

/// The default output's volume as a scalar: 0 is silent, 1 the device's normal full volume
/// (the average of its channels). Volume and SetVolume run on the user-interface thread.
class MasterVolume {
public:
    /// Receives the new scalar after anyone (this program included) changed the volume.
    /// Runs on a sound-server thread: it must not block, must not call back into the
    /// MasterVolume, and hands the value to the user-interface thread by a queued call.
    using ChangeHandler = std::function<void(double)>;

    virtual ~MasterVolume() = default;
    /// The current scalar; above 1 when the server amplifies past the normal volume.
    virtual double Volume() = 0;
    /// Sets the scalar (clamped to 0..1), keeping the balance between the channels.
    virtual void SetVolume(double scalar) = 0;
    /// Starts reporting changes to `onChange`; a later call replaces the handler.
    virtual void Subscribe(ChangeHandler onChange) = 0;
};

/// The default sink's volume on the PulseAudio server, over a connection of its own.
class PulseMasterVolume final : public MasterVolume {
public:
    /// Connects; throws EMasterVolume when no server answers.
    PulseMasterVolume();
    ~PulseMasterVolume() override;
    PulseMasterVolume(const PulseMasterVolume&) = delete;
    PulseMasterVolume& operator=(const PulseMasterVolume&) = delete;

    double Volume() override;
    void SetVolume(double scalar) override;
    void Subscribe(ChangeHandler onChange) override;

private:
    void requestReport(); // libpulse thread, under the lock

    std::unique_ptr<PulseConnection> connection_;
    // Both touched only under the main loop's lock (the libpulse thread holds it in callbacks).
    ChangeHandler onChange_;
    std::uint32_t lastReported_ = 0xFFFFFFFFu; // average volume last reported, raw units
};

/// A volume in memory for tests: SetVolume and ChangeElsewhere report to the handler on the
/// calling thread, as a server would report any change.
class MemoryMasterVolume final : public MasterVolume {
public:
    explicit MemoryMasterVolume(double initial = 1.0) : volume_(initial) {}

    double Volume() override;
    void SetVolume(double scalar) override;
    void Subscribe(ChangeHandler onChange) override;

    /// A change made by another program; may be called from any thread.
    void ChangeElsewhere(double scalar);
    /// How often SetVolume was called: a reported volume must never be written back.
    int SetCount() const;

private:
    void store(double scalar);

    mutable std::mutex mutex_;
    double volume_;
    int setCount_ = 0;
    ChangeHandler onChange_;
};

/// True when a PulseAudio server answers within `timeout`; never spawns one, never hangs.
/// For the start-up check that refuses to run without sound.
bool SoundServerReachable(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

} // namespace morse
