// The tone synthesizer, sample by sample: ramps, held level, fall, rounding, waveform tables,
// the event pump's rhythm and notes nested inside notes.
#include "engine/synth.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace morse;

namespace {

/// Keeps every frame it is given.
class RecordingSink : public SampleSink {
public:
    explicit RecordingSink(std::int32_t rate = 44100) : rate_(rate) {}
    std::int32_t SampRate() const override { return rate_; }
    void sendSample(const sample& s) override { frames.push_back(s); }

    std::vector<std::int16_t> left() const {
        std::vector<std::int16_t> v;
        for (const sample& s : frames)
            v.push_back(s.left);
        return v;
    }
    std::vector<sample> frames;

private:
    std::int32_t rate_;
};

struct FixedRise : ToneControls {
    double ms = 5;
    double RiseTimeMs() const override { return ms; }
};

struct CallbackPump : EventPump {
    std::function<void()> onEvents;
    void ProcessEvents() override { onEvents(); }
};

struct Synth {
    explicit Synth(std::int32_t rate = 44100, double riseMs = 5) : sink(rate), synth(sink, rise) {
        rise.ms = riseMs;
        synth.BuildStartupTable();
    }
    RecordingSink sink;
    FixedRise rise;
    ToneSynthesizer synth;
};

std::int16_t peak(const std::vector<std::int16_t>& v) {
    std::int16_t p = 0;
    for (std::int16_t x : v)
        p = std::max<std::int16_t>(p, static_cast<std::int16_t>(std::abs(x)));
    return p;
}

} // namespace

TEST(Synth, StartupTableIsSinePlusAThirdOfTheThirdHarmonic) {
    Synth s;
    const auto& t = s.synth.SineTab;
    EXPECT_EQ(t[0], 0.0);
    EXPECT_DOUBLE_EQ(t[256], std::sin(256 * 6.283185308 / 1024) + std::sin(256 * 18.849555924 / 1024) / 3);
    EXPECT_NEAR(*std::max_element(t.begin(), t.end()), 0.9428, 1e-4);

    // The same table as the rebuild for the controls' start values (1 harmonic, no square).
    ToneSynthesizer other = s.synth;
    other.RebuildTable(1, false);
    for (int i = 0; i < ToneSynthesizer::TableSize; ++i)
        ASSERT_NEAR(other.SineTab[i], t[i], 1e-12) << i;
}

TEST(Synth, RebuiltTablePeaksForEachHarmonicsCount) {
    struct Case {
        int harmonics;
        bool square;
        double peak;
    };
    for (const Case c : {Case{0, false, 1.0}, Case{1, false, 0.9428}, Case{2, false, 0.9333},
                         Case{3, false, 0.9301}, Case{0, true, 1.0}, Case{3, true, 1.0}}) {
        Synth s;
        s.synth.RebuildTable(c.harmonics, c.square);
        const auto& t = s.synth.SineTab;
        const double top = *std::max_element(t.begin(), t.end());
        const double bottom = *std::min_element(t.begin(), t.end());
        EXPECT_NEAR(top, c.peak, 1e-4) << c.harmonics << " " << c.square;
        EXPECT_NEAR(bottom, -c.peak, 1e-4) << c.harmonics << " " << c.square;
    }
}

// Square Wave counts only at a rebuild, and a rebuild with it stays square; index 0 stays 0.
TEST(Synth, SquareWaveRebuildSequence) {
    Synth s;
    auto& t = s.synth.SineTab;
    auto isSquare = [&] {
        if (t[0] != 0.0)
            return false;
        for (int i = 1; i < ToneSynthesizer::TableSize; ++i)
            if (std::abs(t[i]) != 1.0)
                return false;
        return true;
    };
    const auto startup = t;
    EXPECT_FALSE(isSquare());
    s.synth.RebuildTable(2, true); // box ticked, harmonics 1 -> 2
    EXPECT_TRUE(isSquare());
    EXPECT_EQ(t[1], 1.0);
    EXPECT_EQ(t[511], 1.0);
    EXPECT_EQ(t[513], -1.0);
    EXPECT_EQ(t[1023], -1.0);
    s.synth.RebuildTable(1, true); // back to 1, still ticked
    EXPECT_TRUE(isSquare());
    // Clearing the box alone rebuilds nothing; the next change of the harmonics box does.
    s.synth.RebuildTable(1, false);
    for (int i = 0; i < ToneSynthesizer::TableSize; ++i)
        ASSERT_NEAR(t[i], startup[i], 1e-12) << i;
}

