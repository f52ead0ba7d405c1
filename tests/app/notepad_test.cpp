// The notepad: opening with and without "Notepad.txt", the save question on "&Close" and on
// the window's close box, failed saves, the encoding written back, layout and placement.
#include "support/app_fixture.h"

#include "app/filenames.h"
#include "app/notepad.h"
#include "app/safewrite.h"
#include "app/textfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace morse;
using morse::test::WindowTest;

namespace {

// The only question the notepad is expected to ask; the tests compare dialogs->questions against a
// list holding just this text.
const QString kQuestion = QStringLiteral("Do you want to save changes?");

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare the same.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The ASSERTs here return only from this void helper, not from the calling test, but the failure
// is still recorded.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class NotepadTest : public WindowTest {
protected:
    // The main window is moved to 300,200 before it is shown, so the notepad's place relative to
    // it is known. The notepad gets the scripted dialogs and is registered as a side window, with
    // the other three slots null.
    void SetUp() override {
        WindowTest::SetUp();
        Open();
        window->move(300, 200);
        window->show();
        notepad = std::make_unique<TForm2>(dialogs);
        window->SetSideWindows(notepad.get(), nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        notepad.reset();
        WindowTest::TearDown();
    }

    /// Types at the end of the notes, as the learner would.
    void Type(const QString& text) {
        // Moving to the end makes typed text follow the loaded content, so "file\n" plus "unsaved"
        // reads "file\nunsaved".
        notepad->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(notepad->Memo1, text);
    }
    /// The window's close box: the window system sends a close event.
    bool CloseBox() { return notepad->close(); }

    // Created in SetUp and released in TearDown, before the base tear-down runs.
    std::unique_ptr<TForm2> notepad;
};

TEST_F(NotepadTest, OpensWithTheFileLoadedAndPlacedBelowLeftOfTheMainWindow) {
    // The file uses CRLF line ends, and the box shows them as plain "\n".
    WriteBytes(QStringLiteral("Notepad.txt"), "first line\r\nsecond line\r\n");
    window->Notepad1Click();

    ASSERT_TRUE(notepad->isVisible());
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("first line\nsecond line\n"));
    EXPECT_FALSE(notepad->Changed) << "loading the file is no edit";
    // With the main window at 300,200, the notepad opens at 250,275.
    EXPECT_EQ(notepad->pos(), window->pos() + QPoint(-50, 75));

    // Nothing was edited, so closing asks no question and writes nothing.
    notepad->btnClose->click();
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_FALSE(notepad->isVisible());
}

TEST_F(NotepadTest, FileNameIsMatchedWithoutLetterCaseAndSavedBackToTheSameFile) {
    WriteBytes(QStringLiteral("NOTEPAD.TXT"), "shouted notes\r\n");
    window->Notepad1Click();
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("shouted notes\n"));

    // After save, the typed line gets its own CRLF, like the line that was loaded.
    Type(QStringLiteral("more"));
    notepad->btnSave->click();
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'|').toStdString();
    EXPECT_EQ(ReadBytes(QStringLiteral("NOTEPAD.TXT")), "shouted notes\r\nmore\r\n");
    EXPECT_FALSE(QFile::exists(QStringLiteral("Notepad.txt")))
        << "no second notes file beside the first";
}

