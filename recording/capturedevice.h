#pragma once
// The capture back-end interface: the few steps the capture thread needs from a recording
// device, whether it records what the default output plays (loopback) or the default input.

#include "recording/waveimage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace morse {

/// A capture step that failed; the capture thread ends the recording and keeps the text.
class ECapture : public std::runtime_error {
public:
    explicit ECapture(const std::string& message) : std::runtime_error(message) {}
};

/// One block of recorded frames, lent by the device until ReleasePacket.
struct CapturePacket {
    /// frames × block alignment bytes of 16-bit PCM; meaningless when `silent` is set.
    const std::uint8_t* data = nullptr;
    std::uint32_t frames = 0;
    /// The device has no data for these frames (the server reported a hole, or the packet
    /// is flagged silent): they are recorded as zeros of the same length.
    bool silent = false;
};

/// 16-bit integer PCM at `rate` frames per second with `channels` channels.
WaveFormatEx Pcm16Format(std::uint32_t rate, std::uint16_t channels);

/// A recording device as the capture thread drives it. Every method, the constructor and
/// the destructor run on the capture thread of the one recording that owns the device, in
/// this order: Open, Format/BufferFrames, Start, then rounds of NextPacketSize with
/// GetPacket and ReleasePacket for each packet, then Stop. Failures throw ECapture.
class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;

    /// Connects to the default output's mix (`loopback`) or to the default input.
    virtual void Open(bool loopback) = 0;
    /// The recorded format: 16-bit PCM at the device's own rate and channel count.
    virtual WaveFormatEx Format() const = 0;
    /// Frames the device holds for us between polls; half of it is the poll interval.
    virtual std::uint32_t BufferFrames() const = 0;
    virtual void Start() = 0;
    /// Frames in the packet waiting to be fetched; 0 when none is waiting.
    virtual std::uint32_t NextPacketSize() = 0;
    /// Lends the waiting packet; throws when the device cannot deliver it.
    virtual CapturePacket GetPacket() = 0;
    /// Gives back the packet last fetched, which held `frames` frames.
    virtual void ReleasePacket(std::uint32_t frames) = 0;
    virtual void Stop() = 0;
};

/// Makes the back end for one recording; called on that recording's capture thread.
using CaptureDeviceFactory = std::function<std::unique_ptr<CaptureDevice>()>;

} // namespace morse