TEST(Synth, NegativeHarmonicsMakeEveryToneSilent) {
    for (bool square : {false, true}) {
        Synth s;
        s.synth.RebuildTable(-1, square);
        s.synth.PlayNote(800, 0.05, 20000);
        ASSERT_FALSE(s.sink.frames.empty());
        EXPECT_EQ(peak(s.sink.left()), 0) << square;
    }
}

// PlayNote(800, 0.1, 20000) at 44100 Hz with a 5 ms rise: 4410 samples, the rise over samples
// 0 to 220 at i x 90.7029, the held level 19954.65, then 220 fall samples.
TEST(Synth, EightHundredHertzTenthOfASecondWithFiveMillisecondRise) {
    Synth s;
    // A table of all ones shows the amplitude of every sample directly.
    s.synth.SineTab.fill(1.0);
    s.synth.PlayNote(800, 0.1, 20000);
    EXPECT_DOUBLE_EQ(s.synth.Risetime, 0.005);
    EXPECT_NEAR(s.synth.DeltaAmp, 90.7029, 1e-4);
    const std::vector<std::int16_t> v = s.sink.left();
    ASSERT_EQ(v.size(), 4410u + 220u);
    const double delta = 20000 / 220.5;
    for (int i = 0; i <= 220; ++i)
        ASSERT_EQ(v[i], std::lrint(i * delta)) << i;
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[220], 19955); // 19954.65
    for (int i = 221; i < 4410; ++i)
        ASSERT_EQ(v[i], 19955) << i;
    for (int k = 1; k <= 220; ++k)
        ASSERT_NEAR(v[4409 + k], 19954.65 - k * delta, 0.51) << k;
    EXPECT_EQ(v.back(), 0);

    // With the real table the first sample is table entry 0, i.e. silence, and both channels
    // carry the same value.
    Synth real;
    real.synth.PlayNote(800, 0.1, 20000);
    ASSERT_EQ(real.sink.frames.size(), 4630u);
    EXPECT_EQ(real.sink.frames[0].left, 0);
    for (const sample& f : real.sink.frames)
        ASSERT_EQ(f.left, f.right);
}

// 40 WPM dit (0.03 s) with a 50 ms rise: N = 1323 is below R = 2205, so the tone rises for
// 1323 samples to 11990.93 and falls from there.
TEST(Synth, DitShorterThanItsRiseNeverReachesTheHeldLevel) {
    Synth s(44100, 50);
    s.synth.SineTab.fill(1.0);
    s.synth.PlayNote(800, 0.03, 20000);
    const std::vector<std::int16_t> v = s.sink.left();
    ASSERT_EQ(v.size(), 1323u + 1323u);
    EXPECT_EQ(v[1322], std::lrint(11990.93));
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 11991);
    EXPECT_LT(v[1323], v[1322]);
    // Repeated subtraction leaves a tiny positive rest after 1322 steps, so one more sample
    // goes out at almost -DeltaAmp (9.07), as the original did.
    EXPECT_EQ(v.back(), -9);
}

// No whole-hertz pitch at 44100 Hz lands on the table's peak entries; 689.0625 Hz steps exactly
// 16 entries per sample and so meets every peak.
TEST(Synth, HeldPeakValuesForHarmonicsZeroAndOne) {
    struct Case {
        int harmonics;
        std::int16_t peak;
    };
    for (const Case c : {Case{0, 19955}, Case{1, 18813}}) {
        Synth s;
        s.synth.RebuildTable(c.harmonics, false);
        s.synth.PlayNote(689.0625, 0.1, 20000);
        const std::vector<std::int16_t> v = s.sink.left();
        EXPECT_EQ(*std::max_element(v.begin(), v.end()), c.peak) << c.harmonics;
        EXPECT_EQ(*std::min_element(v.begin(), v.end()), -c.peak) << c.harmonics;
    }
}