TEST_F(NotepadTest, WithoutTheFileOpensEmptyAtTheScreenCentreAndSaveCreatesIt) {
    window->Notepad1Click();
    ASSERT_TRUE(notepad->isVisible());
    EXPECT_TRUE(notepad->Memo1->toPlainText().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame, not the client area, is centred on the primary screen's free area.
    EXPECT_EQ(notepad->frameGeometry().center(), screen.center());

    Type(QStringLiteral("QRM on 40 m"));
    EXPECT_TRUE(notepad->Changed);
    notepad->btnSave->click();
    EXPECT_FALSE(notepad->Changed);
    // Saving ends the last line with CRLF even though the typed text had no line break.
    EXPECT_EQ(ReadBytes(QStringLiteral("Notepad.txt")), "QRM on 40 m\r\n");
}

TEST_F(NotepadTest, NoFileLeavesTextAndPlaceAsTheyWere) {
    window->Notepad1Click();
    Type(QStringLiteral("kept"));
    notepad->move(10, 20);
    // yesNo holds the scripted answers, one taken per question; false answers No.
    dialogs->yesNo = {false};
    notepad->btnClose->click();
    ASSERT_EQ(dialogs->questions, QStringList{kQuestion});

    // With still no file, showing again keeps the earlier text and the spot the notepad was moved
    // to.
    window->Notepad1Click();
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(notepad->pos(), QPoint(10, 20));
    EXPECT_FALSE(notepad->Changed) << "showing the notepad starts a new session of edits";
}

// Typing, then "&Close": Yes saves, No does not; either way the notepad hides, and the next
// "Notepad" shows the file's content.
TEST_F(NotepadTest, TypingThenCloseAsksAndYesSavesNoDiscards) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each pass rewrites the file and clears the recorded questions, so the No pass does not
        // see what the Yes pass left.
        WriteBytes(QStringLiteral("Notepad.txt"), "old\r\n");
        dialogs->questions.clear();
        window->Notepad1Click();
        Type(QStringLiteral("new"));

        dialogs->yesNo = {yes};
        notepad->btnClose->click();
        EXPECT_EQ(dialogs->questions, QStringList{kQuestion});
        EXPECT_FALSE(notepad->isVisible());
        // Yes appends the typed line as "new\r\n"; No leaves the file byte for byte as written.
        EXPECT_EQ(ReadBytes(QStringLiteral("Notepad.txt")), yes ? "old\r\nnew\r\n" : "old\r\n");

        window->Notepad1Click();
        EXPECT_EQ(notepad->Memo1->toPlainText(),
                  yes ? QStringLiteral("old\nnew\n") : QStringLiteral("old\n"));
        notepad->btnClose->click();
        // The close after the reload adds no second question, so the count stays at one.
        EXPECT_EQ(dialogs->questions.size(), 1) << "nothing changed since the reload";
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(NotepadTest, SaveThenCloseAsksNothing) {
    window->Notepad1Click();
    Type(QStringLiteral("73"));
    // Saving clears Changed, so the close that follows asks nothing.
    notepad->btnSave->click();
    notepad->btnClose->click();
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_FALSE(notepad->isVisible());
    EXPECT_EQ(ReadBytes(QStringLiteral("Notepad.txt")), "73\r\n");
}

// The close box asks as "&Close" does, so hidden edits are never replaced unasked by the
// file's content at the next "Notepad".
TEST_F(NotepadTest, CloseBoxWithChangesAsksTheSameQuestion) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        WriteBytes(QStringLiteral("Notepad.txt"), "old\r\n");
        dialogs->questions.clear();
        window->Notepad1Click();
        Type(QStringLiteral("edit"));

        dialogs->yesNo = {yes};
        EXPECT_TRUE(CloseBox());
        EXPECT_EQ(dialogs->questions, QStringList{kQuestion});
        EXPECT_FALSE(notepad->isVisible());
        EXPECT_EQ(ReadBytes(QStringLiteral("Notepad.txt")), yes ? "old\r\nedit\r\n" : "old\r\n");
    }

    // After the loop, nothing is typed before the close box, so no question is asked.
    dialogs->questions.clear();
    window->Notepad1Click();
    EXPECT_TRUE(CloseBox());
    EXPECT_TRUE(dialogs->questions.isEmpty()) << "no changes, no question";
}

// A folder standing where the file must go: the error is shown, the text and Changed stay,
// and a close that was to save keeps the notepad open.
TEST_F(NotepadTest, FailedSaveShowsTheErrorAndKeepsTheNotes) {
    // A folder named Notepad.txt makes every save to that name fail.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Notepad.txt")));
    window->Notepad1Click();
    ASSERT_TRUE(notepad->isVisible());
    Type(QStringLiteral("precious"));

    notepad->btnSave->click();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].contains(QStringLiteral("Notepad.txt")))
        << dialogs->messages[0].toStdString();
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("precious"));
    EXPECT_TRUE(notepad->Changed);

    // Answering Yes at close tries the save again; it fails, adds a second message, and the
    // notepad stays open.
    dialogs->yesNo = {true};
    notepad->btnClose->click();
    EXPECT_EQ(dialogs->messages.size(), 2);
    EXPECT_TRUE(notepad->isVisible());
    EXPECT_TRUE(notepad->Changed);

    dialogs->yesNo = {true};
    // close() returns false because the close event is refused while the save fails, and a third
    // message follows.
    EXPECT_FALSE(CloseBox());
    EXPECT_EQ(dialogs->messages.size(), 3);
    EXPECT_TRUE(notepad->isVisible());
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("precious"));
    EXPECT_TRUE(QFileInfo(QStringLiteral("Notepad.txt")).isDir()) << "nothing replaced it";
    // The failed save leaves no temporary file behind under SafeWriteTempName.
    EXPECT_FALSE(QFile::exists(SafeWriteTempName(QStringLiteral("Notepad.txt"))));
}

