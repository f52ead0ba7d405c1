#pragma once
// The PulseAudio capture back end: a record stream on the default sink's monitor (loopback)
// or on the default source, over a server connection of its own.

#include "recording/capturedevice.h"
#include "recording/pulseconnection.h"

#include <pulse/stream.h>

#include <memory>

namespace morse {

/// Records through libpulse. Each instance opens its own connection, so two recordings at
/// once are two clients with one record stream each. All methods run on the capture thread
/// (see CaptureDevice); libpulse runs its own thread underneath, which only wakes waiters.
class PulseCapture final : public CaptureDevice {
public:
    /// The record buffer the server keeps for us between polls, as a duration.
    static constexpr std::uint32_t BufferMilliseconds = 1000;

    PulseCapture() = default;
    ~PulseCapture() override;
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    static CaptureDeviceFactory Factory();

    void Open(bool loopback) override;
    WaveFormatEx Format() const override { return format_; }
    std::uint32_t BufferFrames() const override { return bufferFrames_; }
    void Start() override;
    std::uint32_t NextPacketSize() override;
    CapturePacket GetPacket() override;
    /// Drops the whole fragment last peeked; libpulse gives fragments back only entire.
    void ReleasePacket(std::uint32_t frames) override;
    void Stop() override;

private:
    struct StreamDeleter {
        void operator()(pa_stream* s) const { pa_stream_unref(s); }
    };

    void cork(bool paused, const char* what);

    std::unique_ptr<PulseConnection> connection_;
    std::unique_ptr<pa_stream, StreamDeleter> stream_;
    WaveFormatEx format_{};
    std::uint32_t bufferFrames_ = 0;
    // The fragment peeked and not yet dropped: libpulse keeps it alive until pa_stream_drop.
    const void* peekData_ = nullptr;
    std::size_t peekBytes_ = 0;
    bool peeked_ = false;
};

} // namespace morse
