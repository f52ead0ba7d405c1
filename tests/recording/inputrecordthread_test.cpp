// The capture thread driven by the scripted back end: what reaches the WAV image, how the
// recording ends (on request, by a failure) and how its end reaches this thread.
#include "recording/inputrecordthread.h"
#include "recording/memorycapture.h"
#include "recording_support.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

using morse::MemoryCapture;
using morse::TInputRecordThread;
using namespace recording_test;
using namespace std::chrono_literals;

namespace {

/// A packet of `frames` frames of `channels` channels whose every byte is `fill`.
MemoryCapture::Packet Packet(std::size_t frames, std::uint8_t fill, bool silent = false,
                             std::size_t channels = 2) {
    return {std::vector<std::uint8_t>(frames * channels * 2, fill), silent};
}

/// The data a recording of `packets` must hold: each packet's bytes, zeros for silent ones.
std::vector<std::uint8_t> Expected(const std::vector<MemoryCapture::Packet>& packets) {
    std::vector<std::uint8_t> out;
    for (const auto& p : packets)
        out.insert(out.end(), p.bytes.size(), 0);
    std::size_t at = 0;
    for (const auto& p : packets) {
        if (!p.silent)
            std::copy(p.bytes.begin(), p.bytes.end(), out.begin() + at);
        at += p.bytes.size();
    }
    return out;
}

std::vector<std::uint8_t> DataOf(const std::vector<std::uint8_t>& image) {
    return {image.begin() + 46, image.end()};
}

/// A recording owned by the test, with its end observed; ends the recording on request
/// once the script is used up.
struct Recording {
    std::shared_ptr<MemoryCapture::Trace> trace = std::make_shared<MemoryCapture::Trace>();
    std::unique_ptr<TInputRecordThread> thread;
    Ending ending;

    explicit Recording(MemoryCapture::Script script, bool loopback = true) {
        thread =
            std::make_unique<TInputRecordThread>(MemoryCapture::Factory(std::move(script), trace));
        thread->FLoopback = loopback;
        thread->FreeOnTerminate = false;
        thread->SetPollInterval(1ms);
        Observe(*thread, ending);
    }

    /// Runs until every scripted packet has been recorded (or the device failed), then asks
    /// the recording to end and waits for its notification.
    void RunToEnd() {
        thread->Start();
        ASSERT_TRUE(PumpUntil([&] { return trace->exhausted || !thread->Running(); }));
        thread->Terminate();
        ASSERT_TRUE(PumpUntil([&] { return ending.notifications > 0; }));
    }
};

} // namespace

TEST(InputRecordThread, SilentPacketRecordedAsZerosOfTheSameLength) {
    // The silent packet's own bytes are not zero: a thread that copied them would show it.
    const std::vector<MemoryCapture::Packet> packets = {Packet(480, 0x11), Packet(240, 0x77, true),
                                                        Packet(3, 0x22), Packet(1, 0x55, true),
                                                        Packet(100, 0x33)};
    MemoryCapture::Script script;
    script.packets = packets;
    Recording r(script);
    r.RunToEnd();

    ExpectValidImage(r.ending.image, 48000, 2);
    EXPECT_EQ(DataOf(r.ending.image), Expected(packets));
    EXPECT_TRUE(r.ending.error.isEmpty()) << r.ending.error.toStdString();
}

