// The sound output's hand-over protocol, played into memory: how far the producer may run
// ahead, what Flush queues, stereo frames, every refusal, failures of the device, AllPlayed.
#include "audio/memory_waveout.h"
#include "audio/outsound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace morse;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

constexpr auto Patience = 10s; // only ever reached when the code under test hangs

struct Output {
    explicit Output(MemoryWaveOut::Completion mode = MemoryWaveOut::Completion::Auto) {
        auto d = std::make_unique<MemoryWaveOut>(mode);
        device = d.get();
        out = std::make_unique<TOutSound>(std::move(d));
    }
    MemoryWaveOut* device;
    std::unique_ptr<TOutSound> out;
};

sample mono(std::int16_t v) { return sample{v, 0}; }

void sendRamp(TOutSound& out, int count, int first = 1) {
    for (int i = 0; i < count; ++i)
        out.sendSample(mono(static_cast<std::int16_t>((first + i) % 30000)));
}

std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EOutSound& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

const std::string Locked = "Cannot set soundcard property after initialization.";

} // namespace

TEST(OutSound, DefaultsAndStages) {
    Output o;
    TOutSound& out = *o.out;
    EXPECT_EQ(out.Device(), 0xFFFFFFFFu);
    EXPECT_EQ(out.SampRate(), 44100);
    EXPECT_EQ(out.Channels(), 1);
    EXPECT_EQ(out.Buffers(), 3);
    EXPECT_EQ(out.BufferLength(), 20000);
    EXPECT_EQ(out.stage(), DeviceClosed);
    EXPECT_EQ(out.WaveOutHandle(), nullptr);

    out.Initialize();
    EXPECT_EQ(out.stage(), TransferThreadCreated);
    EXPECT_EQ(out.WaveOutHandle(), o.device);
    EXPECT_EQ(o.device->Format().SampRate, 44100);
    EXPECT_EQ(o.device->Format().Channels, 1);

    out.Destroy();
    EXPECT_EQ(out.stage(), DeviceClosed);
    EXPECT_FALSE(o.device->IsOpen());
    out.Initialize(); // a destroyed output can be set up again
    EXPECT_EQ(out.stage(), TransferThreadCreated);
}

// The producer fills Buffers x BufferLength values without waiting, then waits for the device.
TEST(OutSound, SixtyThousandSamplesPassThenTheNextWaitsForACompletion) {
    Output o(MemoryWaveOut::Completion::Manual);
    TOutSound& out = *o.out;
    out.Initialize();

    std::promise<void> firstBatch;
    std::atomic<bool> lastSent{false};
    std::thread producer([&] {
        sendRamp(out, 60000);
        firstBatch.set_value();
        out.sendSample(mono(-7)); // the 60001st: every buffer is still with the device
        lastSent = true;
    });

    const bool passed = firstBatch.get_future().wait_for(Patience) == std::future_status::ready;
    if (!passed)
        o.device->CompleteAll(); // free the producer so the test can end
    ASSERT_TRUE(passed) << "sendSample waited within the first 60000 samples";
    ASSERT_TRUE(o.device->WaitForBuffers(3, Patience));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(lastSent) << "the 60001st sample did not wait for a free buffer";

    EXPECT_TRUE(o.device->CompleteNext());
    producer.join();
    EXPECT_TRUE(lastSent);
    EXPECT_EQ(o.device->BuffersWritten(), 3);

    std::vector<std::int16_t> expected(60000);
    for (int i = 0; i < 60000; ++i)
        expected[i] = static_cast<std::int16_t>((1 + i) % 30000);
    EXPECT_EQ(o.device->Samples(), expected);
}

