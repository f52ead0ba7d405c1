// Proves the test machine's sound server: a second of silence played on the default sink
// while a second is recorded from that sink's monitor.
#include <gtest/gtest.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <thread>
#include <vector>

namespace {

// Lets unique_ptr release a connection with pa_simple_free, so both streams are closed on every
// exit from the test, including an early ASSERT return.
struct SimpleDeleter {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};
using SimplePtr = std::unique_ptr<pa_simple, SimpleDeleter>;

// Returns a null pointer when pa_simple_new fails and records a non-fatal failure that carries the
// server's error text, so the caller's ASSERT decides whether the test stops.
SimplePtr open(pa_stream_direction_t dir, const char* device, const pa_sample_spec& sampleSpec) {
    int error = 0;
    SimplePtr s(pa_simple_new(nullptr, "morse-test", dir, device, "harness", &sampleSpec, nullptr,
                              nullptr, &error));
    EXPECT_TRUE(s) << "pa_simple_new: " << pa_strerror(error);
    return s;
}

} // namespace

TEST(PulseHarness, PlaysSilenceAndRecordsTheMonitor) {
    const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, 44100, 1};
    // The recording stream is opened first, so it is already attached to the monitor when playback
    // begins.
    SimplePtr record = open(PA_STREAM_RECORD, "@DEFAULT_MONITOR@", sampleSpec);
    SimplePtr play = open(PA_STREAM_PLAYBACK, nullptr, sampleSpec);
    ASSERT_TRUE(record && play);

    // 44100 mono samples make one second, and the byte counts are size times 2 for 16-bit samples;
    // the buffer starts at 1, so a read that leaves it untouched fails the all-zero check.
    std::vector<std::int16_t> captured(44100, 1);
    int recordError = 0;
    bool recorded = false;
    // pa_simple_read blocks until the whole second has arrived, so it runs on its own thread while
    // this thread writes the playback.
    std::thread reader([&] {
        recorded = pa_simple_read(record.get(), captured.data(), captured.size() * 2,
                                  &recordError) == 0;
    });

    const std::vector<std::int16_t> silence(44100, 0);
    int error = 0;
    EXPECT_EQ(pa_simple_write(play.get(), silence.data(), silence.size() * 2, &error), 0)
        << pa_strerror(error);
    // Draining waits until the server has played everything written, and the reader is joined only
    // afterwards.
    EXPECT_EQ(pa_simple_drain(play.get(), &error), 0) << pa_strerror(error);
    reader.join();

    ASSERT_TRUE(recorded) << pa_strerror(recordError);
    for (std::int16_t v : captured)
        ASSERT_EQ(v, 0);
}
