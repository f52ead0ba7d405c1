#include "audio/outsound.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace morse {

namespace {

const char* const PropertyLocked = "Cannot set soundcard property after initialization.";

// A full buffer must reach the device before the one playing runs out, whatever else the
// machine does: ask for real-time scheduling, else for the lowest nice value we may have.
// Refusal is normal for an unprivileged process and changes nothing but the margin.
void raiseCurrentThreadPriority() {
    for (int policy : {SCHED_FIFO, SCHED_RR}) {
        sched_param param{};
        param.sched_priority = sched_get_priority_max(policy);
        if (param.sched_priority >= 0 && pthread_setschedparam(pthread_self(), policy, &param) == 0)
            return;
    }
    rlimit limit{};
    int lowest = 0;
    if (getrlimit(RLIMIT_NICE, &limit) == 0) {
        // RLIMIT_NICE counts 1..40 for nice 19..-20.
        const long ceiling = limit.rlim_cur == RLIM_INFINITY ? 40 : static_cast<long>(limit.rlim_cur);
        lowest = static_cast<int>(20 - std::min(40L, ceiling));
    }
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    for (int nice = std::max(-20, lowest); nice < 0; ++nice)
        if (setpriority(PRIO_PROCESS, tid, nice) == 0)
            return;
}

} // namespace

// ---------------------------------------------------------------- OutTransferThread

OutTransferThread::OutTransferThread(OutSemaphore& full, WaveOutDevice& device, WaveBuffRing& ring)
    : hSemOutBuffFull(full), hWaveOut(device), BufferRing(ring), thread_([this] { Execute(); }) {}

OutTransferThread::~OutTransferThread() { Terminate(); }

void OutTransferThread::Terminate() {
    if (!thread_.joinable())
        return;
    terminated_.store(true, std::memory_order_release);
    // The loop usually sleeps on the full-buffer semaphore: one extra permit wakes it, and it
    // tests the request before it touches the ring, so the permit is never taken for a buffer.
    hSemOutBuffFull.release();
    thread_.join();
}

void OutTransferThread::Execute() {
    raiseCurrentThreadPriority();
    while (!terminated_.load(std::memory_order_acquire)) {
        hSemOutBuffFull.acquire();
        if (terminated_.load(std::memory_order_acquire))
            break;
        WaveBuff* buffer = BufferRing.GetandMoveHead();
        WaveHeader& header = *buffer->GetHdr();
        // Results ignored: unpreparing a header that was never prepared fails harmlessly, and
        // a device that fails reports it through its client instead.
        hWaveOut.Unprepare(header);
        hWaveOut.Prepare(header);
        if (terminated_.load(std::memory_order_acquire))
            break;
        hWaveOut.Write(header);
    }
}

// ---------------------------------------------------------------- TOutSound

TOutSound::TOutSound(std::unique_ptr<WaveOutDevice> device) : device_(std::move(device)) {}

TOutSound::~TOutSound() {
    try {
        Destroy();
    } catch (...) {
        // A device that cannot be reset or closed while the program ends has nobody to tell.
    }
}

void TOutSound::refuseUnlessClosed() const {
    if (stage_ != DeviceClosed)
        throw EOutSound(PropertyLocked);
}

void TOutSound::SetDevice(std::uint32_t value) {
    refuseUnlessClosed();
    FDevice = value;
}

void TOutSound::SetSampRate(std::int32_t value) {
    refuseUnlessClosed();
    if (value <= 0)
        throw EOutSound("The sample rate must be above 0, not " + std::to_string(value) + ".");
    FSampRate = value;
}

void TOutSound::SetChannels(std::int32_t value) {
    refuseUnlessClosed();
    // Only mono and interleaved stereo frames can be stored; any other count would leave the
    // device reading frames that do not line up with what was sent.
    if (value != 1 && value != 2)
        throw EOutSound("The channel count must be 1 or 2, not " + std::to_string(value) + ".");
    if (FBufferLength % value != 0)
        throw EOutSound("The buffer length " + std::to_string(FBufferLength) +
                        " is not a multiple of " + std::to_string(value) + " channels.");
    FChannels = value;
}

void TOutSound::SetBuffers(std::int32_t value) {
    refuseUnlessClosed();
    if (value < 1)
        throw EOutSound("The ring needs at least 1 buffer, not " + std::to_string(value) + ".");
    FBuffers = value;
}

