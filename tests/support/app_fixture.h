#pragma once
// Shared fixture for window tests: dialogs that answer from a script, a clock the test moves,
// the sound output playing into memory, a fresh current directory, and a driver that acts
// while a send or a teaching run keeps the window's events turning.

#include "app/mainwindow.h"
#include "app/teachingrun.h"
#include "audio/memory_waveout.h"
#include "audio/outsound.h"
#include "audio/pulse_waveout.h"
#include "engine/codetable.h"
#include "engine/synth.h"
#include "engine/timing.h"
#include "recording/mastervolume.h"
#include "recording/memorycapture.h"
#include "recording/pulsecapture.h"
#include "support/scripted_draws.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace morse::test {

/// Answers every dialog from queues filled by the test; an unexpected dialog is recorded and
/// answered as cancelled (No), so no test can ever block on one.
class ScriptedDialogs final : public Dialogs {
public:
    void ShowMessage(QWidget*, const QString& text) override { messages.push_back(text); }
    bool AskYesNo(QWidget*, const QString& question) override {
        questions.push_back(question);
        if (yesNo.empty())
            return false;
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    std::optional<QString> OpenFileName(QWidget*, const QString& directory,
                                        const QString& filter) override {
        openRequests.push_back(directory + QStringLiteral("|") + filter);
        return pop(openNames);
    }
    std::optional<QString> SaveFileName(QWidget*, const QString& suffix,
                                        const QString& filter) override {
        saveRequests.push_back(suffix + QStringLiteral("|") + filter);
        return pop(saveNames);
    }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& initial) override {
        fontRequests.push_back(initial);
        return pop(fonts);
    }

    QStringList messages;
    QStringList questions;
    QStringList openRequests;
    QStringList saveRequests;
    std::vector<FontChoice> fontRequests;
    std::deque<bool> yesNo;
    std::deque<std::optional<QString>> openNames;
    std::deque<std::optional<QString>> saveNames;
    std::deque<std::optional<FontChoice>> fonts;

private:
    template <typename T>
    static std::optional<T> pop(std::deque<std::optional<T>>& q) {
        if (q.empty())
            return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

class FakeClock final : public Clock {
public:
    qint64 NowMs() override { return now; }
    QTime TimeOfDay() override { return time; }
    void Advance(qint64 ms) { now += ms; }
    qint64 now = 10'000'000;
    QTime time{12, 34, 56};
};

/// Runs test steps from the window's own event processing: each step is tried whenever the
/// window serves events (between samples, in a pause) and is dropped once it returns true.
class Driver {
public:
    using Step = std::function<bool()>;
    Driver() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void Then(Step step) {
        steps_.push_back(std::move(step));
        timer_.start();
    }
    bool Done() const { return steps_.empty(); }

private:
    void tick() {
        if (steps_.empty()) {
            timer_.stop();
            return;
        }
        if (steps_.front()())
            steps_.pop_front();
    }
    QTimer timer_;
    std::deque<Step> steps_;
};

/// Builds the exact sample stream a sequence of tones and silences must produce.
class ExpectedSound {
public:
    ExpectedSound(int charWpm, int textWpm, int frequency, double riseMs = 5) : rise_(riseMs) {
        synth_.BuildStartupTable();
        SetSpeed(t, charWpm, textWpm, frequency);
        codes_.CodeTableInitialize();
    }
    /// One element of `units` dits and the one-unit silence after it.
    ExpectedSound& Element(int units) {
        synth_.PlayNote(t.FFrequency, units * t.FDitLength, 20000);
        return Silence(t.FDitLength);
    }
    ExpectedSound& Silence(double seconds) {
        synth_.PlayNote(t.FFrequency, seconds, 0);
        return *this;
    }
    ExpectedSound& Lead() { return Silence(3 * t.FDitLength); }
    /// The silence the sound output adds when flushed: zeros to the end of the buffer being
    /// filled (nothing when it is empty).
    ExpectedSound& Flush(std::size_t bufferLength = 20000) {
        while (sink_.values.size() % bufferLength != 0)
            sink_.values.push_back(0);
        return *this;
    }
    ExpectedSound& CharSpace() { return Silence(t.Charspace); }
    ExpectedSound& WordSpace() { return Silence(t.Wdspace); }
    /// The elements of a character, without its character space.
    ExpectedSound& Elements(QChar c) {
        for (QChar d : codes_.CharToCode(QString(AsciiUpper(c))))
            Element(d.digitValue());
        return *this;
    }
    /// A whole text as the sender plays it without pauses.
    ExpectedSound& Text(const QString& crlfText) {
        for (QChar c : crlfText) {
            if (c == u' ' || c == u'\r')
                WordSpace();
            else if (c != u'|')
                Elements(c);
            if (c != u'@')
                CharSpace();
        }
        return *this;
    }
    const std::vector<std::int16_t>& Samples() const { return sink_.values; }
    SpeedTiming t;

private:
    struct Sink final : SampleSink {
        std::int32_t SampRate() const override { return 44100; }
        void sendSample(const sample& s) override { values.push_back(s.left); }
        std::vector<std::int16_t> values;
    };
    struct Rise final : ToneControls {
        explicit Rise(double ms) : ms(ms) {}
        double RiseTimeMs() const override { return ms; }
        double ms;
    };
    Sink sink_;
    Rise rise_;
    ToneSynthesizer synth_{sink_, rise_};
    MorseCodeTable codes_;
};

/// A main window on scripted services, in a fresh current directory.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override {
        window.reset();
        QDir::setCurrent(oldDir_);
    }