TEST(InputRecordThread, HeaderDescribesTheDeviceFormatAndTheStreamSize) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels;
        bool loopback;
    };
    for (const Case c :
         {Case{48000, 2, true}, Case{44100, 1, false}, Case{96000, 6, true}, Case{8000, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        MemoryCapture::Script script;
        script.format = morse::Pcm16Format(c.rate, c.channels);
        script.packets = {Packet(441, 0x01, false, c.channels), Packet(7, 0x02, false, c.channels),
                          Packet(33, 0, true, c.channels)};
        script.packetsPerPoll = 1; // spread over several polls
        Recording r(script, c.loopback);
        r.RunToEnd();

        ExpectValidImage(r.ending.image, c.rate, c.channels);
        EXPECT_EQ(r.ending.image.size(), 46u + (441 + 7 + 33) * c.channels * 2u);
        EXPECT_EQ(r.ending.position, 0) << "the image is handed over rewound";
        EXPECT_EQ(r.trace->loopback.load(), c.loopback);
        EXPECT_TRUE(r.trace->stopped);
        EXPECT_GE(r.trace->drains.load(), 3u);
    }
}

// A fetch that fails ends the recording by itself, but what was recorded until then is a
// complete WAV image: the header is patched to the data actually written.
TEST(InputRecordThread, FailedFetchStillLeavesAValidImage) {
    MemoryCapture::Script script;
    script.packets = {Packet(100, 0x10), Packet(50, 0x20), Packet(70, 0x30), Packet(20, 0x40)};
    script.failFetchAt = 2;
    Recording r(script);
    r.thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return r.ending.notifications > 0; }));

    ExpectValidImage(r.ending.image, 48000, 2);
    EXPECT_EQ(DataOf(r.ending.image), Expected({script.packets[0], script.packets[1]}));
    EXPECT_FALSE(r.ending.error.isEmpty());
    EXPECT_FALSE(r.thread->TerminateRequested()) << "it ended by itself";
    EXPECT_TRUE(r.trace->stopped) << "the device is stopped after a failed fetch too";
    EXPECT_TRUE(r.trace->destroyed);
}

TEST(InputRecordThread, FailingOpenLeavesAnEmptyStreamAndStillNotifies) {
    MemoryCapture::Script script;
    script.failOpen = true;
    script.packets = {Packet(10, 1)};
    Recording r(script);
    r.thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return r.ending.notifications > 0; }));

    EXPECT_EQ(r.ending.notifications, 1);
    EXPECT_EQ(r.ending.sender, r.thread.get());
    EXPECT_TRUE(r.ending.image.empty());
    EXPECT_FALSE(r.ending.error.isEmpty());
    EXPECT_FALSE(r.trace->started);
    EXPECT_FALSE(r.thread->Running());
}

// The poll is long here (half a one-second buffer, or an hour): the request wakes it, what
// the device holds is still taken, and the recording ends without waiting the poll out.
TEST(InputRecordThread, TerminateRequestWakesThePollAndTakesWhatIsWaiting) {
    MemoryCapture::Script script;
    script.packets = {Packet(480, 0x41), Packet(480, 0x42, true), Packet(480, 0x43)};
    for (const bool hourLongPoll : {false, true}) {
        SCOPED_TRACE(hourLongPoll ? "an hour's poll" : "the device's half-second poll");
        auto trace = std::make_shared<MemoryCapture::Trace>();
        TInputRecordThread thread(MemoryCapture::Factory(script, trace));
        thread.FreeOnTerminate = false;
        if (hourLongPoll)
            thread.SetPollInterval(std::chrono::hours(1));
        Ending ending;
        Observe(thread, ending);
        thread.Start();
        ASSERT_TRUE(PumpUntil([&] { return thread.Capturing(); }));
        EXPECT_EQ(trace->released.load(), 0u) << "nothing is taken before the first poll";
        thread.Terminate();
        ASSERT_TRUE(PumpUntil([&] { return ending.notifications > 0; }));
        EXPECT_EQ(DataOf(ending.image), Expected(script.packets));
        EXPECT_TRUE(ending.error.isEmpty());
        EXPECT_FALSE(ending.wasRunning);
    }
}

TEST(InputRecordThread, PollIntervalIsHalfTheDeviceBuffer) {
    struct Case {
        std::uint32_t rate, bufferFrames;
        long expectedMs;
    };
    for (const Case c : {Case{48000, 48000, 500}, Case{44100, 44100, 500}, Case{44100, 22050, 250},
                         Case{48000, 48095, 500}, Case{48000, 1, 1}}) {
        MemoryCapture::Script script;
        script.format = morse::Pcm16Format(c.rate, 2);
        script.bufferFrames = c.bufferFrames;
        auto thread = std::make_unique<TInputRecordThread>(MemoryCapture::Factory(script));
        thread->FreeOnTerminate = false;
        thread->Start();
        ASSERT_TRUE(PumpUntil([&] { return thread->Capturing(); }));
        EXPECT_EQ(thread->PollInterval().count(), c.expectedMs) << c.bufferFrames << " frames";
        thread->Terminate();
        thread->Wait();
    }
}

TEST(InputRecordThread, TerminateBeforeStartRecordsAHeaderOnly) {
    MemoryCapture::Script script;
    Recording r(script);
    r.thread->Terminate();
    r.thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return r.ending.notifications > 0; }));
    ExpectValidImage(r.ending.image, 48000, 2);
    EXPECT_EQ(r.ending.image.size(), 46u);
}

