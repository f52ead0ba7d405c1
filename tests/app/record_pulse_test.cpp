// Recording what the trainer plays, on the sound server the test run provides: the Morse of a
// recorded send found in the saved WAV file element by element, and the master-volume track
// bar following volume changes made with pactl without writing them back.
#include "record_support.h"
#include "tests/recording/pulse_support.h"

#include <QRegularExpression>
#include <QScrollBar>

using namespace morse;
using namespace morse::test;
using recording_test::Burst;
using recording_test::Pactl;

namespace {

/// The raw volume of each channel of the default sink (65536 is the normal full volume).
QList<int> RawVolumes() {
    QList<int> raw;
    const QRegularExpression value(R"(:\s*(\d+)\s*/)");
    for (auto it = value.globalMatch(Pactl({"get-sink-volume", "@DEFAULT_SINK@"})); it.hasNext();)
        raw << it.next().captured(1).toInt();
    return raw;
}

void SetRawVolume(int raw) {
    Pactl({"set-sink-volume", "@DEFAULT_SINK@", QString::number(raw)});
}

class RecordPulse : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        ASSERT_TRUE(SoundServerReachable()) << "these tests need a sound server";
        sink = recording_test::DefaultDeviceSpec("sinks");
        saved = RawVolumes();
        // At the normal full volume the monitor carries the tone at the amplitude it was sent.
        SetRawVolume(65536);
        UseSoundServer();
    }
    void TearDown() override {
        RecordWindowTest::TearDown();
        if (!saved.isEmpty()) {
            QStringList args{"set-sink-volume", "@DEFAULT_SINK@"};
            for (int v : saved)
                args << QString::number(v);
            Pactl(args);
        }
    }

    recording_test::DeviceSpec sink;
    QList<int> saved;
};

/// Marks and the spaces between them, in seconds.
struct Rhythm {
    std::vector<double> marks;
    std::vector<double> spaces;
};

Rhythm RhythmOf(const std::vector<Burst>& bursts, double rate) {
    Rhythm r;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        r.marks.push_back(bursts[i].frames() / rate);
        if (i > 0)
            r.spaces.push_back((bursts[i].first - bursts[i - 1].last - 1) / rate);
    }
    return r;
}

} // namespace

// The text is sent at 20 WPM with Record Output ticked and saved through the dialog: the file
// is a complete WAV image in the sink's format, and every mark and space of the text is in it
// with the timing model's length, the last element included.
TEST_F(RecordPulse, RecordedSendHoldsEveryElementOfTheText) {
    OpenWindows();
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("morse.wav"));
    const QString text = QStringLiteral("MA TE");
    Send(text);
    ASSERT_TRUE(Pump([&] { return !dialogs->saveRequests.isEmpty(); }));
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('\n').toStdString();

    const std::vector<std::uint8_t> image = ReadFile(QStringLiteral("morse.wav"));
    recording_test::ExpectValidImage(image, sink.rate, sink.channels);
    const std::vector<std::int16_t> samples = recording_test::Samples(image);

    // What the sender played, measured the same way as the recording: a tone counts from its
    // ramp's first quarter to its last.
    ExpectedSound sent(20, 20, static_cast<int>(window->Timing.FFrequency));
    sent.Lead().Text(text);
    constexpr int Amplitude = 20000;
    const auto want = RhythmOf(recording_test::Bursts(sent.Samples(), 1, Amplitude / 4, 20), 44100);
    const auto bursts = recording_test::Bursts(samples, sink.channels, Amplitude / 4, 20);
    const auto got = RhythmOf(bursts, sink.rate);
    ASSERT_EQ(want.marks.size(), 6u); // M and A two each, T and E one each
    ASSERT_EQ(got.marks.size(), want.marks.size());
    for (std::size_t i = 0; i < want.marks.size(); ++i)
        EXPECT_NEAR(got.marks[i], want.marks[i], 0.002) << "mark " << i;
    for (std::size_t i = 0; i < want.spaces.size(); ++i)
        EXPECT_NEAR(got.spaces[i], want.spaces[i], 0.002) << "space after mark " << i;

    // The last element's own one-unit silence and the character space follow it; at most one
    // server fragment (20 ms) may be missing from the very end.
    const double tail =
        (samples.size() / sink.channels - bursts.back().last - 1) / static_cast<double>(sink.rate);
    EXPECT_GT(tail, sent.t.FDitLength + sent.t.Charspace - 0.020);
    for (std::uint16_t ch = 0; ch < sink.channels; ++ch)
        EXPECT_NEAR(recording_test::ToneHertz(samples, sink.channels, ch, bursts.back(), sink.rate),
                    sent.t.FFrequency, 10);

    // The silences between the marks are recorded as zeros, away from the tones' edges.
    const std::size_t margin = sink.rate / 200; // 5 ms
    for (std::size_t b = 1; b < bursts.size(); ++b)
        for (std::size_t f = bursts[b - 1].last + margin; f + margin < bursts[b].first; ++f)
            for (std::uint16_t ch = 0; ch < sink.channels; ++ch)
                ASSERT_EQ(samples[f * sink.channels + ch], 0) << "frame " << f;
}

TEST_F(RecordPulse, AVolumeChangedWithPactlMovesTheTrackBarAndIsNotWrittenBack) {
    OpenWindows();
    EXPECT_EQ(capture->tbMaster->value(), 100);
    const int raw537 = 35193; // 0.537 of the normal volume: shown as 54, never snapped to 0.54
    SetRawVolume(raw537);
    ASSERT_TRUE(Pump([&] { return capture->tbMaster->value() == 54; }));
    EXPECT_EQ(RawVolumes(), QList<int>(sink.channels, raw537));

    SetRawVolume(19661); // 30 %
    ASSERT_TRUE(Pump([&] { return capture->tbMaster->value() == 30; }));
    EXPECT_EQ(RawVolumes(), QList<int>(sink.channels, 19661));
}

TEST_F(RecordPulse, StartingTheProgramLeavesTheVolumeAsItIs) {
    const int raw537 = 35193;
    SetRawVolume(raw537);
    OpenWindows();
    EXPECT_EQ(capture->tbMaster->value(), 54);
    EXPECT_EQ(RawVolumes(), QList<int>(sink.channels, raw537));
    // Whatever the server reported meanwhile has been applied once a later change shows.
    SetRawVolume(30000);
    ASSERT_TRUE(Pump([&] { return capture->tbMaster->value() == 46; }));
    EXPECT_EQ(RawVolumes(), QList<int>(sink.channels, 30000));
}

TEST_F(RecordPulse, MovingTheTrackBarSetsTheSinkVolume) {
    OpenWindows();
    capture->tbMaster->setValue(25);
    EXPECT_EQ(Pactl({"get-sink-volume", "@DEFAULT_SINK@"}).count(QStringLiteral("25%")),
              sink.channels);
    PumpFor(100); // our own change comes back as a report, and stays where it is
    EXPECT_EQ(capture->tbMaster->value(), 25);
}