    AppServices Services() {
        AppServices s;
        s.dialogs = dialogs;
        s.clock = clock;
        s.outputDevice = [this] {
            auto device = std::make_unique<MemoryWaveOut>(MemoryWaveOut::Completion::Auto);
            this->device = device.get();
            return device;
        };
        if (soundServer) {
            s.outputDevice = [] { return std::make_unique<PulseWaveOut>(); };
            s.captureDevice = PulseCapture::Factory();
            s.masterVolume = [] { return std::make_unique<PulseMasterVolume>(); };
            s.soundServerReachable = [] { return SoundServerReachable(); };
            return s;
        }
        s.captureDevice = captureDevice ? captureDevice : MemoryCapture::Factory({});
        s.masterVolume = masterVolume ? masterVolume
                                      : [] { return std::make_unique<MemoryMasterVolume>(); };
        s.soundServerReachable = soundServerReachable ? soundServerReachable : [] { return true; };
        return s;
    }

    /// Everything from the sound server (PulseAudio): the output, recordings and the master
    /// volume; for tests whose names contain "pulse". `device` then stays null.
    void UseSoundServer() { soundServer = true; }

    TForm1& Open() {
        window = std::make_unique<TForm1>(Services());
        return *window;
    }

    /// Waits until everything handed to the sound output has been written to the device.
    std::vector<std::int16_t> PlayedSamples() {
        for (int i = 0; i < 500 && !window->OutSound1->AllPlayed(); ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(window->OutSound1->AllPlayed());
        return device->Samples();
    }

    /// The played stream equals `expected`, followed only by the zeros that pad the last buffer.
    void ExpectPlayed(const ExpectedSound& expected) {
        const std::vector<std::int16_t> played = PlayedSamples();
        const std::vector<std::int16_t>& want = expected.Samples();
        ASSERT_GE(played.size(), want.size());
        std::size_t firstDiff = want.size();
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (played[i] != want[i]) {
                firstDiff = i;
                break;
            }
        }
        EXPECT_EQ(firstDiff, want.size()) << "streams differ at sample " << firstDiff << " of "
                                          << want.size();
        std::size_t nonZeroTail = 0;
        for (std::size_t i = want.size(); i < played.size(); ++i)
            nonZeroTail += played[i] != 0;
        EXPECT_EQ(nonZeroTail, 0u) << "sound after the expected end";
        EXPECT_LT(played.size() - want.size(), 20000u) << "more than one buffer of padding";
    }

    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    MemoryWaveOut* device = nullptr; // owned by the window's sound output
    // The capture window's services in memory; left empty: a capture device that delivers
    // nothing, a master volume at 1.0, a sound server that answers.
    CaptureDeviceFactory captureDevice;
    std::function<std::unique_ptr<MasterVolume>()> masterVolume;
    std::function<bool()> soundServerReachable;
    bool soundServer = false;
    std::unique_ptr<TForm1> window;

private:
    QTemporaryDir dir_;
    QString oldDir_;
};

/// Holds back the ticks of timers, so that a test calls their handlers itself and no tick
/// arrives on its own while the window serves events.
class TimerFreeze final : public QObject {
public:
    explicit TimerFreeze(std::initializer_list<QObject*> timers) {
        for (QObject* t : timers)
            t->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

/// A main window for teaching runs: Timer1 and Timer2 never tick on their own (the test calls
/// Timer1Timer and Timer2Timer), and every draw of the learning model is scripted.
class TeachWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open();
        freeze_ = std::make_unique<TimerFreeze>(
            std::initializer_list<QObject*>{window->Timer1, window->Timer2});
        auto source = std::make_unique<ScriptedDraws>();
        draws = source.get();
        window->Teach->UseRandomSource(std::move(source));
    }
    void TearDown() override {
        freeze_.reset();
        WindowTest::TearDown();
    }

    LearningModel& Model() { return window->Teach->Model; }
    /// Start Teach with `count` in the start count box.
    void Prepare(const QString& count = QStringLiteral("1")) {
        window->StartNumEdit->setText(count);
        window->Teachbutton->click();
    }
    /// Start Sending with `count` in the start count box.
    void StartSending(const QString& count) {
        window->StartNumEdit->setText(count);
        window->TeachSendButton->click();
    }
    /// Answer-clock ticks.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            window->Timer1Timer();
    }

    ScriptedDraws* draws = nullptr; // owned by the window's teaching run

private:
    std::unique_ptr<TimerFreeze> freeze_;
};

} // namespace morse::test