TEST(InputRecordThread, TwoRecordingsAtOnceKeepTheirOwnStreams) {
    MemoryCapture::Script a;
    a.format = morse::Pcm16Format(48000, 2);
    a.packets = {Packet(100, 0xA1), Packet(100, 0xA2)};
    MemoryCapture::Script b;
    b.format = morse::Pcm16Format(44100, 1);
    b.packets = {Packet(77, 0xB1, false, 1), Packet(5, 0xB2, true, 1), Packet(9, 0xB3, false, 1)};
    b.packetsPerPoll = 1;
    Recording first(a);
    Recording second(b, false);
    first.thread->Start();
    second.thread->Start();
    // Both run at the same time before either is asked to end.
    ASSERT_TRUE(PumpUntil([&] { return first.trace->exhausted && second.trace->exhausted; }));
    EXPECT_TRUE(first.thread->Running() && second.thread->Running());
    second.thread->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return second.ending.notifications > 0; }));
    EXPECT_TRUE(first.thread->Running()) << "ending one recording leaves the other running";
    first.thread->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return first.ending.notifications > 0; }));

    ExpectValidImage(first.ending.image, 48000, 2);
    ExpectValidImage(second.ending.image, 44100, 1);
    EXPECT_EQ(DataOf(first.ending.image), Expected(a.packets));
    EXPECT_EQ(DataOf(second.ending.image), Expected(b.packets));
    EXPECT_TRUE(first.trace->loopback);
    EXPECT_FALSE(second.trace->loopback);
}

// Like a thread that frees itself: the receiver sees the whole image in the notification,
// and the object (with its stream) goes only after it.
TEST(InputRecordThread, FreesItselfOnlyAfterTheNotification) {
    MemoryCapture::Script script;
    script.packets = {Packet(64, 0x5A)};
    auto trace = std::make_shared<MemoryCapture::Trace>();
    QPointer<TInputRecordThread> thread =
        new TInputRecordThread(MemoryCapture::Factory(script, trace));
    thread->SetPollInterval(1ms);
    Ending ending;
    bool aliveInHandler = false;
    QObject::connect(thread, &TInputRecordThread::finished, thread,
                     [&](TInputRecordThread* sender) {
                         aliveInHandler = !thread.isNull();
                         ending.image = sender->Data().bytes();
                         ++ending.notifications;
                     });
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return trace->exhausted.load(); }));
    thread->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return thread.isNull(); }));
    EXPECT_TRUE(aliveInHandler);
    EXPECT_EQ(ending.notifications, 1);
    EXPECT_EQ(DataOf(ending.image), Expected(script.packets));
}

// A receiver that owns the recording may free it inside the notification.
TEST(InputRecordThread, ReceiverMayFreeTheSenderInTheNotification) {
    MemoryCapture::Script script;
    script.packets = {Packet(8, 1)};
    auto* thread = new TInputRecordThread(MemoryCapture::Factory(script));
    thread->FreeOnTerminate = false;
    thread->SetPollInterval(1ms);
    QPointer<TInputRecordThread> watch = thread;
    QObject::connect(thread, &TInputRecordThread::finished,
                     [](TInputRecordThread* sender) { delete sender; });
    thread->Terminate();
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return watch.isNull(); }));
}

// Destroying a recording that still runs ends it and waits for its thread; no notification
// is delivered to a receiver of an object that is gone.
TEST(InputRecordThread, DestroyingARunningRecordingEndsIt) {
    MemoryCapture::Script script;
    script.packets = {Packet(10, 1)};
    script.repeat = 1000000;
    script.packetsPerPoll = 1;
    auto trace = std::make_shared<MemoryCapture::Trace>();
    int notifications = 0;
    {
        QObject receiver;
        auto thread = std::make_unique<TInputRecordThread>(MemoryCapture::Factory(script, trace));
        thread->SetPollInterval(1ms);
        QObject::connect(thread.get(), &TInputRecordThread::finished, &receiver,
                         [&](TInputRecordThread*) { ++notifications; });
        thread->Start();
        ASSERT_TRUE(PumpUntil([&] { return trace->released > 3; }));
    }
    EXPECT_TRUE(trace->stopped);
    EXPECT_TRUE(trace->destroyed);
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications, 0);
}