// Flush pads the pending buffer with silence and queues it; with nothing pending it queues
// nothing. A full marker buffer at the end shows every buffer that was queued before it.
TEST(OutSound, FlushQueuesOnlyAPartlyFilledBuffer) {
    Output o;
    TOutSound& out = *o.out;
    out.SetBufferLength(8);
    out.Initialize();

    out.Flush(); // nothing pending
    out.sendSample(mono(5));
    out.Flush(); // one sample: the sample and seven zeros
    out.Flush(); // twice in a row: nothing more
    sendRamp(out, 8, 100);
    out.Flush(); // right after a buffer became full: nothing
    sendRamp(out, 8, 200); // marker

    ASSERT_TRUE(o.device->WaitForBuffers(3, Patience));
    EXPECT_EQ(o.device->BuffersWritten(), 3);
    EXPECT_THAT(o.device->Samples(),
                ElementsAre(5, 0, 0, 0, 0, 0, 0, 0,                   //
                            100, 101, 102, 103, 104, 105, 106, 107,   //
                            200, 201, 202, 203, 204, 205, 206, 207)); //
}

TEST(OutSound, FlushOfOneSampleQueuesIt19999ZerosBehind) {
    Output o;
    o.out->Initialize();
    o.out->sendSample(mono(-123));
    o.out->Flush();
    ASSERT_TRUE(o.device->WaitForBuffers(1, Patience));
    std::vector<std::int16_t> expected(20000, 0);
    expected[0] = -123;
    EXPECT_EQ(o.device->Samples(), expected);
}

TEST(OutSound, FlushBeforeInitializeDoesNothing) {
    Output o;
    o.out->Flush();
    EXPECT_EQ(o.out->stage(), DeviceClosed);
    EXPECT_EQ(o.device->BuffersWritten(), 0);
}

TEST(OutSound, StereoStoresLeftThenRightAndMonoIgnoresRight) {
    Output stereo;
    stereo.out->SetChannels(2);
    stereo.out->SetBufferLength(6);
    stereo.out->Initialize();
    EXPECT_EQ(stereo.device->Format().Channels, 2);
    for (std::int16_t i = 1; i <= 4; ++i)
        stereo.out->sendSample(sample{i, static_cast<std::int16_t>(-i)});
    stereo.out->Flush();
    ASSERT_TRUE(stereo.device->WaitForBuffers(2, Patience));
    // A buffer of six values holds three frames.
    EXPECT_THAT(stereo.device->Samples(), ElementsAre(1, -1, 2, -2, 3, -3, 4, -4, 0, 0, 0, 0));

    Output mono;
    mono.out->SetBufferLength(4);
    mono.out->Initialize();
    for (std::int16_t i = 1; i <= 4; ++i)
        mono.out->sendSample(sample{i, static_cast<std::int16_t>(-i)});
    ASSERT_TRUE(mono.device->WaitForBuffers(1, Patience));
    EXPECT_THAT(mono.device->Samples(), ElementsAre(1, 2, 3, 4));
}

TEST(OutSound, EveryPropertyIsRefusedAfterInitializeAndKeepsItsValue) {
    Output o;
    TOutSound& out = *o.out;
    out.Initialize();
    EXPECT_EQ(messageOf([&] { out.SetDevice(2); }), Locked);
    EXPECT_EQ(messageOf([&] { out.SetSampRate(8000); }), Locked);
    EXPECT_EQ(messageOf([&] { out.SetChannels(2); }), Locked);
    EXPECT_EQ(messageOf([&] { out.SetBuffers(5); }), Locked);
    EXPECT_EQ(messageOf([&] { out.SetBufferLength(100); }), Locked);
    EXPECT_EQ(out.Device(), 0xFFFFFFFFu);
    EXPECT_EQ(out.SampRate(), 44100);
    EXPECT_EQ(out.Channels(), 1);
    EXPECT_EQ(out.Buffers(), 3);
    EXPECT_EQ(out.BufferLength(), 20000);
    EXPECT_EQ(out.WaveOutHandle(), o.device);
}

