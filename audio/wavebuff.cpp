/*
 * Builds a closed circle of WaveBuff nodes, each owning a block of 16-bit samples and a header
 * pointing at it. The producer writes into Tail and hands it over with GetandMoveTail; the
 * consumer reads Head and releases it with GetandMoveHead. Nring counts buffers handed over, and
 * each end throws EWaveBuffRing rather than pass the other.
 */
#include "audio/wavebuff.h"

namespace morse {

WaveBuff::WaveBuff(std::int32_t NSmallInt)
    : size(NSmallInt), p(std::make_unique_for_overwrite<std::int16_t[]>(
                           static_cast<std::size_t>(NSmallInt))) {
    h.data = p.get();
    // Two bytes per 16-bit value: a buffer of 1024 values gives a byteLength of 2048.
    h.byteLength = static_cast<std::uint32_t>(NSmallInt) * 2;
    h.flags = 0;
}

WaveBuffRing::WaveBuffRing(std::int32_t Rlength, std::int32_t Blength) : RingLength(Rlength) {
    WaveBuff* first = nullptr;
    WaveBuff* last = nullptr;
    // If an allocation throws, the nodes already linked are freed before rethrowing, so a failed
    // construction frees every node it made.
    try {
        for (std::int32_t i = 0; i < Rlength; ++i) {
            auto* b = new WaveBuff(Blength);
            if (!first)
                first = b;
            else
                last->next = b;
            last = b;
        }
    } catch (...) {
        for (WaveBuff* b = first; b;) {
            WaveBuff* n = b->next;
            delete b;
            b = n;
        }
        throw;
    }
    // The last node points back to the first so advancing wraps round; Head and Tail start
    // together with Nring 0, meaning empty.
    last->next = first;
    Head = Tail = first;
}

WaveBuffRing::~WaveBuffRing() {
    WaveBuff* b = Head;
    // Following next never ends on a circle, so the walk stops after RingLength nodes, one per
    // buffer.
    for (std::int32_t i = 0; i < RingLength; ++i) {
        WaveBuff* n = b->next;
        delete b;
        b = n;
    }
}

void WaveBuffRing::PutValue(std::int32_t index, std::int16_t value) {
    if (Nring.load(std::memory_order_acquire) >= RingLength)
        throw EWaveBuffRing("Attempt to PutValue when WaveBuffRing full.");
    *Tail->element(index) = value;
}

void WaveBuffRing::GetValue(std::int32_t index, std::int16_t& value) {
    if (Nring.load(std::memory_order_acquire) <= 0)
        throw EWaveBuffRing("Attempt to GetValue when WaveBuffRing empty.");
    value = *Head->element(index);
}

WaveBuff* WaveBuffRing::GetandMoveTail() {
    if (Nring.load(std::memory_order_acquire) >= RingLength)
        throw EWaveBuffRing("Attempt to GetandMoveTail when WaveBuffRing full.");
    WaveBuff* b = Tail;
    Tail = b->next;
    // The count rises only after the values are written and Tail has moved, so a consumer that
    // sees it also sees the data.
    Nring.fetch_add(1, std::memory_order_acq_rel);
    return b;
}

WaveBuff* WaveBuffRing::GetandMoveHead() {
    if (Nring.load(std::memory_order_acquire) <= 0)
        throw EWaveBuffRing("Attempt to GetandMoveHead when WaveBuffRing empty.");
    WaveBuff* b = Head;
    Head = b->next;
    Nring.fetch_sub(1, std::memory_order_acq_rel);
    return b;
}

} // namespace morse
