#pragma once
// A wave-output back end that plays into memory: it keeps a copy of every written buffer and
// completes it at once (auto mode) or when a test says so. For tests of the sound output and of
// everything above it; it locks a mutex on every call, so it is not for real-time use.

#include "audio/wavedevice.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace morse {

/// Keeps what is written; completes buffers at once or on request. Thread-safe.
class MemoryWaveOut : public WaveOutDevice {
public:
    enum class Completion { Auto, Manual };
    /// The operations a test can make fail.
    enum class Op { CheckFormat, Open, Reset, Close };

    explicit MemoryWaveOut(Completion mode = Completion::Auto) : mode_(mode) {}

    int CheckFormat(const WaveFormat& format) override;
    int Open(const WaveFormat& format, int maxQueued, WaveOutClient& client) override;
    int Prepare(WaveHeader& header) override;
    int Unprepare(WaveHeader& header) override;
    int Write(WaveHeader& header) override;
    int Reset() override;
    int Close() override;
    /// "Memory device error <code>", or "No error" for 0.
    std::string ErrorText(int code) const override;

    /// Completes the oldest queued buffer; false when none is queued.
    bool CompleteNext();
    /// Completes every queued buffer; returns how many.
    int CompleteAll();
    /// Makes every later call of `op` fail with `code` (0 lets it succeed again).
    void FailOn(Op op, int code);
    /// Acts as a device that just lost its server: completes what is queued, reports `code`
    /// once, and completes every later write at once.
    void FailDevice(int code);
    /// Whether written values are kept (on by default; a benchmark turns it off).
    void KeepSamples(bool keep);

    /// Every value written, in order, all channels interleaved.
    std::vector<std::int16_t> Samples() const;
    int BuffersWritten() const;
    /// Buffers written and not yet completed.
    int BuffersQueued() const;
    bool IsOpen() const;
    WaveFormat Format() const;
    /// Waits until at least `n` buffers have been written; false on timeout.
    bool WaitForBuffers(int n, std::chrono::milliseconds timeout) const;

private:
    // Bit of WaveHeader::flags that marks a prepared header.
    static constexpr std::uint32_t Prepared = 1;

    int failCode(Op op) const;

    const Completion mode_;
    mutable std::mutex mutex_;
    mutable std::condition_variable written_;
    WaveOutClient* client_ = nullptr;
    WaveFormat format_;
    bool failed_ = false;
    bool keep_ = true;
    int queued_ = 0;
    int buffersWritten_ = 0;
    std::vector<std::int16_t> samples_;
    int fail_[4] = {0, 0, 0, 0};
};

} // namespace morse