// A file with a byte-order mark is written back in its encoding with the mark; anything else
// becomes UTF-8 without a mark.
TEST_F(NotepadTest, SaveWritesTheEncodingTheFileWasReadIn) {
    const QString text = QStringLiteral("Grüße, 73 de ОК");
    struct Case {
        const char* name;
        QByteArray file;
        TextEncoding written;
    };
    // The expected output of the last case is UTF-8 without a mark, while the file itself is
    // written as single-byte text.
    const Case cases[] = {
        {"UTF-16 LE with mark", EncodeTextLines({text}, TextEncoding::Utf16LE),
         TextEncoding::Utf16LE},
        {"UTF-16 BE with mark", EncodeTextLines({text}, TextEncoding::Utf16BE),
         TextEncoding::Utf16BE},
        {"UTF-8 with mark", EncodeTextLines({text}, TextEncoding::Utf8Bom), TextEncoding::Utf8Bom},
        {"UTF-8", EncodeTextLines({text}, TextEncoding::Utf8), TextEncoding::Utf8},
        {"Windows-1252", QByteArray("Gr\xFC\xDF" "e\r\n"), TextEncoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(QStringLiteral("Notepad.txt"), c.file);
        window->Notepad1Click();
        const QString loaded = notepad->Memo1->toPlainText();
        // A load with replacement characters would build the expected bytes from damaged text, so
        // it stops the case.
        ASSERT_FALSE(loaded.contains(QChar::ReplacementCharacter));
        Type(QStringLiteral("+"));
        notepad->btnSave->click();
        ASSERT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'|').toStdString();
        // The expected file is derived from the loaded text plus "+", through the same line split
        // and encoder, so the case checks the encoding rather than fixed bytes.
        const QStringList lines = SplitLines(loaded + u'+');
        EXPECT_EQ(ReadBytes(QStringLiteral("Notepad.txt")), EncodeTextLines(lines, c.written));
        notepad->btnClose->click();
    }
}

TEST_F(NotepadTest, NotepadAgainWhileOpenWithUnsavedEditsKeepsThem) {
    WriteBytes(QStringLiteral("Notepad.txt"), "file\r\n");
    window->Notepad1Click();
    Type(QStringLiteral("unsaved"));
    // A second Notepad while the window is open does not reload from the file, so the unsaved line
    // remains.
    window->Notepad1Click();
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("file\nunsaved"));
    EXPECT_TRUE(notepad->Changed);
    EXPECT_TRUE(notepad->isVisible());
}

TEST_F(NotepadTest, NotesFileFollowsTheCurrentDirectory) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    WriteBytes(QStringLiteral("Notepad.txt"), "here\r\n");
    WriteBytes(other.filePath(QStringLiteral("Notepad.txt")), "there\r\n");
    const QString home = QDir::currentPath();
    QDir::setCurrent(other.path());
    // The relative name is resolved against the current directory at the time of the click, so the
    // other folder's "there" is loaded.
    window->Notepad1Click();
    EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("there\n"));
    // The original directory is restored for the tests that follow.
    QDir::setCurrent(home);
}

