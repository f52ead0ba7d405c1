// Memory footprint of a ten-minute recording: the whole WAV image grows in memory until the
// recording ends. The scripted back end delivers ten minutes of 48 kHz stereo at once, the
// capture thread writes it as it would from the server, and the process's peak resident
// memory is read from the kernel. Run by hand: build/<dir>/bench/recording_memory_bench
#include "recording/inputrecordthread.h"
#include "recording/memorycapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <fstream>
#include <string>

namespace {

/// A field of /proc/self/status in kB (VmRSS, VmHWM).
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    const std::string key = field + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

/// Starts the peak (VmHWM) afresh at the current resident size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void TenMinuteRecording(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "recording_memory_bench";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    constexpr std::uint32_t rate = 48000;
    constexpr std::uint16_t channels = 2;
    constexpr std::size_t framesPerPacket = rate / 100; // 10 ms, as the server hands them out
    morse::MemoryCapture::Script script;
    script.format = morse::Pcm16Format(rate, channels);
    script.packets = {{std::vector<std::uint8_t>(framesPerPacket * channels * 2, 0x5A), false}};
    script.repeat = std::size_t{10} * 60 * 100;
    script.packetsPerPoll = 50; // half a second per poll

    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS");
        auto trace = std::make_shared<morse::MemoryCapture::Trace>();
        morse::TInputRecordThread recording(morse::MemoryCapture::Factory(script, trace));
        recording.FreeOnTerminate = false;
        recording.SetPollInterval(std::chrono::milliseconds(1));
        recording.Start();
        while (!trace->exhausted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        recording.Terminate();
        recording.Wait();
        const auto bytes = recording.Data().Size();
        const long peak = StatusKb("VmHWM");
        state.counters["image_MB"] = static_cast<double>(bytes) / 1e6;
        state.counters["rss_before_MB"] = before / 1e3;
        state.counters["peak_rss_MB"] = peak / 1e3;
        state.counters["peak_over_image"] = (peak - before) * 1e3 / static_cast<double>(bytes);
    }
}

} // namespace

BENCHMARK(TenMinuteRecording)->Iterations(1)->Unit(benchmark::kMillisecond);
