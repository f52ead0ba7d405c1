#pragma once
// A scripted capture back end for tests: it hands out given packets instead of recording.

#include "recording/capturedevice.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace morse {

/// Plays back a script of packets, silent flags and failures. Runs on the capture thread
/// like every back end; what it did is published through a Trace that tests may read
/// from any thread.
class MemoryCapture final : public CaptureDevice {
public:
    struct Packet {
        /// Whole frames of the script's format. A silent packet's bytes are still handed out,
        /// so a test can see that they are not recorded.
        std::vector<std::uint8_t> bytes;
        bool silent = false;
    };

    struct Script {
        WaveFormatEx format = Pcm16Format(48000, 2);
        std::uint32_t bufferFrames = 48000;
        std::vector<Packet> packets;
        /// The packet list is handed out this many times in a row (long recordings without
        /// holding them in the script).
        std::size_t repeat = 1;
        /// Packets waiting at each poll; 0: all of them at the first poll.
        std::size_t packetsPerPoll = 0;
        bool failOpen = false;
        /// The fetch of this packet (counted from 0 over all repeats) fails.
        std::optional<std::size_t> failFetchAt;
    };

    /// What the back end was asked to do; written on the capture thread, read by tests.
    struct Trace {
        std::atomic<bool> opened{false};
        std::atomic<bool> loopback{false};
        std::atomic<bool> started{false};
        std::atomic<bool> stopped{false};
        std::atomic<std::size_t> released{0}; ///< packets fetched and given back
        std::atomic<std::size_t> drains{0};   ///< times NextPacketSize reported nothing waiting
        std::atomic<bool> exhausted{false};   ///< every scripted packet was given back
        std::atomic<bool> destroyed{false};
    };

    explicit MemoryCapture(Script script, std::shared_ptr<Trace> trace = nullptr);
    ~MemoryCapture() override;

    /// A factory for TInputRecordThread that makes a MemoryCapture playing `script`.
    static CaptureDeviceFactory Factory(Script script, std::shared_ptr<Trace> trace = nullptr);

    void Open(bool loopback) override;
    WaveFormatEx Format() const override { return script_.format; }
    std::uint32_t BufferFrames() const override { return script_.bufferFrames; }
    void Start() override;
    std::uint32_t NextPacketSize() override;
    CapturePacket GetPacket() override;
    void ReleasePacket(std::uint32_t frames) override;
    void Stop() override;

private:
    const Packet& current() const { return script_.packets[next_ % script_.packets.size()]; }
    std::size_t total() const { return script_.packets.size() * script_.repeat; }

    Script script_;
    std::shared_ptr<Trace> trace_;
    std::size_t next_ = 0;          // index of the next packet over all repeats
    std::size_t givenThisPoll_ = 0; // packets handed out since the last empty answer
    bool lent_ = false;
};

} // namespace morse