TEST(Synth, SilenceIsExactlyNZerosWithoutFall) {
    Synth s;
    s.synth.PlayNote(800, 0.18, 0);
    EXPECT_EQ(s.sink.frames.size(), 7938u); // 44100 x 0.18
    EXPECT_EQ(peak(s.sink.left()), 0);
    EXPECT_EQ(s.synth.DeltaAmp, 0.0);
}

// N = SampRate x Duration with halves to even; a sample value half way rounds to even too.
TEST(Synth, RoundingGoesHalfToEven) {
    struct Count {
        double duration;
        std::size_t n;
    };
    for (const Count c : {Count{1.25, 2}, Count{1.75, 4}, Count{0.25, 0}, Count{0.75, 2}}) {
        Synth s(2);
        s.synth.PlayNote(0, c.duration, 0);
        EXPECT_EQ(s.sink.frames.size(), c.n) << c.duration;
    }
    struct Value {
        double amplitude;
        std::int16_t held;
    };
    // 2000 Hz and 1 ms: R = 2, so the held level is half the amplitude; frequency 0 keeps the
    // phase at table entry 0, set to 1.
    for (const Value c : {Value{5, 2}, Value{7, 4}, Value{-5, -2}, Value{-7, -4}, Value{9, 4}}) {
        Synth s(2000, 1);
        s.synth.SineTab[0] = 1.0;
        s.synth.PlayNote(0, 0.005, c.amplitude);
        ASSERT_GE(s.sink.frames.size(), 3u);
        EXPECT_EQ(s.sink.frames[2].left, c.held) << c.amplitude;
    }
}

TEST(Synth, ZeroDurationToneMakesNoSound) {
    Synth s;
    s.synth.PlayNote(800, 0, 20000);
    EXPECT_TRUE(s.sink.frames.empty());
}

// 1000 Hz at 44100 Hz steps 23.22 table entries per sample, from entry 0, without
// interpolation. A table holding its own index makes the phase visible.
TEST(Synth, PhaseStepsThroughTheTableFromZero) {
    Synth s(44100, 1);
    for (int i = 0; i < ToneSynthesizer::TableSize; ++i)
        s.synth.SineTab[i] = i / 1024.0;
    s.synth.PlayNote(1000, 1.0, 20000);
    const std::vector<std::int16_t> v = s.sink.left();
    const double held = 20000 * 44 / 44.1; // R = 44.1
    double expectedPhase = 0;
    for (int i = 0; i < 44100; ++i) {
        if (i >= 45) {
            const long index = std::lrint(v[i] * 1024 / held);
            ASSERT_NEAR(index, std::floor(expectedPhase), 0.0) << i;
        }
        expectedPhase += 1000 * 1024 / 44100.0;
        if (expectedPhase >= 1024)
            expectedPhase -= 1024;
    }
    EXPECT_NEAR(1000 * 1024 / 44100.0, 23.2200, 1e-4);
}

