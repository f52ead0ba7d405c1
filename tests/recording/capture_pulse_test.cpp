// Recording what the sound server plays: PulseCapture under the capture thread, on the
// server that the test run provides (a null sink whose monitor we record).
#include "pulse_support.h"
#include "recording/inputrecordthread.h"
#include "recording/mastervolume.h"
#include "recording/pulsecapture.h"
#include "recording_support.h"
#include "tests/audio/pulse_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using morse::TInputRecordThread;
using namespace recording_test;
using namespace std::chrono_literals;

namespace {

constexpr double kToneHz = 1000;
constexpr double kAmplitude = 12000;
/// Silence at the start of every playback, longer than the sink mixes ahead of time.
constexpr double LeadIn = 0.5;

class CapturePulse : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(morse::SoundServerReachable()) << "these tests need a sound server";
        sink = DefaultDeviceSpec("sinks");
        // The mix must reach the monitor unscaled for silence and tone to come back exact;
        // the volume is put back afterwards.
        savedVolume = Pactl({"get-sink-volume", "@DEFAULT_SINK@"});
        Pactl({"set-sink-volume", "@DEFAULT_SINK@", "100%"});
    }
    void TearDown() override {
        const QRegularExpression raw(R"(:\s*(\d+)\s*/)");
        QStringList args{"set-sink-volume", "@DEFAULT_SINK@"};
        for (auto it = raw.globalMatch(savedVolume); it.hasNext();)
            args << it.next().captured(1);
        if (args.size() > 2)
            Pactl(args);
    }

    /// A loopback recording owned by the test, polling often so that a busy machine cannot
    /// overrun the one-second buffer.
    std::unique_ptr<TInputRecordThread> LoopbackRecording(Ending& ending, bool loopback = true) {
        auto t = std::make_unique<TInputRecordThread>();
        t->FLoopback = loopback;
        t->FreeOnTerminate = false;
        t->SetPollInterval(50ms);
        Observe(*t, ending);
        return t;
    }

    DeviceSpec sink;
    QString savedVolume;
};

} // namespace

TEST_F(CapturePulse, RecordsTheMonitorInTheSinksOwnFormat) {
    Ending ending;
    auto recording = LoopbackRecording(ending);
    recording->Start();
    ASSERT_TRUE(PumpUntil([&] { return recording->Capturing() || !recording->Running(); }));
    ASSERT_TRUE(recording->Capturing()) << recording->ErrorText().toStdString();

    // Tone, a silent stretch, tone, then trailing silence so the last tone has surely
    // reached the recording when we ask it to end. The leading silence matters: when a
    // playback stream joins, the sink rewinds what it had mixed ahead, and a monitor keeps
    // what it was first handed, so the very start of a new stream never reaches it.
    Player player(sink.rate);
    player.Silence(LeadIn);
    player.Tone(0.3, kToneHz, kAmplitude);
    player.Silence(0.4);
    player.Tone(0.3, kToneHz, kAmplitude);
    player.Silence(0.3);
    player.PlayAndDrain();
    recording->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return ending.notifications > 0; }));

    EXPECT_TRUE(ending.error.isEmpty()) << ending.error.toStdString();
    ExpectValidImage(ending.image, sink.rate, sink.channels);
    const std::vector<std::int16_t> samples = Samples(ending.image);
    const auto bursts = Bursts(samples, sink.channels, static_cast<int>(kAmplitude / 4), 20);
    ASSERT_EQ(bursts.size(), 2u) << "two tones expected";

    const double frameSeconds = 1.0 / sink.rate;
    for (const Burst& b : bursts) {
        // The loud part of a 0.3 s sine misses only the first and last few samples.
        EXPECT_NEAR(b.frames() * frameSeconds, 0.3, 0.002);
        for (std::uint16_t ch = 0; ch < sink.channels; ++ch)
            EXPECT_NEAR(ToneHertz(samples, sink.channels, ch, b, sink.rate), kToneHz, 10) << ch;
    }
    // The silent stretch between the tones comes back as zeros, sample for sample.
    const std::size_t gapFrom = bursts[0].last + 5, gapTo = bursts[1].first - 5;
    EXPECT_NEAR((gapTo - gapFrom) * frameSeconds, 0.4, 0.003);
    for (std::size_t i = gapFrom * sink.channels; i < gapTo * sink.channels; ++i)
        ASSERT_EQ(samples[i], 0) << "at frame " << i / sink.channels;
}

