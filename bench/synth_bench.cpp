// Tone synthesis speed, without event processing: into a sink that only keeps the last value,
// and through the sound output into memory (auto-completing, values not kept).
#include "audio/memory_waveout.h"
#include "audio/outsound.h"
#include "engine/synth.h"

#include <benchmark/benchmark.h>

using namespace morse;

namespace {

struct Rise5ms : ToneControls {
    double RiseTimeMs() const override { return 5; }
};

class DiscardingSink : public SampleSink {
public:
    std::int32_t SampRate() const override { return 44100; }
    void sendSample(const sample& s) override { benchmark::DoNotOptimize(last = s); }
    sample last;
};

} // namespace

static void BM_PlayNoteIntoDiscardingSink(benchmark::State& state) {
    DiscardingSink sink;
    Rise5ms rise;
    ToneSynthesizer synth(sink, rise);
    synth.BuildStartupTable();
    for (auto _ : state)
        synth.PlayNote(800, 1.0, 20000); // one second of sound and its fall
    state.SetItemsProcessed(state.iterations() * (44100 + 220));
}
BENCHMARK(BM_PlayNoteIntoDiscardingSink)->Unit(benchmark::kMillisecond);

static void BM_PlayNoteThroughOutSoundIntoMemory(benchmark::State& state) {
    auto device = std::make_unique<MemoryWaveOut>();
    device->KeepSamples(false);
    TOutSound out(std::move(device));
    out.Initialize();
    Rise5ms rise;
    ToneSynthesizer synth(out, rise);
    synth.BuildStartupTable();
    for (auto _ : state)
        synth.PlayNote(800, 1.0, 20000);
    state.SetItemsProcessed(state.iterations() * (44100 + 220));
}
BENCHMARK(BM_PlayNoteThroughOutSoundIntoMemory)->Unit(benchmark::kMillisecond);
