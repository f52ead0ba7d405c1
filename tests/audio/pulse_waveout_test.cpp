// The PulseAudio back end on the real sound server: buffers complete when they have been
// heard, Reset completes what is queued, and the word PARIS sent through the whole output
// comes back from the sink's monitor with the right pitch and every mark and space in place.
#include "audio/outsound.h"
#include "audio/pulse_waveout.h"
#include "engine/codetable.h"
#include "engine/synth.h"
#include "engine/timing.h"
#include "pulse_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace morse;
using namespace morse::testing;
using namespace std::chrono_literals;

namespace {

constexpr int Rate = 44100;

/// Counts completions and, at each, what the recorder had heard by then.
class Client : public WaveOutClient {
public:
    explicit Client(const MonitorRecorder* recorder = nullptr) : recorder_(recorder) {}
    void OnBufferDone() noexcept override {
        if (recorder_) {
            std::lock_guard lock(mutex_);
            heardAtDone.push_back(recorder_->LoudCount());
        }
        ++done;
    }
    void OnDeviceFailed(int code) noexcept override { failed = code; }
    bool WaitForDone(int n, std::chrono::milliseconds timeout) const {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (done < n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        return done >= n;
    }
    std::vector<std::size_t> Heard() const {
        std::lock_guard lock(mutex_);
        return heardAtDone;
    }

    std::atomic<int> done{0};
    std::atomic<int> failed{0};

private:
    const MonitorRecorder* recorder_;
    mutable std::mutex mutex_;
    std::vector<std::size_t> heardAtDone;
};

std::vector<std::int16_t> tone(double seconds, double hz = 800, double amplitude = 16000) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * i / Rate));
    return v;
}

WaveHeader headerOf(std::vector<std::int16_t>& v) {
    WaveHeader h;
    h.data = v.data();
    h.byteLength = static_cast<std::uint32_t>(v.size() * 2);
    return h;
}

struct ToneAt5ms : ToneControls {
    double RiseTimeMs() const override { return 5; }
};

/// Runs of the recording louder than half its peak, gaps within a tone's cycles bridged.
struct Mark {
    std::size_t first, last;
};
std::vector<Mark> findMarks(const std::vector<std::int16_t>& v) {
    int top = 0;
    for (std::int16_t x : v)
        top = std::max(top, std::abs(static_cast<int>(x)));
    const int threshold = top / 2;
    std::vector<Mark> marks;
    const std::size_t bridge = Rate / 200; // 5 ms: far above half a cycle, far below a gap
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (std::abs(static_cast<int>(v[i])) <= threshold)
            continue;
        if (!marks.empty() && i - marks.back().last <= bridge)
            marks.back().last = i;
        else
            marks.push_back({i, i});
    }
    return marks;
}

double pitchOf(const std::vector<std::int16_t>& v, const Mark& m) {
    std::size_t firstUp = 0, lastUp = 0, ups = 0;
    for (std::size_t i = m.first + 1; i <= m.last; ++i)
        if (v[i - 1] < 0 && v[i] >= 0) {
            if (ups++ == 0)
                firstUp = i;
            lastUp = i;
        }
    return ups < 2 ? 0 : (ups - 1) * double(Rate) / double(lastUp - firstUp);
}

} // namespace

TEST(PulseWaveOut, FormatCheckNeedsAReachableServerAndAValidSpec) {
    PulseWaveOut device;
    EXPECT_EQ(device.CheckFormat(WaveFormat{Rate, 1, 16}), 0);
    EXPECT_EQ(device.CheckFormat(WaveFormat{Rate, 2, 16}), 0);
    EXPECT_EQ(device.CheckFormat(WaveFormat{Rate, 1, 8}), PA_ERR_NOTSUPPORTED);
    EXPECT_EQ(device.CheckFormat(WaveFormat{0, 1, 16}), PA_ERR_NOTSUPPORTED);

    PulseWaveOut nowhere("unix:/nonexistent/morse/native");
    const int code = nowhere.CheckFormat(WaveFormat{Rate, 1, 16});
    EXPECT_NE(code, 0);
    EXPECT_EQ(nowhere.ErrorText(code), pa_strerror(code));

    // Through the output component: the device's text, and the stage where it was.
    TOutSound out(std::make_unique<PulseWaveOut>("unix:/nonexistent/morse/native"));
    try {
        out.Initialize();
        ADD_FAILURE() << "Initialize succeeded without a server";
    } catch (const EOutSound& e) {
        EXPECT_EQ(std::string(e.what()), pa_strerror(code));
    }
    EXPECT_EQ(out.stage(), DeviceClosed);
}

