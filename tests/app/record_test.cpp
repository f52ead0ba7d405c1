// The Record Output box and the Stop Recording button, with recordings and the sound output
// in memory: when a recording starts and ends, what is saved, and how saving fails.
#include "record_support.h"

#include "recording/waveimage.h"

#include <QDir>
#include <QScrollBar>

using namespace morse;
using namespace morse::test;

namespace {

constexpr std::uint32_t Rate = 48000;
constexpr std::uint16_t Channels = 2;
constexpr std::size_t PacketFrames = 480;

std::vector<std::uint8_t> Filled(std::uint8_t value) {
    return std::vector<std::uint8_t>(PacketFrames * Channels * 2, value);
}

class RecordTest : public RecordWindowTest {
protected:
    void SetUp() override {
        RecordWindowTest::SetUp();
        // A sound, a silent packet whose bytes must not be recorded, another sound; a short
        // device buffer keeps the polls quick.
        log.script.format = Pcm16Format(Rate, Channels);
        log.script.bufferFrames = 4800;
        log.script.packets = {{Filled(0x5A), false}, {Filled(0x33), true}, {Filled(0x71), false}};
    }

    /// The image a complete recording of the default script holds.
    static std::vector<std::uint8_t> ScriptImage() {
        MemoryStream s;
        TWaveImage image(s);
        image.InitHeader(Pcm16Format(Rate, Channels));
        s.Write(Filled(0x5A).data(), Filled(0x5A).size());
        s.AppendZeros(Filled(0).size());
        s.Write(Filled(0x71).data(), Filled(0x71).size());
        image.CorretHeader();
        return s.bytes();
    }

    TInputRecordThread* Recording() const { return capture->FLoopbackRecordThread.data(); }
    std::size_t Saves() const { return static_cast<std::size_t>(dialogs->saveRequests.size()); }
    static QStringList FilesHere() {
        return QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

// The end of the text is still in the output when sending returns; the recording ends only
// once it has been played, and then the whole image is saved through the dialog.
TEST_F(RecordTest, RecordedSendEndsAfterTheOutputHasPlayedAndIsSavedWhole) {
    OpenWindows(/*manualOutput=*/true);
    // Fast enough that the whole send fits the output's buffers without one completing.
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("take.wav"));
    Send(QStringLiteral("E"));

    const QPointer<TInputRecordThread> recording = Recording();
    ASSERT_TRUE(recording);
    EXPECT_FALSE(window->OutSound1->AllPlayed());
    PumpFor(200);
    ASSERT_TRUE(recording);
    EXPECT_TRUE(recording->Running());
    EXPECT_FALSE(recording->TerminateRequested()) << "ended before the output was played";
    EXPECT_EQ(Saves(), 0u);

    device->CompleteAll();
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    EXPECT_EQ(dialogs->saveRequests.front(), "wav|Wave (*.wav)");
    EXPECT_EQ(ReadFile(QStringLiteral("take.wav")), ScriptImage());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Trace(0)->loopback);
    EXPECT_FALSE(capture->FLoopbackRecordThread) << "an ended recording is not referenced";
    EXPECT_TRUE(Pump([&] { return !recording; })) << "the recording frees itself";
    EXPECT_EQ(window->Memo1->toPlainText(), "E");
}

TEST_F(RecordTest, UncheckedBoxRecordsNothingAndStopDoesNothing) {
    OpenWindows();
    Send(QStringLiteral("E"));
    PumpUntilPlayed();
    EXPECT_FALSE(capture->FLoopbackRecordThread);
    window->btnStopRecording->click();
    window->cbRecordOutput->setChecked(true);
    window->btnStopRecording->click();
    PumpFor(50);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(RecordTest, StopAfterTheRecordingHasEndedDoesNothing) {
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("once.wav"));
    Send(QStringLiteral("E"));
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    window->btnStopRecording->click();
    PumpFor(50);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(log.Count(), 1u);
}

TEST_F(RecordTest, CheckingTheBoxDuringSendingStartsNoRecording) {
    OpenWindows();
    Driver driver;
    driver.Then([&] {
        window->cbRecordOutput->setChecked(true);
        return true;
    });
    Send(QStringLiteral("EE"));
    EXPECT_TRUE(driver.Done());
    PumpUntilPlayed();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(capture->FLoopbackRecordThread);
    EXPECT_EQ(Saves(), 0u);
}

// Unchecking the box during a recorded send leaves the recording running after sending; a
// second recorded send then starts a second recording, which the window ends, while the first
// can no longer be reached from the main window. Both are saved, each to its own file.
TEST_F(RecordTest, UncheckedDuringARecordedSendTheRecordingOutlivesItAndASecondOneRunsBeside) {
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    Driver driver;
    driver.Then([&] {
        window->cbRecordOutput->setChecked(false);
        return true;
    });
    Send(QStringLiteral("EE"));
    PumpUntilPlayed();
    const QPointer<TInputRecordThread> first = Recording();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Running());
    EXPECT_FALSE(first->TerminateRequested());