void TOutSound::SetBufferLength(std::int32_t value) {
    refuseUnlessClosed();
    if (value < 1)
        throw EOutSound("The buffer length must be above 0, not " + std::to_string(value) + ".");
    // With two channels an odd length would put the second value of a frame past the end.
    if (value % FChannels != 0)
        throw EOutSound("The buffer length " + std::to_string(value) + " is not a multiple of " +
                        std::to_string(FChannels) + " channels.");
    FBufferLength = value;
}

void TOutSound::throwDeviceError(int code) const { throw EOutSound(device_->ErrorText(code)); }

void TOutSound::Initialize() {
    if (stage_ != DeviceClosed)
        throw EOutSound("Cannot reinitialize sound output device");
    WaveFormat format;
    format.SampRate = FSampRate;
    format.Channels = FChannels;
    format.BitsPerSample = 16;
    if (int code = device_->CheckFormat(format))
        throwDeviceError(code);
    stage_ = CapabilitiesChecked;

    hSemOutBuffEmpty = std::make_unique<OutSemaphore>(FBuffers);
    hSemOutBuffFull = std::make_unique<OutSemaphore>(0);
    fault_.store(0, std::memory_order_relaxed);
    handedOver_.store(0, std::memory_order_relaxed);
    completed_.store(0, std::memory_order_relaxed);
    if (int code = device_->Open(format, FBuffers, *this))
        throwDeviceError(code);
    stage_ = DeviceOpen;

    BufferRing = std::make_unique<WaveBuffRing>(FBuffers, FBufferLength);
    buffindex = 0;
    stage_ = BufferRingCreated;

    TransferThread = std::make_unique<OutTransferThread>(*hSemOutBuffFull, *device_, *BufferRing);
    stage_ = TransferThreadCreated;
}

void TOutSound::handOver() {
    BufferRing->GetandMoveTail();
    buffindex = 0;
    handedOver_.fetch_add(1, std::memory_order_release);
    hSemOutBuffFull->release();
}

void TOutSound::sendSample(const sample& s) {
    if (stage_ != TransferThreadCreated) [[unlikely]]
        throw EOutSound("Cannot send sample until output transfer thread has been created.");
    if (int code = fault_.load(std::memory_order_relaxed)) [[unlikely]]
        throwDeviceError(code);
    if (buffindex == 0)
        hSemOutBuffEmpty->acquire();
    BufferRing->PutValue(buffindex++, s.left);
    if (FChannels == 2)
        BufferRing->PutValue(buffindex++, s.right);
    if (buffindex == FBufferLength)
        handOver();
}

void TOutSound::Flush() {
    if (buffindex == 0)
        return;
    for (std::int32_t i = buffindex; i < FBufferLength; ++i)
        BufferRing->PutValue(i, 0);
    handOver();
}

void TOutSound::Destroy() {
    int error = 0;
    if (stage_ >= DeviceOpen) {
        // The thread must be gone before the device, the semaphores and the ring it uses.
        if (TransferThread) {
            TransferThread->Terminate();
            TransferThread.reset();
        }
        // Reset completes every queued buffer; after Close no completion can arrive, so the
        // semaphores the completions release may go only then.
        error = device_->Reset();
        if (int closeError = device_->Close(); error == 0)
            error = closeError;
    }
    hSemOutBuffEmpty.reset();
    hSemOutBuffFull.reset();
    BufferRing.reset();
    buffindex = 0;
    // A buffer handed over but never written (the thread ended first) will not play either:
    // nothing is pending any more.
    handedOver_.store(0, std::memory_order_relaxed);
    completed_.store(0, std::memory_order_relaxed);
    stage_ = DeviceClosed;
    if (error != 0)
        throwDeviceError(error);
}

bool TOutSound::AllPlayed() const {
    // Completed is read first: it can only grow towards handedOver, never past it.
    const std::uint64_t done = completed_.load(std::memory_order_acquire);
    return done >= handedOver_.load(std::memory_order_acquire);
}

void TOutSound::OnBufferDone() noexcept {
    completed_.fetch_add(1, std::memory_order_release);
    hSemOutBuffEmpty->release();
}

void TOutSound::OnDeviceFailed(int code) noexcept {
    int expected = 0;
    fault_.compare_exchange_strong(expected, code, std::memory_order_relaxed);
}

} // namespace morse
