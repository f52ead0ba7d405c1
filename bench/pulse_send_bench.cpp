// CPU cost of a real-time send through the PulseAudio back end: Morse at 20 WPM, synthesized
// sample by sample and paced by playback, for one minute (MORSE_SEND_SECONDS to change it).
// Reports the CPU time of the whole process per second of sound.
//
// Run with a sound server reachable (a private one: see scripts/pulse-private.sh):
//   build/<dir>/bench/pulse_send_bench
#include "audio/outsound.h"
#include "audio/pulse_waveout.h"
#include "engine/synth.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace morse;

namespace {

struct Rise5ms : ToneControls {
    double RiseTimeMs() const override { return 5; }
};

double processCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// "PARIS " at 20 WPM: 50 units of 60 ms, three seconds.
void playParis(ToneSynthesizer& synth) {
    constexpr double unit = 0.06;
    const char* const codes[] = {"1331", "13", "131", "11", "111"};
    for (const char* code : codes) {
        for (const char* d = code; *d; ++d) {
            synth.PlayNote(800, (*d - '0') * unit, 20000);
            synth.PlayNote(800, unit, 0);
        }
        synth.PlayNote(800, 2 * unit, 0);
    }
    synth.PlayNote(800, 4 * unit, 0);
}

} // namespace

static void BM_RealTimeSendThroughPulse(benchmark::State& state) {
    const char* env = std::getenv("MORSE_SEND_SECONDS");
    const double seconds = env ? std::atof(env) : 60.0;
    for (auto _ : state) {
        TOutSound out(std::make_unique<PulseWaveOut>());
        out.Initialize();
        Rise5ms rise;
        ToneSynthesizer synth(out, rise);
        synth.BuildStartupTable();
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        double sound = 0;
        while (sound < seconds) {
            playParis(synth);
            sound += 3.0;
        }
        out.Flush();
        while (!out.AllPlayed())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double cpu = processCpuSeconds() - cpuBefore;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        state.counters["sound_s"] = sound;
        state.counters["wall_s"] = wall;
        state.counters["cpu_ms_per_sound_s"] = cpu * 1000 / sound;
        state.counters["cpu_percent_of_one_core"] = cpu * 100 / sound;
    }
}
BENCHMARK(BM_RealTimeSendThroughPulse)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