TEST(OutSound, PropertiesTheOutputCannotUseAreRefused) {
    Output o;
    TOutSound& out = *o.out;
    out.SetChannels(2);
    EXPECT_EQ(messageOf([&] { out.SetBufferLength(20001); }),
              "The buffer length 20001 is not a multiple of 2 channels.");
    EXPECT_EQ(out.BufferLength(), 20000);
    out.SetChannels(1);
    out.SetBufferLength(20001);
    EXPECT_EQ(messageOf([&] { out.SetChannels(2); }),
              "The buffer length 20001 is not a multiple of 2 channels.");
    EXPECT_EQ(out.Channels(), 1);

    EXPECT_EQ(messageOf([&] { out.SetChannels(0); }), "The channel count must be 1 or 2, not 0.");
    EXPECT_EQ(messageOf([&] { out.SetChannels(3); }), "The channel count must be 1 or 2, not 3.");
    EXPECT_EQ(messageOf([&] { out.SetBuffers(0); }), "The ring needs at least 1 buffer, not 0.");
    EXPECT_EQ(messageOf([&] { out.SetBufferLength(0); }),
              "The buffer length must be above 0, not 0.");
    EXPECT_EQ(messageOf([&] { out.SetSampRate(-1); }), "The sample rate must be above 0, not -1.");
    EXPECT_EQ(out.Channels(), 1);
    EXPECT_EQ(out.Buffers(), 3);
    EXPECT_EQ(out.SampRate(), 44100);
    out.SetDevice(7);
    EXPECT_EQ(out.Device(), 7u);
}

TEST(OutSound, SendBeforeInitializeAndSecondInitializeAreRefused) {
    Output o;
    EXPECT_EQ(messageOf([&] { o.out->sendSample(mono(1)); }),
              "Cannot send sample until output transfer thread has been created.");
    o.out->Initialize();
    EXPECT_EQ(messageOf([&] { o.out->Initialize(); }), "Cannot reinitialize sound output device");
    EXPECT_EQ(o.out->stage(), TransferThreadCreated);
}

TEST(OutSound, RefusedFormatLeavesDeviceClosedAndInitializeMayBeRetried) {
    Output o;
    o.device->FailOn(MemoryWaveOut::Op::CheckFormat, 32);
    EXPECT_EQ(messageOf([&] { o.out->Initialize(); }), "Memory device error 32");
    EXPECT_EQ(o.out->stage(), DeviceClosed);
    o.out->SetSampRate(22050); // still allowed
    o.device->FailOn(MemoryWaveOut::Op::CheckFormat, 0);
    o.out->Initialize();
    EXPECT_EQ(o.out->stage(), TransferThreadCreated);
    EXPECT_EQ(o.device->Format().SampRate, 22050);
}

TEST(OutSound, FailedOpenLeavesCapabilitiesCheckedWhereSendAndInitializeAreRefused) {
    Output o;
    o.device->FailOn(MemoryWaveOut::Op::Open, 4);
    EXPECT_EQ(messageOf([&] { o.out->Initialize(); }), "Memory device error 4");
    EXPECT_EQ(o.out->stage(), CapabilitiesChecked);
    o.device->FailOn(MemoryWaveOut::Op::Open, 0);
    EXPECT_EQ(messageOf([&] { o.out->Initialize(); }), "Cannot reinitialize sound output device");
    EXPECT_EQ(messageOf([&] { o.out->sendSample(mono(1)); }),
              "Cannot send sample until output transfer thread has been created.");
    EXPECT_EQ(messageOf([&] { o.out->SetBuffers(2); }), Locked);
    o.out->Flush(); // nothing pending: harmless
    o.out->Destroy();
    EXPECT_EQ(o.out->stage(), DeviceClosed);
}

