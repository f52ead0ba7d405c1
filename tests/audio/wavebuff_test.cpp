/*
 * Checks a ring of WaveBuff blocks that a producer fills and hands over at Tail, while a consumer
 * reads and releases them at Head, with count() giving how many are handed over. The tests cover
 * the header each buffer keeps about itself, the single cycle the buffers form, and refusals on an
 * empty or full ring through EWaveBuffRing with a fixed message. They also cover the circular
 * hand-over order, ending with two threads that pass a million buffers. expectRefused compares
 * Head, Tail and count before and after each refused call, so a refusal must leave the ring as it
 * found it.
 */
#include "audio/wavebuff.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using morse::EWaveBuffRing;
using morse::WaveBuff;
using morse::WaveBuffRing;

namespace {

// The defaulted == compares the two pointers and the count, so equal states mean the same buffers
// sit at head and tail, not that their contents match.
struct RingState {
    WaveBuff* head;
    WaveBuff* tail;
    int count;
    bool operator==(const RingState&) const = default;
};

RingState stateOf(const WaveBuffRing& r) { return {r.Head, r.Tail, r.count()}; }

template <typename F>
void expectRefused(WaveBuffRing& ring, F&& call, const char* message) {
    // The snapshot is taken before the call, so a refusal that moves Head or Tail or changes count
    // before throwing is still caught by the comparison below.
    const RingState before = stateOf(ring);
    try {
        call();
        // Reached only if call() returned normally; any exception other than EWaveBuffRing is not
        // caught here and fails the test.
        ADD_FAILURE() << "expected refusal: " << message;
    } catch (const EWaveBuffRing& e) {
        EXPECT_STREQ(e.what(), message);
    }
    EXPECT_TRUE(stateOf(ring) == before) << "state changed by a refused call";
}

} // namespace

TEST(WaveBuff, HeaderDescribesItsOwnBlock) {
    WaveBuff b(20000);
    EXPECT_EQ(b.size, 20000);
    EXPECT_EQ(b.GetHdr()->data, b.element(0));
    // GetValue reads into std::int16_t, two bytes per sample, so 20000 samples give 40000 bytes.
    EXPECT_EQ(b.GetHdr()->byteLength, 40000u);
    EXPECT_EQ(b.GetHdr()->flags, 0u);
    EXPECT_EQ(b.element(7), b.element(0) + 7);
}

TEST(WaveBuffRing, BuffersFormOneCycleInCreationOrder) {
    WaveBuffRing ring(3, 10);
    WaveBuff* first = ring.Head;
    EXPECT_EQ(ring.Tail, first);
    EXPECT_NE(first->next, first);
    EXPECT_NE(first->next->next, first);
    // Three steps along next come back to the first buffer while one and two steps do not, so the
    // three buffers form a single cycle of length three.
    EXPECT_EQ(first->next->next->next, first);
    EXPECT_EQ(ring.count(), 0);
}

TEST(WaveBuffRing, RingOfOneIsItsOwnNext) {
    WaveBuffRing ring(1, 4);
    EXPECT_EQ(ring.Head->next, ring.Head);
    ring.PutValue(0, 42);
    // With one buffer, Head and Tail coincide; after one hand-over count is 1, the ring is full
    // and a further write is refused, yet the value already written can still be read.
    EXPECT_EQ(ring.GetandMoveTail(), ring.Head);
    expectRefused(ring, [&] { ring.PutValue(0, 1); }, "Attempt to PutValue when WaveBuffRing full.");
    std::int16_t v = 0;
    ring.GetValue(0, v);
    EXPECT_EQ(v, 42);
    ring.GetandMoveHead();
    EXPECT_EQ(ring.Head, ring.Tail);
}

TEST(WaveBuffRing, EmptyRingRefusesTheConsumer) {
    WaveBuffRing ring(3, 4);
    std::int16_t v = 0;
    expectRefused(ring, [&] { ring.GetValue(0, v); }, "Attempt to GetValue when WaveBuffRing empty.");
    expectRefused(ring, [&] { ring.GetandMoveHead(); },
                  "Attempt to GetandMoveHead when WaveBuffRing empty.");
}

TEST(WaveBuffRing, FullRingRefusesTheProducerUntilOneIsTaken) {
    WaveBuffRing ring(3, 4);
    for (int i = 0; i < 3; ++i)
        ring.GetandMoveTail();
    EXPECT_EQ(ring.count(), 3);
    // Head equals Tail both when empty and when full, so only count() tells the two states apart.
    EXPECT_EQ(ring.Head, ring.Tail);
    expectRefused(ring, [&] { ring.GetandMoveTail(); },
                  "Attempt to GetandMoveTail when WaveBuffRing full.");
    expectRefused(ring, [&] { ring.PutValue(0, 5); }, "Attempt to PutValue when WaveBuffRing full.");
    ring.GetandMoveHead();
    // Releasing one buffer at Head makes room, so writing and handing over succeed again.
    ring.PutValue(0, 5);
    EXPECT_NO_THROW(ring.GetandMoveTail());
}

TEST(WaveBuffRing, HandsBuffersOverInCircularOrder) {
    WaveBuffRing ring(3, 2);
    std::vector<WaveBuff*> handed, taken;
    // Even rounds hand over one and take one, odd rounds two and two, so count stays between 0 and
    // 2 and the ring never fills.
    for (int round = 0; round < 7; ++round) {
        handed.push_back(ring.GetandMoveTail());
        if (round % 2 == 1) {
            handed.push_back(ring.GetandMoveTail());
            taken.push_back(ring.GetandMoveHead());
        }
        taken.push_back(ring.GetandMoveHead());
    }
    EXPECT_EQ(taken, handed);
    // With three buffers, the fourth hand-over wraps back to the first buffer.
    EXPECT_EQ(handed[3], handed[0]);
}

// A producer and a consumer thread hand a million buffers across; every value written
// arrives in order and the count ends at zero. Also run under the tsan preset.
TEST(WaveBuffRing, MillionHandOversBetweenTwoThreads) {
    constexpr int kHandOvers = 1'000'000;
    WaveBuffRing ring(3, 2);
    std::thread producer([&] {
        for (int i = 0; i < kHandOvers; ++i) {
            while (ring.count() >= ring.RingLength)
                std::this_thread::yield();
            ring.PutValue(0, static_cast<std::int16_t>(i));
            // Writing ~i beside i lets the consumer notice a buffer whose two slots came from
            // different rounds.
            ring.PutValue(1, static_cast<std::int16_t>(~i));
            ring.GetandMoveTail();
        }
    });
    int mismatches = 0;
    for (int i = 0; i < kHandOvers; ++i) {
        while (ring.count() <= 0)
            std::this_thread::yield();
        std::int16_t a = 0, b = 0;
        ring.GetValue(0, a);
        ring.GetValue(1, b);
        // Both sides cast i to int16 the same way, so values above 32767 wrap identically and the
        // comparison stays exact.
        mismatches += (a != static_cast<std::int16_t>(i) || b != static_cast<std::int16_t>(~i));
        ring.GetandMoveHead();
    }
    producer.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ring.count(), 0);
    EXPECT_EQ(ring.Head, ring.Tail);
}
