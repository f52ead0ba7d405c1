#pragma once
// Helpers for the tests that use the sound server: asking pactl about the default devices,
// and playing a known signal with a plain libpulse playback stream.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace recording_test {

/// Runs pactl and returns what it printed; a failure fails the test.
inline QString Pactl(const QStringList& args) {
    QProcess p;
    p.start("pactl", args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pactl " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct DeviceSpec {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
};

/// The rate and channel count of the default sink ("sinks") or source ("sources").
inline DeviceSpec DefaultDeviceSpec(const char* kind) {
    const bool sinks = QString(kind) == "sinks";
    const QString name = Pactl({sinks ? "get-default-sink" : "get-default-source"}).trimmed();
    const QRegularExpression sampleSpec(R"((\d+)ch (\d+)Hz)");
    for (const QString& line : Pactl({"list", "short", kind}).split('\n')) {
        const QStringList f = line.split('\t');
        if (f.size() > 3 && f[1] == name) {
            const auto m = sampleSpec.match(f[3]);
            if (m.hasMatch())
                return {m.captured(2).toUInt(), static_cast<std::uint16_t>(m.captured(1).toUInt())};
        }
    }
    ADD_FAILURE() << "no sampleSpec found for the default of " << kind;
    return {};
}

struct SimpleDeleter {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};

/// A mono 16-bit playback stream on the default sink at `rate`.
class Player {
public:
    explicit Player(std::uint32_t rate) : rate_(rate) {
        const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, rate, 1};
        int error = 0;
        stream_.reset(pa_simple_new(nullptr, "morse-recording-test", PA_STREAM_PLAYBACK, nullptr,
                                    "tone", &sampleSpec, nullptr, nullptr, &error));
        EXPECT_TRUE(stream_) << pa_strerror(error);
    }

    void Tone(double seconds, double hertz, double amplitude) {
        const auto n = static_cast<std::size_t>(std::lround(seconds * rate_));
        for (std::size_t i = 0; i < n; ++i)
            buffer_.push_back(static_cast<std::int16_t>(std::lround(
                amplitude * std::sin(2 * M_PI * hertz * static_cast<double>(i) / rate_))));
    }
    void Silence(double seconds) {
        buffer_.insert(buffer_.end(), static_cast<std::size_t>(std::lround(seconds * rate_)), 0);
    }
    /// Plays what was queued and returns once the server has played all of it.
    void PlayAndDrain() {
        if (!stream_)
            return;
        int error = 0;
        EXPECT_EQ(pa_simple_write(stream_.get(), buffer_.data(), buffer_.size() * 2, &error), 0)
            << pa_strerror(error);
        EXPECT_EQ(pa_simple_drain(stream_.get(), &error), 0) << pa_strerror(error);
        buffer_.clear();
    }

private:
    std::uint32_t rate_;
    std::unique_ptr<pa_simple, SimpleDeleter> stream_;
    std::vector<std::int16_t> buffer_;
};

/// A stretch of recorded frames in which some channel stays loud, allowing for the zero
/// crossings of a tone.
struct Burst {
    std::size_t first = 0, last = 0; // frame indices
    std::size_t frames() const { return last - first + 1; }
};

inline std::vector<Burst> Bursts(const std::vector<std::int16_t>& samples, std::uint16_t channels,
                                 int threshold, std::size_t bridge) {
    std::vector<Burst> bursts;
    const std::size_t frames = samples.size() / channels;
    for (std::size_t f = 0; f < frames; ++f) {
        bool loud = false;
        for (std::uint16_t c = 0; c < channels; ++c)
            loud = loud || std::abs(samples[f * channels + c]) > threshold;
        if (!loud)
            continue;
        if (!bursts.empty() && f - bursts.back().last <= bridge)
            bursts.back().last = f;
        else
            bursts.push_back({f, f});
    }
    return bursts;
}

/// Sign changes of channel `channel` over a burst, as a frequency.
inline double ToneHertz(const std::vector<std::int16_t>& samples, std::uint16_t channels,
                        std::uint16_t channel, const Burst& b, std::uint32_t rate) {
    int crossings = 0;
    for (std::size_t f = b.first + 1; f <= b.last; ++f) {
        const int a = samples[(f - 1) * channels + channel];
        const int c = samples[f * channels + channel];
        crossings += (a < 0) != (c < 0);
    }
    return crossings / 2.0 / (static_cast<double>(b.frames()) / rate);
}

} // namespace recording_test
