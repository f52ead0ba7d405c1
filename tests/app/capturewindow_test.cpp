// The hidden capture window with its services in memory: the start-up check, and the
// master-volume track bar that follows the volume without ever writing a reported one back.
#include "app/capturewindow.h"
#include "app/program.h"
#include "support/app_fixture.h"
#include "tests/recording/recording_support.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QThread>

#include <thread>

using namespace morse;
using namespace morse::test;

namespace {

class CaptureWindowTest : public WindowTest {
protected:
    /// The capture window over a master volume in memory that starts at `initial`.
    TfmMain& Create(double initial = 1.0) {
        masterVolume = [this, initial] {
            ++bindings;
            auto v = std::make_unique<MemoryMasterVolume>(initial);
            volume = v.get();
            return v;
        };
        capture = std::make_unique<TfmMain>(Services());
        return *capture;
    }
    void TearDown() override {
        capture.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<TfmMain> capture;
    MemoryMasterVolume* volume = nullptr; // owned by the capture window
    int bindings = 0;
};

} // namespace

TEST_F(CaptureWindowTest, IsAHiddenWindowWithTheVolumeTrackBar) {
    TfmMain& w = Create();
    EXPECT_TRUE(w.Available());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(w.objectName(), "fmMain");
    EXPECT_EQ(w.windowTitle(), "Vista and 7 Sound");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(218, 168));
    EXPECT_EQ(w.tbMaster, w.findChild<QSlider*>(QStringLiteral("tbMaster")));
    EXPECT_EQ(w.tbMaster->orientation(), Qt::Horizontal);
    EXPECT_EQ(w.tbMaster->minimum(), 0);
    EXPECT_EQ(w.tbMaster->maximum(), 100);
    EXPECT_EQ(w.tbMaster->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(w.lbMasterVolume, w.findChild<QLabel*>(QStringLiteral("lbMasterVolume")));
    EXPECT_EQ(w.lbMasterVolume->text(), "Master volume");
    for (QWidget* control :
         {static_cast<QWidget*>(w.tbMaster), static_cast<QWidget*>(w.lbMasterVolume)})
        EXPECT_TRUE(QRect(0, 0, 218, 168).contains(control->geometry()))
            << control->objectName().toStdString();
    EXPECT_EQ(bindings, 1);
}

TEST_F(CaptureWindowTest, WithoutASoundServerTheProgramRefusesToRun) {
    soundServerReachable = [] { return false; };
    TfmMain& w = Create();
    EXPECT_FALSE(w.Available());
    EXPECT_EQ(dialogs->messages, QStringList{"For Vista and above only."});
    EXPECT_EQ(bindings, 0) << "no volume is bound without a server";

    dialogs->messages.clear();
    Program program(Services());
    EXPECT_FALSE(program.Usable());
    EXPECT_EQ(dialogs->messages, QStringList{"For Vista and above only."});
}

TEST_F(CaptureWindowTest, ProgramIsUsableWithASoundServer) {
    Program program(Services());
    EXPECT_TRUE(program.Usable());
    EXPECT_EQ(program.Form1->fmMain, program.fmMain.get());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// Starting shows the volume rounded to a whole percent (halves to even) but never changes it.
TEST_F(CaptureWindowTest, StartingShowsTheVolumeWithoutWritingIt) {
    const struct {
        double volume;
        int position;
    } cases[] = {{0.537, 54}, {0.003, 0}, {0.125, 12}, {0.375, 38},
                 {0.0, 0},    {1.0, 100}, {1.5, 100},  {0.999, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        Create(c.volume);
        EXPECT_EQ(capture->tbMaster->value(), c.position);
        EXPECT_EQ(volume->SetCount(), 0);
        EXPECT_EQ(volume->Volume(), c.volume);
        EXPECT_FALSE(capture->FVolumeUpdating);
    }
}

TEST_F(CaptureWindowTest, MovingTheTrackBarSetsTheVolumeOnce) {
    Create(0.5);
    capture->tbMaster->setValue(25);
    EXPECT_EQ(volume->SetCount(), 1);
    EXPECT_DOUBLE_EQ(volume->Volume(), 0.25);
    // The server reports our own change back; it only confirms the position.
    recording_test::PumpUntil([] { return false; }, 50);
    EXPECT_EQ(volume->SetCount(), 1);
    EXPECT_EQ(capture->tbMaster->value(), 25);
}

// A change made by another program is reported on a thread of its own; the track bar follows
// on the user-interface thread, and the volume is not written back (0.537 is not snapped).
TEST_F(CaptureWindowTest, AReportedChangeMovesTheTrackBarOnTheUiThreadWithoutWriteBack) {
    Create(0.8);
    QThread* movedOn = nullptr;
    QObject::connect(capture->tbMaster, &QSlider::valueChanged, capture.get(),
                     [&] { movedOn = QThread::currentThread(); });
    std::thread elsewhere([v = volume] { v->ChangeElsewhere(0.537); });
    elsewhere.join();
    ASSERT_TRUE(recording_test::PumpUntil([&] { return capture->tbMaster->value() == 54; }));
    EXPECT_EQ(movedOn, QThread::currentThread());
    EXPECT_EQ(volume->SetCount(), 0);
    EXPECT_EQ(volume->Volume(), 0.537);
    EXPECT_FALSE(capture->FVolumeUpdating);

    // The user's next move is written again.
    capture->tbMaster->setValue(60);
    EXPECT_EQ(volume->SetCount(), 1);
    EXPECT_DOUBLE_EQ(volume->Volume(), 0.6);
}

TEST_F(CaptureWindowTest, AReportStillQueuedWhenTheWindowGoesIsDropped) {
    Create(0.8);
    volume->ChangeElsewhere(0.3);
    capture.reset();
    recording_test::PumpUntil([] { return false; }, 20); // must not reach the window
}

TEST_F(CaptureWindowTest, AVolumeThatCannotBeBoundLeavesTheTrackBarUnbound) {
    masterVolume = [this]() -> std::unique_ptr<MasterVolume> {
        ++bindings;
        throw EMasterVolume("no server");
    };
    capture = std::make_unique<TfmMain>(Services());
    EXPECT_TRUE(capture->Available()) << "recording fails quietly later, as with a lost server";
    EXPECT_EQ(bindings, 1);
    EXPECT_EQ(capture->tbMaster->value(), 0);
    capture->tbMaster->setValue(40); // nothing to write to, and no error
    EXPECT_TRUE(dialogs->messages.isEmpty());
}
