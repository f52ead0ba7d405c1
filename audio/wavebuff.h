#pragma once
// The wave buffer ring: a fixed circle of 16-bit sample buffers handed from the producer
// (who fills the tail) to the consumer (who takes the head). Who may move when is decided
// by the sound output's two semaphores, not here; the ring only refuses to pass either end.

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace morse {

using DataP = std::int16_t*;

/// What a device back end needs to queue one buffer without copying it.
struct WaveHeader {
    DataP data = nullptr;
    std::uint32_t byteLength = 0;
    std::uint32_t flags = 0; ///< free for the back end's own bookkeeping
};

/// One buffer of the ring; its header lives inside it, so the header's address is fixed.
class WaveBuff {
public:
    explicit WaveBuff(std::int32_t NSmallInt);
    WaveBuff(const WaveBuff&) = delete;
    WaveBuff& operator=(const WaveBuff&) = delete;

    /// Pointer to the value at `index`; 0 <= index < size is the caller's duty.
    DataP element(std::int32_t index) { return p.get() + index; }
    WaveHeader* GetHdr() { return &h; }

    const std::int32_t size; ///< values, not bytes
    WaveBuff* next = nullptr;
    WaveHeader h;

private:
    std::unique_ptr<std::int16_t[]> p; // left uninitialised until written
};

/// A refused ring operation; the ring is left unchanged.
class EWaveBuffRing : public std::runtime_error {
public:
    explicit EWaveBuffRing(const std::string& message) : std::runtime_error(message) {}
};

/// The ring. One producer thread calls PutValue and GetandMoveTail; one consumer thread
/// calls GetValue and GetandMoveHead. Only Nring is shared between them.
class WaveBuffRing {
public:
    WaveBuffRing(std::int32_t Rlength, std::int32_t Blength);
    ~WaveBuffRing();
    WaveBuffRing(const WaveBuffRing&) = delete;
    WaveBuffRing& operator=(const WaveBuffRing&) = delete;

    void PutValue(std::int32_t index, std::int16_t value);
    void GetValue(std::int32_t index, std::int16_t& value);
    WaveBuff* GetandMoveTail();
    WaveBuff* GetandMoveHead();

    std::int32_t count() const { return Nring.load(std::memory_order_acquire); }

    const std::int32_t RingLength;
    WaveBuff* Head = nullptr;
    WaveBuff* Tail = nullptr;

private:
    // Buffers handed over and not yet taken. Each side changes it with one atomic
    // read-modify-write; acq_rel (and acquire on the tests) makes the buffer contents
    // written before GetandMoveTail visible to the consumer that sees the new count, so the
    // ring is sound on its own even where no semaphore orders the hand-over.
    std::atomic<std::int32_t> Nring{0};
};

} // namespace morse