// A buffer completes only once it has been heard: by then the sink's monitor has carried
// nearly all of it (the recorder itself lags a few milliseconds). A back end that completed
// buffers when the server merely accepted them would show almost nothing here.
TEST(PulseWaveOut, BufferCompletesWhenItHasBeenPlayed) {
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.ready) << recorder.error;
    ASSERT_TRUE(recorder.WaitForSamples(Rate / 20, 5s));

    Client client(&recorder);
    PulseWaveOut device;
    ASSERT_EQ(device.Open(WaveFormat{Rate, 1, 16}, 3, client), 0);
    auto first = tone(0.5);
    auto second = tone(0.3);
    WaveHeader h1 = headerOf(first), h2 = headerOf(second);
    ASSERT_EQ(device.Write(h1), 0);
    ASSERT_EQ(device.Write(h2), 0);
    ASSERT_TRUE(client.WaitForDone(2, 10s));
    const auto heard = client.Heard();
    ASSERT_EQ(heard.size(), 2u);
    const double loudPerSecond = first.size() / 0.5 * 0.9; // about 90% of a sine is above 1000
    EXPECT_GT(heard[0], 0.5 * loudPerSecond - 0.06 * Rate) << "first buffer completed early";
    EXPECT_GT(heard[1], 0.8 * loudPerSecond - 0.06 * Rate) << "second buffer completed early";
    EXPECT_EQ(device.Reset(), 0);
    EXPECT_EQ(device.Close(), 0);
    EXPECT_EQ(client.failed, 0);
}

// Reset completes everything queued at once; writing afterwards still completes on time.
TEST(PulseWaveOut, ResetCompletesEveryQueuedBufferAndPlaybackGoesOn) {
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.ready) << recorder.error;
    Client client(&recorder);
    PulseWaveOut device;
    ASSERT_EQ(device.Open(WaveFormat{Rate, 1, 16}, 3, client), 0);
    std::vector<std::int16_t> silence(Rate / 2, 0);
    WaveHeader h[3] = {headerOf(silence), headerOf(silence), headerOf(silence)};
    for (WaveHeader& one : h)
        ASSERT_EQ(device.Write(one), 0);
    ASSERT_EQ(device.Reset(), 0);
    EXPECT_EQ(client.done, 3);

    auto after = tone(0.3);
    WaveHeader ha = headerOf(after);
    const std::size_t loudBefore = recorder.LoudCount();
    ASSERT_EQ(device.Write(ha), 0);
    ASSERT_TRUE(client.WaitForDone(4, 10s)) << "a buffer written after Reset never completed";
    EXPECT_GT(client.Heard().back() - loudBefore, 0.8 * after.size() * 0.9 - 0.06 * Rate)
        << "a buffer written after Reset completed early";
    EXPECT_EQ(device.Close(), 0);
}

// PARIS at 20 WPM, plain timing, 800 Hz: each element is a tone of 1 or 3 units followed by one
// unit of silence, each character by Charspace. Measured at half the peak level, a mark lasts
// the element's duration and a space its silences plus the fall of the tone before it.
TEST(PulseWaveOut, ParisComesBackFromTheMonitorWithItsTiming) {
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.ready) << recorder.error;
    ASSERT_TRUE(recorder.WaitForSamples(Rate / 10, 5s)) << "the monitor delivers nothing";

    MorseCodeTable table;
    table.CodeTableInitialize();
    SpeedTiming timing;
    SetSpeed(timing, 20, 20, 800);
    ASSERT_DOUBLE_EQ(timing.FDitLength, 0.06);

    TOutSound out(std::make_unique<PulseWaveOut>());
    out.Initialize();
    ToneAt5ms rise;
    ToneSynthesizer synth(out, rise);
    synth.BuildStartupTable();

    FinishesWithin(30s, "sending PARIS", [&] {
        synth.PlayNote(timing.FFrequency, 3 * timing.FDitLength, 0);
        for (QChar c : QStringLiteral("PARIS")) {
            for (QChar digit : table.CharToCode(QString(c))) {
                synth.PlayNote(timing.FFrequency, digit.digitValue() * timing.FDitLength, 20000);
                synth.PlayNote(timing.FFrequency, timing.FDitLength, 0);
            }
            synth.PlayNote(timing.FFrequency, timing.Charspace, 0);
        }
        out.Flush();
        while (!out.AllPlayed())
            std::this_thread::sleep_for(5ms);
    });
    EXPECT_TRUE(recorder.WaitForSamples(recorder.Count() + Rate / 5, 5s));
    out.Destroy();

    // The timing model: element durations and the gaps after them.
    std::vector<double> expectedMarks, expectedSpaces;
    for (QChar c : QStringLiteral("PARIS")) {
        const QString code = table.CharToCode(QString(c));
        for (int i = 0; i < code.size(); ++i) {
            expectedMarks.push_back(code[i].digitValue() * timing.FDitLength);
            const bool lastOfCharacter = i + 1 == code.size();
            expectedSpaces.push_back(timing.FDitLength + (lastOfCharacter ? timing.Charspace : 0) +
                                     synth.Risetime);
        }
    }
    expectedSpaces.pop_back(); // nothing follows the final S

    const std::vector<std::int16_t> recorded = recorder.Samples();
    const std::vector<Mark> found = findMarks(recorded);
    ASSERT_EQ(found.size(), expectedMarks.size());
    const double tolerance = 0.002;
    for (std::size_t k = 0; k < found.size(); ++k) {
        const double mark = double(found[k].last - found[k].first + 1) / Rate;
        EXPECT_NEAR(mark, expectedMarks[k], tolerance) << "mark " << k;
        EXPECT_NEAR(pitchOf(recorded, found[k]), 800.0, 2.0) << "mark " << k;
        if (k + 1 < found.size()) {
            const double space = double(found[k + 1].first - found[k].last - 1) / Rate;
            EXPECT_NEAR(space, expectedSpaces[k], tolerance) << "space after mark " << k;
        }
    }
}
