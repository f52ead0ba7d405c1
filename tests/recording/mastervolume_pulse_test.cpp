// The master volume on the sound server: reading, setting, and changes made by others
// reported through the subscription. pactl plays "someone else".
#include "pulse_support.h"
#include "recording/mastervolume.h"
#include "recording_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using morse::MasterVolume;
using morse::PulseMasterVolume;
using namespace recording_test;

namespace {

constexpr double OneStep = 1.0 / 65536; // one raw volume unit (the normal volume is 65536)

/// Per-channel percentages of the default sink as pactl shows them.
QStringList ChannelPercents() {
    QStringList out;
    const QRegularExpression percent(R"(/\s*(\d+)%)");
    for (auto it = percent.globalMatch(Pactl({"get-sink-volume", "@DEFAULT_SINK@"})); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

class MasterVolumePulse : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(morse::SoundServerReachable()) << "these tests need a sound server";
        saved = Pactl({"get-sink-volume", "@DEFAULT_SINK@"});
        channels = DefaultDeviceSpec("sinks").channels;
    }
    void TearDown() override {
        const QRegularExpression raw(R"(:\s*(\d+)\s*/)");
        QStringList args{"set-sink-volume", "@DEFAULT_SINK@"};
        for (auto it = raw.globalMatch(saved); it.hasNext();)
            args << it.next().captured(1);
        if (args.size() > 2)
            Pactl(args);
    }

    QString saved;
    std::uint16_t channels = 0;
};

/// Collects what the subscription reports, from whatever thread it runs on.
struct Reports {
    std::mutex mutex;
    std::vector<double> values;
    bool onCallerThread = false;
    const std::thread::id caller = std::this_thread::get_id();

    MasterVolume::ChangeHandler Handler() {
        return [this](double v) {
            std::lock_guard<std::mutex> lock(mutex);
            values.push_back(v);
            onCallerThread = onCallerThread || std::this_thread::get_id() == caller;
        };
    }
    bool Saw(double v) {
        std::lock_guard<std::mutex> lock(mutex);
        for (double x : values)
            if (std::abs(x - v) <= OneStep)
                return true;
        return false;
    }
};

} // namespace

TEST_F(MasterVolumePulse, ReadsAndSetsTheDefaultSinksVolume) {
    PulseMasterVolume volume;
    Pactl({"set-sink-volume", "@DEFAULT_SINK@", "60%"});
    EXPECT_NEAR(volume.Volume(), 0.60, OneStep);

    volume.SetVolume(0.25);
    EXPECT_EQ(ChannelPercents(), QStringList(QList<QString>(channels, "25")));
    EXPECT_NEAR(volume.Volume(), 0.25, OneStep);

    volume.SetVolume(1.7); // clamped to the normal full volume
    EXPECT_NEAR(volume.Volume(), 1.0, OneStep);
    volume.SetVolume(0);
    EXPECT_EQ(volume.Volume(), 0.0);
}

TEST_F(MasterVolumePulse, VolumeIsTheChannelAverageAndSettingKeepsTheBalance) {
    if (channels != 2)
        GTEST_SKIP() << "needs a stereo sink";
    PulseMasterVolume volume;
    Pactl({"set-sink-volume", "@DEFAULT_SINK@", "40%", "60%"});
    EXPECT_NEAR(volume.Volume(), 0.5, OneStep);
    volume.SetVolume(0.25);
    EXPECT_EQ(ChannelPercents(), (QStringList{"20", "30"}));
    // From silence there is no balance left to keep: every channel gets the volume.
    Pactl({"set-sink-volume", "@DEFAULT_SINK@", "0%"});
    volume.SetVolume(0.5);
    EXPECT_EQ(ChannelPercents(), (QStringList{"50", "50"}));
}

TEST_F(MasterVolumePulse, ChangesMadeElsewhereAreReportedOnAServerThread) {
    PulseMasterVolume volume;
    volume.SetVolume(0.9);
    Reports reports;
    volume.Subscribe(reports.Handler());

    Pactl({"set-sink-volume", "@DEFAULT_SINK@", "37%"});
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(0.37); }));
    EXPECT_NEAR(volume.Volume(), 0.37, OneStep);

    // Like any change, our own is reported too; the receiver must not write it back.
    volume.SetVolume(0.8);
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(0.8); }));
    EXPECT_FALSE(reports.onCallerThread);

    // A sink event that leaves the volume as it was (mute) reports nothing new.
    const std::size_t before = [&] {
        std::lock_guard<std::mutex> l(reports.mutex);
        return reports.values.size();
    }();
    Pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"});
    Pactl({"set-sink-mute", "@DEFAULT_SINK@", "0"});
    Pactl({"set-sink-volume", "@DEFAULT_SINK@", "41%"}); // a marker that does change it
    ASSERT_TRUE(PumpUntil([&] { return reports.Saw(0.41); }));
    std::lock_guard<std::mutex> lock(reports.mutex);
    EXPECT_EQ(reports.values.size(), before + 1);
}

TEST(SoundServer, ReachableWhenTheTestServerRuns) {
    EXPECT_TRUE(morse::SoundServerReachable());
}
