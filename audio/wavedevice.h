#pragma once
// The narrow interface between the sound output and a wave-output back end: check a format,
// open with a completion client, prepare, write, reset, close, and turn an error code into
// text. Each written buffer completes asynchronously, in the order written.

#include "audio/wavebuff.h"

#include <cstdint>
#include <string>

namespace morse {

/// The PCM format opened on a device: 16-bit signed, interleaved channels.
struct WaveFormat {
    std::int32_t SampRate = 44100;
    std::int32_t Channels = 1;
    std::int32_t BitsPerSample = 16;
};

/// Receives a device's completions. Both calls may come from a thread of the back end, while
/// it may hold its own internal lock: they must neither block nor call back into the device.
class WaveOutClient {
public:
    virtual ~WaveOutClient() = default;
    /// One written buffer has finished playing (or was discarded by Reset or a failure).
    virtual void OnBufferDone() noexcept = 0;
    /// The device has failed for good (the sound server went away, say); `code` is the
    /// device's error code for ErrorText. Sent at most once per Open. Every buffer still queued
    /// has been completed before this call, and every later Write completes at once.
    virtual void OnDeviceFailed(int code) noexcept = 0;
};

/// A wave-output back end. Functions return 0 on success or a device error code.
///
/// Threads: CheckFormat, Open, Reset and Close are called by the owner's thread (the
/// user-interface thread); Prepare, Unprepare and Write by one transfer thread while the device
/// is open, never at the same time as Open, Reset or Close (the sound output joins its transfer
/// thread first). ErrorText may be called from any thread.
class WaveOutDevice {
public:
    virtual ~WaveOutDevice() = default;

    /// 0 when the device would accept `format`; opens nothing.
    virtual int CheckFormat(const WaveFormat& format) = 0;
    /// Opens the device. At most `maxQueued` buffers are ever written and not yet completed.
    /// `client` must outlive the open device (until Close returns).
    virtual int Open(const WaveFormat& format, int maxQueued, WaveOutClient& client) = 0;
    /// Readies a header before Write; unpreparing a header that is not prepared fails harmlessly.
    virtual int Prepare(WaveHeader& header) = 0;
    virtual int Unprepare(WaveHeader& header) = 0;
    /// Queues the header's data to play after everything written before it. The data must stay
    /// untouched until the buffer completes.
    virtual int Write(WaveHeader& header) = 0;
    /// Stops playback and completes every queued buffer before returning.
    virtual int Reset() = 0;
    /// Closes the device; no completion arrives after it returns.
    virtual int Close() = 0;
    /// The text for an error code returned or reported by this device.
    virtual std::string ErrorText(int code) const = 0;
};

} // namespace morse
