/*
 * Implements the in-memory wave device behind one mutex. Write copies the samples and either
 * completes the buffer at once or counts it as queued. The test hooks CompleteNext, CompleteAll
 * and FailDevice drain that count through the client's OnBufferDone. An injected failure code is
 * stored per operation and checked before any state changes.
 */
#include "audio/memory_waveout.h"

namespace morse {

namespace {
// The codes this device returns for misuse, apart from the ones a test injects.
constexpr int NotOpen = 1001;
constexpr int Unprepared = 1002;
} // namespace

// Indexes fail_ by the enum's order; the four slots match the four Op values.
int MemoryWaveOut::failCode(Op op) const { return fail_[static_cast<int>(op)]; }

int MemoryWaveOut::CheckFormat(const WaveFormat&) {
    std::lock_guard lock(mutex_);
    return failCode(Op::CheckFormat);
}

int MemoryWaveOut::Open(const WaveFormat& format, int maxQueued, WaveOutClient& client) {
    std::lock_guard lock(mutex_);
    if (int code = failCode(Op::Open))
        return code;
    (void)maxQueued;
    client_ = &client;
    format_ = format;
    // Reopening clears a device failure and any count left from before, so the new client is not
    // sent completions owed to the old one.
    failed_ = false;
    queued_ = 0;
    return 0;
}

int MemoryWaveOut::Prepare(WaveHeader& header) {
    header.flags |= Prepared;
    return 0;
}

// Unpreparing a header that was never prepared returns Unprepared, a result the transfer thread
// ignores before each Prepare.
int MemoryWaveOut::Unprepare(WaveHeader& header) {
    if (!(header.flags & Prepared))
        return Unprepared;
    header.flags &= ~Prepared;
    return 0;
}

int MemoryWaveOut::Write(WaveHeader& header) {
    {
        std::lock_guard lock(mutex_);
        if (!client_)
            return NotOpen;
        if (!(header.flags & Prepared))
            return Unprepared;
        // header.byteLength / 2 turns bytes into 16-bit values, so a 40000-byte buffer appends
        // 20000 values.
        if (keep_)
            samples_.insert(samples_.end(), header.data, header.data + header.byteLength / 2);
        ++buffersWritten_;
        // In manual mode the buffer waits for a completion call; in auto mode, or after
        // FailDevice, the client hears at once, still under the lock.
        if (mode_ == Completion::Manual && !failed_)
            ++queued_;
        else
            client_->OnBufferDone();
    }
    // Notified after the lock is released, to wake WaitForBuffers.
    written_.notify_all();
    return 0;
}

int MemoryWaveOut::Reset() {
    std::lock_guard lock(mutex_);
    if (int code = failCode(Op::Reset))
        return code;
    for (; queued_ > 0; --queued_)
        client_->OnBufferDone();
    return 0;
}

int MemoryWaveOut::Close() {
    std::lock_guard lock(mutex_);
    if (int code = failCode(Op::Close)) {
        // A failed close still lets go of the client, as a real device is gone either way.
        client_ = nullptr;
        return code;
    }
    client_ = nullptr;
    queued_ = 0;
    return 0;
}

std::string MemoryWaveOut::ErrorText(int code) const {
    if (code == 0)
        return "No error";
    return "Memory device error " + std::to_string(code);
}

bool MemoryWaveOut::CompleteNext() {
    std::lock_guard lock(mutex_);
    if (queued_ == 0 || !client_)
        return false;
    --queued_;
    client_->OnBufferDone();
    return true;
}

int MemoryWaveOut::CompleteAll() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (; client_ && queued_ > 0; --queued_, ++n)
        client_->OnBufferDone();
    return n;
}

void MemoryWaveOut::FailOn(Op op, int code) {
    std::lock_guard lock(mutex_);
    fail_[static_cast<int>(op)] = code;
}

void MemoryWaveOut::FailDevice(int code) {
    std::lock_guard lock(mutex_);
    // A second failure, or one before Open, is ignored, so the client hears OnDeviceFailed at most
    // once per open.
    if (!client_ || failed_)
        return;
    failed_ = true;
    for (; queued_ > 0; --queued_)
        client_->OnBufferDone();
    client_->OnDeviceFailed(code);
}

void MemoryWaveOut::KeepSamples(bool keep) {
    std::lock_guard lock(mutex_);
    keep_ = keep;
}

std::vector<std::int16_t> MemoryWaveOut::Samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

int MemoryWaveOut::BuffersWritten() const {
    std::lock_guard lock(mutex_);
    return buffersWritten_;
}

int MemoryWaveOut::BuffersQueued() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

bool MemoryWaveOut::IsOpen() const {
    std::lock_guard lock(mutex_);
    return client_ != nullptr;
}

WaveFormat MemoryWaveOut::Format() const {
    std::lock_guard lock(mutex_);
    return format_;
}

bool MemoryWaveOut::WaitForBuffers(int n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; an n of 0 or less returns true without
    // waiting.
    return written_.wait_for(lock, timeout, [&] { return buffersWritten_ >= n; });
}

} // namespace morse