TEST(OutSound, AllPlayedCountsHandedOverBuffersOnly) {
    Output o(MemoryWaveOut::Completion::Manual);
    TOutSound& out = *o.out;
    out.SetBufferLength(10);
    EXPECT_TRUE(out.AllPlayed());
    out.Initialize();
    EXPECT_TRUE(out.AllPlayed());

    sendRamp(out, 3); // partly filled, not flushed: nothing handed over
    EXPECT_TRUE(out.AllPlayed());
    sendRamp(out, 7 + 10); // two full buffers
    EXPECT_FALSE(out.AllPlayed());
    ASSERT_TRUE(o.device->WaitForBuffers(2, Patience));
    EXPECT_TRUE(o.device->CompleteNext());
    EXPECT_FALSE(out.AllPlayed());
    EXPECT_TRUE(o.device->CompleteNext());
    EXPECT_TRUE(out.AllPlayed());

    out.sendSample(mono(1));
    EXPECT_TRUE(out.AllPlayed());
    out.Flush();
    EXPECT_FALSE(out.AllPlayed()); // handed over, maybe not even written yet
    ASSERT_TRUE(o.device->WaitForBuffers(3, Patience));
    EXPECT_FALSE(out.AllPlayed());
    EXPECT_EQ(o.device->CompleteAll(), 1);
    EXPECT_TRUE(out.AllPlayed());

    // Whatever was handed over and not heard, nothing is pending after Destroy.
    sendRamp(out, 10);
    EXPECT_FALSE(out.AllPlayed());
    out.Destroy();
    EXPECT_TRUE(out.AllPlayed());
}

// A device that loses its server completes what it holds and reports the failure, which the
// producer gets from its next sendSample, also when it was waiting for a buffer at that moment.
TEST(OutSound, DeviceFailureReachesTheProducerWithoutHanging) {
    Output o(MemoryWaveOut::Completion::Manual);
    TOutSound& out = *o.out;
    out.SetBufferLength(10);
    out.Initialize();

    auto producer = std::async(std::launch::async, [&]() -> std::string {
        try {
            for (;;)
                out.sendSample(mono(3));
        } catch (const EOutSound& e) {
            return e.what();
        }
    });
    ASSERT_TRUE(o.device->WaitForBuffers(3, Patience)); // the producer now waits for a buffer
    o.device->FailDevice(107);
    ASSERT_EQ(producer.wait_for(Patience), std::future_status::ready) << "producer hangs";
    EXPECT_EQ(producer.get(), "Memory device error 107");
    EXPECT_TRUE(out.AllPlayed());

    // It stays failed; Flush and Destroy still end cleanly.
    EXPECT_EQ(messageOf([&] { out.sendSample(mono(1)); }), "Memory device error 107");
    out.Flush();
    out.Destroy();
    EXPECT_EQ(out.stage(), DeviceClosed);
    out.Initialize(); // a fresh start forgets the failure
    out.sendSample(mono(1));
}

// Destroy stops the thread and completes what the device still holds; a device error met on
// the way comes out after the teardown is complete.
TEST(OutSound, DestroyEndsEverythingAndReportsAResetFailureAfterwards) {
    Output o(MemoryWaveOut::Completion::Manual);
    TOutSound& out = *o.out;
    out.SetBufferLength(10);
    out.Initialize();
    sendRamp(out, 25); // two buffers with the device, one half filled
    ASSERT_TRUE(o.device->WaitForBuffers(2, Patience));

    o.device->FailOn(MemoryWaveOut::Op::Reset, 9);
    EXPECT_EQ(messageOf([&] { out.Destroy(); }), "Memory device error 9");
    EXPECT_EQ(out.stage(), DeviceClosed);
    EXPECT_FALSE(o.device->IsOpen());

    o.device->FailOn(MemoryWaveOut::Op::Reset, 0);
    o.device->FailOn(MemoryWaveOut::Op::Close, 11);
    out.Initialize();
    EXPECT_EQ(messageOf([&] { out.Destroy(); }), "Memory device error 11");
    EXPECT_EQ(out.stage(), DeviceClosed);

    out.Initialize();
    sendRamp(out, 25);
    // The destructor runs the same teardown and swallows the error.
    o.out.reset();
}

TEST(OutSound, DestroyRightAfterInitializeJoinsTheIdleThread) {
    for (int i = 0; i < 20; ++i) {
        Output o;
        o.out->Initialize();
        o.out->Destroy();
    }
}
