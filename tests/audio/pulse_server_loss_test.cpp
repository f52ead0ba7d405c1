// A sound server that dies in the middle of a send: on a private server of its own, the test
// kills the server while the producer is being paced by playback, and checks that the
// producer gets the server's error from its next sample, that no thread hangs and that the
// output can still be torn down.
#include "audio/outsound.h"
#include "audio/pulse_waveout.h"
#include "engine/synth.h"
#include "pulse_test_support.h"

#include <gtest/gtest.h>

using namespace morse;
using namespace morse::testing;
using namespace std::chrono_literals;

namespace {

struct Rise5ms : ToneControls {
    double RiseTimeMs() const override { return 5; }
};

/// Counts the samples that passed, so the test can tell when the producer is being paced.
class CountingSink : public SampleSink {
public:
    explicit CountingSink(TOutSound& out) : out_(out) {}
    std::int32_t SampRate() const override { return out_.SampRate(); }
    void sendSample(const sample& s) override {
        out_.sendSample(s);
        sent.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<long long> sent{0};

private:
    TOutSound& out_;
};

} // namespace

TEST(PulseServerLoss, KilledServerReachesTheProducerAsAnErrorAndNothingHangs) {
    PrivateServer server;
    const bool up = server.WaitUntil(
        [&] { return PulseWaveOut(server.Address()).CheckFormat(WaveFormat{44100, 1, 16}) == 0; }, 10s);
    ASSERT_TRUE(up) << "the private server did not come up; its log:\n" << server.Log();

    auto out = std::make_unique<TOutSound>(std::make_unique<PulseWaveOut>(server.Address()));
    out->SetBufferLength(4410); // 0.1 s buffers: the producer is paced within a second
    out->Initialize();
    CountingSink sink(*out);
    Rise5ms rise;
    ToneSynthesizer synth(sink, rise);
    synth.BuildStartupTable();

    std::promise<std::string> error;
    std::future<std::string> failed = error.get_future();
    std::thread producer([&] {
        try {
            for (;;)
                synth.PlayNote(800, 0.1, 20000);
        } catch (const EOutSound& e) {
            error.set_value(e.what());
        }
    });

    // Paced means: more than the ring holds has passed, so some buffers have been heard.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (sink.sent < 5 * 4410 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    const bool paced = sink.sent >= 5 * 4410;

    server.Kill();
    const bool reported = failed.wait_for(paced ? 10s : 0s) == std::future_status::ready;
    if (!reported) {
        std::fprintf(stderr, "HANG: the producer got no error after the server was killed\n");
        std::_Exit(1); // a blocked producer cannot be joined
    }
    producer.join();
    ASSERT_TRUE(paced) << "playback never started on the private server";
    EXPECT_EQ(failed.get(), pa_strerror(PA_ERR_CONNECTIONTERMINATED));

    // Every later sample fails the same way at once; teardown neither hangs nor throws.
    try {
        out->sendSample(sample{1, 1});
        ADD_FAILURE() << "a sample after the failure was accepted";
    } catch (const EOutSound& e) {
        EXPECT_EQ(std::string(e.what()), pa_strerror(PA_ERR_CONNECTIONTERMINATED));
    }
    FinishesWithin(10s, "teardown after the server died", [&] {
        out->Flush();
        EXPECT_NO_THROW(out->Destroy());
        EXPECT_TRUE(out->AllPlayed());
        out.reset();
    });
}

// Opening towards a server that has gone away fails with its text, leaving the stage the
// failure belongs to, and neither hangs.
TEST(PulseServerLoss, ServerGoneBeforeOpenFailsInitialize) {
    PrivateServer server;
    ASSERT_TRUE(server.WaitUntil(
        [&] { return PulseWaveOut(server.Address()).CheckFormat(WaveFormat{44100, 1, 16}) == 0; }, 10s))
        << server.Log();
    const std::string address = server.Address();
    server.Kill();
    TOutSound out(std::make_unique<PulseWaveOut>(address));
    FinishesWithin(10s, "Initialize without a server", [&] {
        EXPECT_THROW(out.Initialize(), EOutSound);
        EXPECT_EQ(out.stage(), DeviceClosed);
    });
}