TEST(Synth, RiseTimeBelowOneMillisecondOrNotANumberIsTakenAsOne) {
    for (double ms : {0.0, -5.0, 0.5, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
        Synth s(44100, ms);
        s.synth.PlayNote(800, 0.01, 20000);
        EXPECT_DOUBLE_EQ(s.synth.Risetime, 0.001) << ms;
        EXPECT_NEAR(s.synth.DeltaAmp, 20000 / 44.1, 1e-9) << ms;
        // 441 samples and a fall of 44 steps, or 45 when rounding leaves a rest above zero.
        EXPECT_NEAR(static_cast<double>(s.sink.frames.size()), 441 + 44.5, 0.5) << ms;
    }
}

TEST(Synth, RiseTimeIsReadAtEveryNote) {
    Synth s;
    s.synth.PlayNote(800, 0.01, 20000);
    EXPECT_DOUBLE_EQ(s.synth.Risetime, 0.005);
    s.rise.ms = 20;
    s.synth.PlayNote(800, 0.01, 20000);
    EXPECT_DOUBLE_EQ(s.synth.Risetime, 0.02);
}

// The pump runs at least every 2 ms of sound, and once more after the last sample of a note.
TEST(Synth, EventPumpRunsEveryMillisecondAndAtTheEndOfEachNote) {
    for (std::int32_t rate : {44100, 8000, 500}) {
        Synth s(rate);
        CallbackPump pump;
        std::vector<std::size_t> at;
        pump.onEvents = [&] { at.push_back(s.sink.frames.size()); };
        s.synth.SetEventPump(&pump);
        for (double amplitude : {20000.0, 0.0, 20000.0}) {
            s.synth.PlayNote(800, 0.0234, amplitude);
            ASSERT_FALSE(at.empty());
            EXPECT_EQ(at.back(), s.sink.frames.size()) << "no call after the last sample";
        }
        const std::size_t step = std::max(1, rate / 1000);
        std::size_t previous = 0;
        for (std::size_t a : at) {
            ASSERT_LE(a - previous, step) << rate;
            ASSERT_LE((a - previous) * 1000.0 / rate, 2.0) << rate;
            previous = a;
        }
        // The calls land on the samples, not in between: never two for the same sample.
        EXPECT_TRUE(std::adjacent_find(at.begin(), at.end()) == at.end()) << rate;
    }
}

// A handler run by the pump plays a nested note: its samples go out in between, and the outer
// note carries on with its own ramp, as if it had never been interrupted.
TEST(Synth, NestedNotePlaysInsideTheOuterOne) {
    Synth alone;
    alone.synth.PlayNote(800, 0.05, 20000);
    Synth inner(44100, 20);
    inner.synth.PlayNote(600, 0.01, 20000);

    Synth s;
    CallbackPump pump;
    int calls = 0;
    std::size_t splitAt = 0;
    pump.onEvents = [&] {
        if (++calls == 3) {
            splitAt = s.sink.frames.size();
            s.rise.ms = 20; // the inner note reads its own rise time
            s.synth.PlayNote(600, 0.01, 20000);
            s.rise.ms = 5;
        }
    };
    s.synth.SetEventPump(&pump);
    s.synth.PlayNote(800, 0.05, 20000);

    const auto outer = alone.sink.left();
    const auto in = inner.sink.left();
    ASSERT_LT(splitAt, outer.size());
    std::vector<std::int16_t> expected(outer.begin(), outer.begin() + static_cast<long>(splitAt));
    expected.insert(expected.end(), in.begin(), in.end());
    expected.insert(expected.end(), outer.begin() + static_cast<long>(splitAt), outer.end());
    EXPECT_EQ(splitAt, 3u * 44u);
    EXPECT_EQ(s.sink.left(), expected);
    EXPECT_DOUBLE_EQ(s.synth.Risetime, 0.02); // the fields hold the last call's values
}

TEST(Synth, TableRebuiltDuringANoteTakesEffectAtTheNextSample) {
    Synth s;
    CallbackPump pump;
    std::size_t rebuiltAt = 0;
    pump.onEvents = [&] {
        if (rebuiltAt == 0 && s.sink.frames.size() >= 1000) {
            rebuiltAt = s.sink.frames.size();
            s.synth.RebuildTable(-1, false);
        }
    };
    s.synth.SetEventPump(&pump);
    s.synth.PlayNote(800, 0.1, 20000);
    const auto v = s.sink.left();
    ASSERT_GT(rebuiltAt, 0u);
    EXPECT_GT(peak(std::vector<std::int16_t>(v.begin(), v.begin() + static_cast<long>(rebuiltAt))), 18000);
    EXPECT_EQ(peak(std::vector<std::int16_t>(v.begin() + static_cast<long>(rebuiltAt), v.end())), 0);
}
