#pragma once
// Shared by the record-output tests: the main window with the capture window beside it, and
// an in-memory capture back end whose recordings the test can tell apart.

#include "app/capturewindow.h"
#include "support/app_fixture.h"
#include "tests/recording/recording_support.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include <mutex>

namespace morse::test {

/// A MemoryCapture per recording, each with a trace of its own, in the order they were made.
class CaptureLog {
public:
    /// What every recording made from now on delivers; set it before a recording starts.
    MemoryCapture::Script script;

    /// The factory, run on each recording's capture thread; the log must outlive them.
    CaptureDeviceFactory Factory() {
        return [this] {
            auto trace = std::make_shared<MemoryCapture::Trace>();
            std::lock_guard<std::mutex> lock(mutex_);
            traces_.push_back(trace);
            return std::make_unique<MemoryCapture>(script, trace);
        };
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return traces_.size();
    }
    std::shared_ptr<MemoryCapture::Trace> Trace(std::size_t i) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return i < traces_.size() ? traces_[i] : nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<MemoryCapture::Trace>> traces_;
};

/// The main window and the capture window on the fixture's services (in memory unless the
/// test calls UseSoundServer first).
class RecordWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        captureDevice = log.Factory();
    }
    void TearDown() override {
        // Recordings still running end with the capture window, before the main window goes.
        capture.reset();
        WindowTest::TearDown();
    }

    /// Opens both windows; with `manualOutput` the in-memory output completes its buffers
    /// only when the test says so, as if they were still being played.
    void OpenWindows(bool manualOutput = false) {
        AppServices s = Services();
        if (manualOutput && !soundServer)
            s.outputDevice = [this] {
                auto d = std::make_unique<MemoryWaveOut>(MemoryWaveOut::Completion::Manual);
                device = d.get();
                return d;
            };
        window = std::make_unique<TForm1>(s);
        capture = std::make_unique<TfmMain>(s);
        window->SetSideWindows(nullptr, nullptr, capture.get(), nullptr);
    }

    /// Puts `text` in the main box and presses Send; returns when sending has returned.
    void Send(const QString& text) {
        window->Memo1->setPlainText(text);
        window->Sendbutton->click();
    }

    /// Serves the window's events until `done` holds (false after a limit that only guards
    /// against a hang).
    static bool Pump(const std::function<bool()>& done, int limitMs = 30000) {
        return recording_test::PumpUntil(done, limitMs);
    }
    /// Serves events for a while, for checks that something does NOT happen meanwhile.
    static void PumpFor(int ms) {
        recording_test::PumpUntil([] { return false; }, ms);
    }

    /// Waits until the output has played everything and the events that follow have run.
    void PumpUntilPlayed() {
        EXPECT_TRUE(Pump([&] { return window->OutSound1->AllPlayed(); }));
        PumpFor(50);
    }

    static std::vector<std::uint8_t> ReadFile(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray b = f.readAll();
        return {b.begin(), b.end()};
    }

    CaptureLog log;
    std::unique_ptr<TfmMain> capture;
};

} // namespace morse::test