TEST_F(NotepadTest, ControlsHintsAndAnchoring) {
    window->Notepad1Click();
    EXPECT_EQ(notepad->windowTitle(), QStringLiteral("Note Pad:  Enter and edit notes here."));
    EXPECT_EQ(notepad->size(), QSize(301, 288));
    EXPECT_EQ(notepad->toolTip(), QStringLiteral("NotePad form:  Re-size as necessary."));

    struct Control {
        const char* name;
        QRect geometry;
        const char* caption;
        const char* hint;
    };
    // Memo1's null caption is never read, since captions are compared only for push buttons.
    const Control controls[] = {
        {"Memo1", {8, 48, 298, 249}, nullptr, "Write your notes about progress in here."},
        {"btnSave", {24, 8, 89, 25}, "&Save Notepad", "Click to save your notes."},
        {"btnClose", {200, 8, 75, 25}, "&Close", ""},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = notepad->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry);
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(c.hint));
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text(), QString::fromLatin1(c.caption));
        }
    }
    EXPECT_EQ(notepad->Memo1->font().pointSize(), 10);
    EXPECT_EQ(notepad->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(notepad->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Memo1 keeps its distances to all four edges.
    notepad->resize(500, 400);
    // Growing by 199 by 112 grows the box by the same amounts: 298 + 199 = 497 and 249 + 112 =
    // 361.
    EXPECT_EQ(notepad->Memo1->geometry(), QRect(8, 48, 497, 361));
    notepad->resize(301, 288);
    EXPECT_EQ(notepad->Memo1->geometry(), QRect(8, 48, 298, 249));
}

// Runs the event loop as the program does, closes the main window from inside it, then runs
// `afterwards` (if any) from the loop too. True when the loop ended; a loop that goes on fails
// the test after a while instead of hanging it.
bool MainWindowCloseEndsTheLoop(TForm1& main, const std::function<void()>& afterwards = {}) {
    // This is set only by the safety timeout, so true means that the loop had to be forced to end.
    bool safetyNet = false;
    // The close is queued, so it runs inside exec() the way the program's own close would;
    // afterwards is queued again, so it runs after the close has been handled.
    QTimer::singleShot(0, &main, [&] {
        main.close();
        if (afterwards)
            QTimer::singleShot(0, &main, afterwards);
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        safetyNet = true;
        QCoreApplication::quit();
    });
    // After 5 seconds the loop is quit by force, and the function reports failure.
    safety.start(5000);
    QApplication::exec();
    return !safetyNet;
}

// The side windows never keep the program alive once the main window has closed.
TEST_F(NotepadTest, ClosingTheMainWindowEndsTheProgramWhileTheNotepadIsOpen) {
    window->Notepad1Click();
    EXPECT_TRUE(MainWindowCloseEndsTheLoop(*window));
    EXPECT_TRUE(dialogs->questions.isEmpty()) << "nothing to save";
}

TEST_F(NotepadTest, UnsavedNotesAreOfferedWhenTheProgramEnds) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // The Yes pass runs first and may find no file to remove; on the No pass, the file the Yes
        // pass saved must be removed.
        ASSERT_TRUE(QFile::remove(QStringLiteral("Notepad.txt")) || yes);
        dialogs->questions.clear();
        // The previous pass closed the main window, so it is shown again.
        window->show();
        window->Notepad1Click();
        Type(QStringLiteral("last words"));
        dialogs->yesNo = {yes};
        EXPECT_TRUE(MainWindowCloseEndsTheLoop(*window));
        EXPECT_EQ(dialogs->questions, QStringList{kQuestion});
        EXPECT_EQ(QFile::exists(QStringLiteral("Notepad.txt")), yes);
    }
}

// When the notes cannot be saved as the program ends, the notepad stays open with them, and
// the program ends once the notepad closes.
TEST_F(NotepadTest, FailedSaveAtTheEndKeepsTheNotesUntilTheNotepadCloses) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Notepad.txt")));
    window->Notepad1Click();
    Type(QStringLiteral("do not lose me"));
    // The first Yes answers the save offer at exit, where the save fails; the No then answers the
    // later close of the notepad.
    dialogs->yesNo = {true, false};
    bool stillOpen = false;
    EXPECT_TRUE(MainWindowCloseEndsTheLoop(*window, [&] {
        // Runs after the main window's close: the main window is hidden while the notepad is still
        // visible.
        stillOpen = notepad->isVisible() && !window->isVisible();
        EXPECT_EQ(notepad->Memo1->toPlainText(), QStringLiteral("do not lose me"));
        notepad->btnClose->click(); // No: the learner gives the notes up
    }));
    EXPECT_TRUE(stillOpen);
    // One message from the failed save, and two questions, one at exit and one at the notepad's
    // own close.
    EXPECT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->questions.size(), 2);
}

} // namespace
