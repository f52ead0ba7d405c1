#include "engine/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace morse {

namespace {

// 2*pi and 6*pi to nine decimals, used as written so that the tables match the original
// program's to the last bit.
constexpr double TwoPi9 = 6.283185308;
constexpr double SixPi9 = 18.849555924;

// The shortest rise we accept. A zero rise would make the ramp step a division by zero, and a
// non-numeric one would poison every sample; the rise/fall box never goes below 1 ms anyway.
constexpr double MinRiseTimeMs = 1.0;

} // namespace

ToneSynthesizer::ToneSynthesizer(SampleSink& sink, const ToneControls& controls)
    : sink_(sink), controls_(controls) {}

void ToneSynthesizer::BuildStartupTable() {
    for (int i = 0; i < TableSize; ++i)
        SineTab[i] = std::sin(i * TwoPi9 / TableSize) + std::sin(i * SixPi9 / TableSize) / 3;
}

void ToneSynthesizer::RebuildTable(int harmonics, bool squareWave) {
    SineTab.fill(0.0);
    for (int i = 0; i < TableSize; ++i) {
        for (int c = 0; c <= harmonics; ++c) {
            const int k = 2 * c + 1;
            SineTab[i] += std::sin(i * TwoPi9 * k / TableSize) / k;
        }
        if (squareWave) {
            if (SineTab[i] > 0)
                SineTab[i] = 1.0;
            else if (SineTab[i] < 0)
                SineTab[i] = -1.0;
        }
    }
}

void ToneSynthesizer::PlayNote(double Frequency, double Duration, double Amplitude) {
    // Everything but Risetime and DeltaAmp lives in locals: the pump may run a handler that
    // plays a nested note, which overwrites those two fields but must not disturb this one.
    double riseMs = controls_.RiseTimeMs();
    if (!std::isfinite(riseMs) || riseMs < MinRiseTimeMs)
        riseMs = MinRiseTimeMs;
    const double rate = sink_.SampRate();
    Risetime = riseMs / 1000;
    const double R = rate * Risetime;
    DeltaAmp = Amplitude / R;
    const double deltaAmp = DeltaAmp;

    // Table entries per sample. A negative or absurd pitch would index outside the table;
    // folding it into one period keeps the phase in range with a single subtraction.
    double increment = Frequency * TableSize / rate;
    if (!std::isfinite(increment) || increment < 0)
        increment = 0;
    increment = std::fmod(increment, static_cast<double>(TableSize));

    // lrint rounds halves to the even neighbour under the default rounding mode, as the
    // original's Round did; it is also a single instruction on the per-sample path.
    const double nominal = rate * Duration;
    const long long N = nominal > 0 ? std::llrint(nominal) : 0;

    const long long pumpEvery = std::max<long long>(1, sink_.SampRate() / 1000);
    long long untilPump = pumpEvery;
    EventPump* const pump = pump_;

    double phase = 0;
    // The first sample of any tone sets a from the rise (R is never zero), so a only keeps this
    // start value for a tone of no samples: it stays silent instead of falling from full level.
    double a = 0;
    sample s;
    auto emit = [&] {
        const double v = std::clamp(SineTab[static_cast<int>(phase)] * a, -32768.0, 32767.0);
        s.left = s.right = static_cast<std::int16_t>(std::lrint(v));
        sink_.sendSample(s);
        phase += increment;
        while (phase >= TableSize)
            phase -= TableSize;
        if (pump && --untilPump == 0) {
            untilPump = pumpEvery;
            pump->ProcessEvents();
        }
    };

    for (long long i = 0; i < N; ++i) {
        if (i < R)
            a = i * deltaAmp;
        emit();
    }
    // The fall runs past the nominal duration; with floating-point steps its last sample can
    // come out slightly below zero, and it is played like any other.
    while (a > 0) {
        a -= deltaAmp;
        emit();
    }
    // Let the window see the end of every note, even when it fell between two regular calls.
    if (pump && untilPump != pumpEvery)
        pump->ProcessEvents();
}

} // namespace morse