    window->btnStopRecording->click(); // the box is unchecked: nothing happens
    PumpFor(50);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->TerminateRequested());

    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("second.wav"));
    QPointer<TInputRecordThread> second;
    driver.Then([&] {
        second = Recording();
        return true;
    });
    Send(QStringLiteral("T"));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first) << "the window's reference names the new recording";
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    EXPECT_TRUE(QFile::exists(QStringLiteral("second.wav")));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Running()) << "ending the second leaves the first running";

    window->btnStopRecording->click(); // the first is out of the main window's reach
    PumpFor(50);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->TerminateRequested());

    dialogs->saveNames.push_back(QStringLiteral("first.wav"));
    first->Terminate();
    ASSERT_TRUE(Pump([&] { return Saves() == 2; }));
    ASSERT_EQ(log.Count(), 2u);
    for (const char* name : {"first.wav", "second.wav"})
        EXPECT_EQ(ReadFile(QString::fromLatin1(name)), ScriptImage()) << name;
}

// Stop Recording during sending ends the capture at once: the save dialog comes in the middle
// of sending, and sending goes on to the end of the text.
TEST_F(RecordTest, StopDuringSendingSavesInTheMiddleOfSendingAndSendingGoesOn) {
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("early.wav"));
    Driver driver;
    bool savedWhileSending = false;
    driver.Then([&] {
        if (window->Sender->FmessagePos < 2)
            return false;
        window->btnStopRecording->click();
        if (TInputRecordThread* r = Recording())
            r->Wait(); // its end is then delivered at the sending loop's next event pass
        return true;
    });
    driver.Then([&] {
        if (Saves() == 0)
            return false;
        savedWhileSending = window->Sender->SendFlag && window->Sender->FmessagePos < 5;
        return true;
    });
    Send(QStringLiteral("EEEEE"));
    EXPECT_TRUE(savedWhileSending);
    EXPECT_EQ(window->Memo1->toPlainText(), "EEEEE");
    PumpUntilPlayed();
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(ReadFile(QStringLiteral("early.wav")), ScriptImage());
}

TEST_F(RecordTest, AbortEndsTheRecordingAsTheEndOfTheTextDoes) {
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("aborted.wav"));
    Driver driver;
    driver.Then([&] {
        if (window->Sender->FmessagePos < 2)
            return false;
        window->AbortButton->click();
        return true;
    });
    Send(QStringLiteral("EEEEE"));
    EXPECT_EQ(window->Memo1->toPlainText(), "E");
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    EXPECT_EQ(ReadFile(QStringLiteral("aborted.wav")), ScriptImage());
}

TEST_F(RecordTest, CancellingTheSaveDiscardsTheRecording) {
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(std::nullopt);
    Send(QStringLiteral("E"));
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    PumpFor(50);
    EXPECT_EQ(Saves(), 1u) << "asked once only";
    EXPECT_TRUE(FilesHere().isEmpty()) << FilesHere().join(' ').toStdString();
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// A save that fails shows why and asks again; the recording is lost only when the user
// cancels.
TEST_F(RecordTest, AFailingSaveShowsTheErrorAndOffersTheDialogAgain) {
    struct Case {
        const char* what;
        std::vector<std::optional<QString>> answers;
        const char* savedAs; // nullptr: nothing saved
    };
    const std::vector<Case> cases = {
        {"a folder in the way, then a good name",
         {QStringLiteral("taken.wav"), QStringLiteral("good.wav")},
         "good.wav"},
        {"a missing folder, a folder in the way, then a good name",
         {QStringLiteral("nowhere/x.wav"), QStringLiteral("taken.wav"), QStringLiteral("good.wav")},
         "good.wav"},
        {"a folder in the way, then cancel", {QStringLiteral("taken.wav"), std::nullopt}, nullptr},
    };
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir::current().mkpath(QStringLiteral("taken.wav")));
        QFile::remove(QStringLiteral("good.wav"));
        dialogs->saveRequests.clear();
        dialogs->messages.clear();
        dialogs->saveNames.assign(c.answers.begin(), c.answers.end());
        Send(QStringLiteral("E"));
        ASSERT_TRUE(Pump([&] { return dialogs->saveNames.empty(); }));
        PumpFor(50);
        EXPECT_EQ(Saves(), c.answers.size());
        const std::size_t failures = c.answers.size() - 1;
        ASSERT_EQ(static_cast<std::size_t>(dialogs->messages.size()), failures);
        for (std::size_t i = 0; i < failures; ++i)
            EXPECT_TRUE(dialogs->messages[qsizetype(i)].contains(*c.answers[i]))
                << dialogs->messages[qsizetype(i)].toStdString();
        EXPECT_TRUE(QFileInfo(QStringLiteral("taken.wav")).isDir());
        if (c.savedAs)
            EXPECT_EQ(ReadFile(QString::fromLatin1(c.savedAs)), ScriptImage());
        else
            EXPECT_FALSE(QFile::exists(QStringLiteral("good.wav")));
        // No temporary file is left behind by a failed save.
        for (const QString& f : FilesHere())
            EXPECT_EQ(f, "good.wav");
    }
}