TEST_F(CapturePulse, TwoRecordingsAtOnceUseTwoConnections) {
    Ending endingA, endingB;
    auto a = LoopbackRecording(endingA);
    auto b = LoopbackRecording(endingB);
    a->Start();
    b->Start();
    ASSERT_TRUE(PumpUntil(
        [&] { return (a->Capturing() && b->Capturing()) || !a->Running() || !b->Running(); }));
    ASSERT_TRUE(a->Capturing() && b->Capturing());

    // Each recording is a record stream of its own, from a client of its own.
    QSet<QString> clients;
    for (const QString& line :
         Pactl({"list", "short", "source-outputs"}).split('\n', Qt::SkipEmptyParts))
        clients.insert(line.split('\t').value(2));
    EXPECT_GE(clients.size(), 2);

    Player player(sink.rate);
    player.Silence(LeadIn);
    player.Tone(0.25, kToneHz, kAmplitude);
    player.Silence(0.3);
    player.PlayAndDrain();
    a->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return endingA.notifications > 0; }));
    EXPECT_TRUE(b->Running()) << "ending one recording leaves the other running";
    b->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return endingB.notifications > 0; }));

    for (const Ending* e : {&endingA, &endingB}) {
        ExpectValidImage(e->image, sink.rate, sink.channels);
        const auto samples = Samples(e->image);
        const auto bursts = Bursts(samples, sink.channels, static_cast<int>(kAmplitude / 4), 20);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(bursts[0].frames() / double(sink.rate), 0.25, 0.002);
    }
}

TEST_F(CapturePulse, WithoutLoopbackRecordsTheDefaultSource) {
    const DeviceSpec source = DefaultDeviceSpec("sources");
    Ending ending;
    auto recording = LoopbackRecording(ending, false);
    recording->Start();
    ASSERT_TRUE(PumpUntil([&] { return recording->Capturing() || !recording->Running(); }));
    recording->Terminate();
    ASSERT_TRUE(PumpUntil([&] { return ending.notifications > 0; }));
    EXPECT_TRUE(ending.error.isEmpty()) << ending.error.toStdString();
    ExpectValidImage(ending.image, source.rate, source.channels);
}

namespace {

/// Points libpulse at another server for one scope.
class ServerOverride {
public:
    explicit ServerOverride(const QByteArray& server)
        : saved_(qgetenv("PULSE_SERVER")), had_(qEnvironmentVariableIsSet("PULSE_SERVER")) {
        qputenv("PULSE_SERVER", server);
    }
    ~ServerOverride() {
        if (had_)
            qputenv("PULSE_SERVER", saved_);
        else
            qunsetenv("PULSE_SERVER");
    }

private:
    QByteArray saved_;
    bool had_;
};

} // namespace

TEST(CapturePulseFailure, UnreachableServerEndsTheRecordingQuietly) {
    QTemporaryDir dir;
    ServerOverride none("unix:" + dir.filePath("no-server").toUtf8());
    EXPECT_FALSE(morse::SoundServerReachable());

    TInputRecordThread recording;
    recording.FLoopback = true;
    recording.FreeOnTerminate = false;
    Ending ending;
    Observe(recording, ending);
    recording.Start();
    ASSERT_TRUE(PumpUntil([&] { return ending.notifications > 0; }));
    EXPECT_TRUE(ending.image.empty());
    EXPECT_FALSE(ending.error.isEmpty());
}

// A server that accepts the connection and never answers must not hang the start-up check.
TEST(CapturePulseFailure, SilentServerIsNotReachable) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("silent").toUtf8();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    {
        ServerOverride silent("unix:" + path);
        EXPECT_FALSE(morse::SoundServerReachable(300ms));
    }
    close(fd);
}

// The server going away mid-recording is a failed fetch: the recording ends by itself, and
// the image it leaves declares exactly the data recorded until then.
TEST(CapturePulseFailure, ServerLostMidRecordingLeavesAValidImage) {
    morse::testing::PrivateServer server;
    ServerOverride ours(QByteArray::fromStdString(server.Address()));
    ASSERT_TRUE(server.WaitUntil([] { return morse::SoundServerReachable(); }, 10s))
        << server.Log();

    TInputRecordThread recording;
    recording.FLoopback = true;
    recording.FreeOnTerminate = false;
    recording.SetPollInterval(10ms);
    Ending ending;
    Observe(recording, ending);
    recording.Start();
    ASSERT_TRUE(PumpUntil([&] { return recording.Capturing() || !recording.Running(); }));
    ASSERT_TRUE(recording.Capturing()) << recording.ErrorText().toStdString();
    // An idle sink hands its monitor data only now and then; a sound makes it flow, and a
    // few polls later it has been taken.
    Player player(44100);
    player.Tone(0.2, kToneHz, kAmplitude);
    player.PlayAndDrain();
    PumpUntil([] { return false; }, 100);
    server.Kill();

    ASSERT_TRUE(PumpUntil([&] { return ending.notifications > 0; }));
    EXPECT_FALSE(recording.TerminateRequested()) << "it ended by itself";
    EXPECT_FALSE(ending.error.isEmpty());
    ExpectValidImage(ending.image, 44100, 2);
    EXPECT_GT(ending.image.size(), 46u);
}
