#pragma once
// The sound output component: an endless stream of 16-bit samples handed over one at a time,
// played through a WaveOutDevice. The producer fills the tail of a buffer ring; a transfer
// thread queues full buffers on the device; the device's completions free them again. Two
// counting semaphores carry the whole hand-over.

#include "audio/sample.h"
#include "audio/wavebuff.h"
#include "audio/wavedevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>

namespace morse {

/// A failure of the sound output: a refused call, or the device's own error text.
class EOutSound : public std::runtime_error {
public:
    explicit EOutSound(const std::string& message) : std::runtime_error(message) {}
};

/// How far Initialize has come, in this order.
enum OpenStages : int {
    DeviceClosed,
    CapabilitiesChecked,
    DeviceOpen,
    BufferRingCreated,
    TransferThreadCreated,
};

using OutSemaphore = std::counting_semaphore<>;

/// Takes full buffers from the ring's head and writes them to the device, until told to end.
/// Runs on its own thread at the highest priority the process may give it.
class OutTransferThread {
public:
    OutTransferThread(OutSemaphore& full, WaveOutDevice& device, WaveBuffRing& ring);
    /// Wakes the thread and waits for it to end.
    ~OutTransferThread();
    OutTransferThread(const OutTransferThread&) = delete;
    OutTransferThread& operator=(const OutTransferThread&) = delete;

    /// Asks the loop to end, wakes it and joins it. Safe to call more than once.
    void Terminate();

private:
    void Execute();

    OutSemaphore& hSemOutBuffFull;
    WaveOutDevice& hWaveOut;
    WaveBuffRing& BufferRing;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

/// The sound output. One producer thread calls sendSample and Flush; everything else is
/// called by the owner's thread (the same one, in this program), except AllPlayed, which any
/// thread may poll.
class TOutSound : public SampleSink, private WaveOutClient {
public:
    explicit TOutSound(std::unique_ptr<WaveOutDevice> device);
    /// Runs Destroy and drops any error it raises: the program is ending.
    ~TOutSound() override;
    TOutSound(const TOutSound&) = delete;
    TOutSound& operator=(const TOutSound&) = delete;

    /// 0xFFFFFFFF: the default output device.
    std::uint32_t Device() const { return FDevice; }
    std::int32_t SampRate() const override { return FSampRate; }
    std::int32_t Channels() const { return FChannels; }
    std::int32_t Buffers() const { return FBuffers; }
    /// Values per buffer, all channels counted.
    std::int32_t BufferLength() const { return FBufferLength; }

    // Each setter is refused outside DeviceClosed, and refuses values the output cannot use.
    void SetDevice(std::uint32_t value);
    void SetSampRate(std::int32_t value);
    void SetChannels(std::int32_t value);
    void SetBuffers(std::int32_t value);
    void SetBufferLength(std::int32_t value);

    /// The open device, or nullptr before it is open.
    WaveOutDevice* WaveOutHandle() const { return stage_ >= DeviceOpen ? device_.get() : nullptr; }
    OpenStages stage() const { return stage_; }

    /// Checks the format, opens the device, creates the ring and starts the transfer thread.
    void Initialize();
    /// Appends one frame. Waits only before the first value of a new buffer while no buffer is
    /// free, which paces the caller to playback. Throws the device's error once it has failed.
    void sendSample(const sample& s) override;
    /// Pads the buffer being filled with silence and hands it over; never waits.
    void Flush();
    /// Stops the transfer thread, resets and closes the device, frees the ring. Always ends in
    /// DeviceClosed; a device error met on the way is thrown afterwards.
    void Destroy();

    /// True when every buffer handed over so far has finished playing. A partly filled buffer
    /// that was not flushed does not count.
    bool AllPlayed() const;

private:
    void OnBufferDone() noexcept override;
    void OnDeviceFailed(int code) noexcept override;
    void refuseUnlessClosed() const;
    void handOver();
    [[noreturn]] void throwDeviceError(int code) const;

    std::uint32_t FDevice = 0xFFFFFFFFu;
    std::int32_t FSampRate = 44100;
    std::int32_t FChannels = 1;
    std::int32_t FBuffers = 3;
    std::int32_t FBufferLength = 20000;

    std::unique_ptr<WaveOutDevice> device_;
    std::unique_ptr<OutSemaphore> hSemOutBuffEmpty;
    std::unique_ptr<OutSemaphore> hSemOutBuffFull;
    std::unique_ptr<WaveBuffRing> BufferRing;
    std::unique_ptr<OutTransferThread> TransferThread;
    std::int32_t buffindex = 0;
    OpenStages stage_ = DeviceClosed;

    // A device failure, set once by the device's thread and tested by every sendSample; a
    // relaxed load is enough, the code is all it carries.
    std::atomic<int> fault_{0};
    // Buffers handed to the transfer thread, and buffers the device has completed. The device
    // completes in write order, so equal counts mean everything handed over has played.
    std::atomic<std::uint64_t> handedOver_{0};
    std::atomic<std::uint64_t> completed_{0};
};

} // namespace morse