TEST_F(RecordTest, SavingOverAnExistingFileReplacesIt) {
    {
        QFile old(QStringLiteral("old.wav"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("old.wav"));
    Send(QStringLiteral("E"));
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    EXPECT_EQ(ReadFile(QStringLiteral("old.wav")), ScriptImage());
}

// A device that cannot start ends the recording by itself, without a message; sending is not
// held up, and the save dialog still offers what little there is (nothing).
TEST_F(RecordTest, ARecordingThatCannotStartStillOffersAnEmptySave) {
    log.script.failOpen = true;
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("empty.wav"));
    Send(QStringLiteral("E"));
    EXPECT_EQ(window->Memo1->toPlainText(), "E");
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_TRUE(QFile::exists(QStringLiteral("empty.wav")));
    EXPECT_TRUE(ReadFile(QStringLiteral("empty.wav")).empty());
}

// A packet that cannot be fetched ends the recording; the file saved is still a valid WAV
// file declaring exactly what was recorded before the failure.
TEST_F(RecordTest, AFailedFetchStillSavesAValidImage) {
    log.script.failFetchAt = 1;
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    dialogs->saveNames.push_back(QStringLiteral("cut.wav"));
    Send(QStringLiteral("E"));
    ASSERT_TRUE(Pump([&] { return Saves() == 1; }));
    const std::vector<std::uint8_t> image = ReadFile(QStringLiteral("cut.wav"));
    recording_test::ExpectValidImage(image, Rate, Channels);
    EXPECT_EQ(image.size(), 46 + Filled(0).size());
}

// The capture window ending with the program takes a recording still running with it: the
// thread is stopped and joined, and no save dialog comes from a window that is gone.
TEST_F(RecordTest, ARecordingStillRunningEndsWithTheCaptureWindow) {
    OpenWindows();
    window->cbRecordOutput->setChecked(true);
    Driver driver;
    driver.Then([&] {
        window->cbRecordOutput->setChecked(false);
        return true;
    });
    Send(QStringLiteral("E"));
    PumpUntilPlayed();
    ASSERT_EQ(log.Count(), 1u);
    ASSERT_TRUE(Recording());
    capture.reset();
    PumpFor(50);
    EXPECT_TRUE(log.Trace(0)->stopped);
    EXPECT_TRUE(log.Trace(0)->destroyed);
    EXPECT_EQ(Saves(), 0u);
}

// Closing the main window while a recording still runs does not lose it: the window stays
// open until the recording has ended and been offered to the save dialog, then closes.
TEST_F(RecordTest, ClosingTheWindowEndsARunningRecordingAndOffersItFirst) {
    OpenWindows();
    window->show();
    window->cbRecordOutput->setChecked(true);
    Driver driver;
    driver.Then([&] {
        window->cbRecordOutput->setChecked(false); // the recording outlives the send
        return true;
    });
    Send(QStringLiteral("E"));
    PumpUntilPlayed();
    const QPointer<TInputRecordThread> recording = Recording();
    ASSERT_TRUE(recording && recording->Running());

    dialogs->saveNames.push_back(QStringLiteral("kept.wav"));
    window->close();
    EXPECT_TRUE(window->isVisible()) << "open while the recording is offered";
    ASSERT_TRUE(Pump([&] { return !window->isVisible(); }));
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(ReadFile(QStringLiteral("kept.wav")), ScriptImage());
}
