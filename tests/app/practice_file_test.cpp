// "Load any File": the dialog, the encodings and line ends of the chosen file, what a cancel
// or a failure leaves behind, and files that are no text or very large.
#include "support/app_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <random>

using namespace morse;
using morse::test::WindowTest;

namespace {

// Exercises the LoadFile button. Each test writes bytes into the current directory with writeFile,
// queues the dialog's answer with Choose and clicks the button. It then checks Memo1, Teachbutton,
// the sender's position and sent string, the status line and the dialog's messages. Dirty first
// leaves old text, position 7, a sent string, a status and a shown UsingEdit, so a test can tell
// what a load or a cancel resets from what it keeps. utf16 builds UTF-16 bytes by hand, so both
// byte orders can be tried with and without a byte-order mark.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    // Comparing the count written with the size fails the test on a short write instead of leaving
    // a cut file to be loaded.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Splits each UTF-16 code unit into its low and high byte and appends them in the chosen order;
// with mark, U+FEFF goes first, giving FF FE little-endian or FE FF big-endian. For example 'A'
// (0x0041) becomes 41 00 or 00 41.
QByteArray utf16(const QString& text, bool littleEndian, bool mark) {
    QByteArray out;
    const QString all = mark ? QChar(0xFEFF) + text : text;
    for (QChar c : all) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

class FileLoadTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open();
    }
    void Dirty() {
        window->Memo1->setPlainText(QStringLiteral("old text"));
        window->Sender->FmessagePos = 7;
        window->Sender->sentstring = QStringLiteral("old");
        window->SetStatus(QStringLiteral("before"));
        window->UsingEdit->show();
    }
    // The answer is queued before the click so it is already there when the button's handler asks
    // the dialog; nullopt answers as a cancel.
    void Choose(const std::optional<QString>& name) {
        dialogs->openNames.push_back(name);
        window->LoadFile->click();
    }
};

} // namespace

TEST_F(FileLoadTest, CancelledDialogResetsThePositionOnly) {
    Dirty();
    Choose(std::nullopt);
    ASSERT_EQ(dialogs->openRequests.size(), 1);
    // The dialog is asked exactly once, with the current directory and the all-files filter joined
    // by a bar.
    EXPECT_EQ(dialogs->openRequests[0], QDir::currentPath() + "|All files (*)");
    EXPECT_EQ(window->Memo1->toPlainText(), "old text");
    EXPECT_TRUE(window->Teachbutton->isEnabled());
    // A cancel still resets the position to 1 and empties the sent string, unlike a failed open,
    // which keeps position 7.
    EXPECT_EQ(window->Sender->FmessagePos, 1);
    EXPECT_EQ(window->Sender->sentstring, "");
    EXPECT_TRUE(window->UsingEdit->isHidden());
    EXPECT_EQ(window->StatusText(), "Press <Send Text> to start sending");
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(FileLoadTest, EncodingsAndLineEnds) {
    const QString text = QStringLiteral("CQ DE K\u00d6LN\n73 \u20ac\nEND");
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QString cr = text;
    cr.replace(u'\n', u'\r');
    const QString ascii = QStringLiteral("CQ CQ\nDE DL1ABC\nK");
    QString asciiCrlf = ascii;
    asciiCrlf.replace(u'\n', QStringLiteral("\r\n"));
    // Every line-end form and every encoding must show as the same LF-separated text; the UTF-16
    // cases without a mark hold ASCII only, and the Windows-1252 bytes must show as the same text
    // as the UTF-8 ones.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"UTF-8, LF", text.toUtf8(), text},
        {"UTF-8, CR LF", crlf.toUtf8(), text},
        {"UTF-8, CR", cr.toUtf8(), text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + crlf.toUtf8(), text},
        {"UTF-16 LE with mark", utf16(crlf, true, true), text},
        {"UTF-16 BE with mark", utf16(crlf, false, true), text},
        {"UTF-16 LE without mark", utf16(asciiCrlf, true, false), ascii},
        {"UTF-16 BE without mark", utf16(asciiCrlf, false, false), ascii},
        {"Windows-1252", "CQ DE K\xD6LN\r\n73 \x80\r\nEND", text},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("text.txt"), c.bytes);
        Dirty();
        // Enabled before each load, so the check below shows that the load itself disables it.
        window->Teachbutton->setEnabled(true);
        Choose(QStringLiteral("text.txt"));
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'|').toStdString();
        EXPECT_EQ(window->Memo1->toPlainText(), c.shown);
        EXPECT_FALSE(window->Teachbutton->isEnabled());
        EXPECT_EQ(window->Sender->FmessagePos, 1);
        EXPECT_EQ(window->Sender->sentstring, "");
        EXPECT_EQ(window->StatusText(), "Press <Send Text> to start sending");
    }
}

TEST_F(FileLoadTest, NameIsMatchedWithoutRegardToCase) {
    // The file exists only with a capital N and an upper-case extension, yet the lower-case name
    // returned by the dialog finds it.
    writeFile(QStringLiteral("Notes.TXT"), "hello");
    Choose(QStringLiteral("notes.txt"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(window->Memo1->toPlainText(), "hello");
}

TEST_F(FileLoadTest, FileThatCannotBeOpenedLeavesBoxButtonAndPosition) {
    // Made once before the loop, since mkdir fails when the folder already exists.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder")));
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.txt", "No such file or directory"},
        {"folder", "Is a directory"},
        {"/dev/zero", "Not a regular file"},
    };
    // Each failure gives exactly one message starting "Cannot open file" with the system's reason,
    // and keeps the box, the enabled Teachbutton and position 7; only the status line changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->messages.clear();
        Dirty();
        Choose(QString::fromLatin1(c.name));
        ASSERT_EQ(dialogs->messages.size(), 1);
        EXPECT_TRUE(dialogs->messages[0].startsWith("Cannot open file"));
        EXPECT_TRUE(dialogs->messages[0].contains(c.reason)) << dialogs->messages[0].toStdString();
        EXPECT_EQ(window->Memo1->toPlainText(), "old text");
        EXPECT_TRUE(window->Teachbutton->isEnabled());
        EXPECT_EQ(window->Sender->FmessagePos, 7);
        EXPECT_EQ(window->StatusText(), "Choose a test (ASCII) file to load");
    }
}

TEST_F(FileLoadTest, BinaryFileLoadsAsHarmlessText) {
    QByteArray bytes(64 * 1024, '\0');
    // A fixed seed gives the same 64 KiB of noise on every run.
    std::mt19937 random(11);
    for (char& b : bytes)
        b = char(random() & 0xFF);
    writeFile(QStringLiteral("noise.bin"), bytes);
    Choose(QStringLiteral("noise.bin"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
    const QString shown = window->Memo1->toPlainText();
    // More than 1000 characters must reach the box, but no NUL and no carriage return among them.
    EXPECT_GT(shown.size(), 1000);
    EXPECT_FALSE(shown.contains(QChar(0))) << "no NUL reaches the box";
    EXPECT_FALSE(shown.contains(u'\r'));
    EXPECT_FALSE(window->Teachbutton->isEnabled());
}

TEST_F(FileLoadTest, LongRunsWithoutBlanksAreWrappedAnywhere) {
    // Word wrapping such a run would take minutes once the box is shown; zeros are common in
    // binary files and each becomes a replacement character.
    window->show();
    // A run of 10 001 characters without a blank switches to wrapping anywhere, while 10 000 still
    // wraps at words, and 200 000 zeros count as one such run.
    struct Case {
        const char* name;
        QByteArray bytes;
        QTextOption::WrapMode mode;
    } cases[] = {
        {"zeros", QByteArray(200'000, '\0'), QTextOption::WrapAnywhere},
        {"one long word", "CQ " + QByteArray(10'001, 'x') + " K", QTextOption::WrapAnywhere},
        {"words", QByteArray("CQ CQ DE DL1ABC ").repeated(20'000),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"longest word still wrapped at words", "CQ " + QByteArray(10'000, 'x') + " K",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("text.bin"), c.bytes);
        Choose(QStringLiteral("text.bin"));
        EXPECT_EQ(window->Memo1->wordWrapMode(), c.mode);
        QCoreApplication::processEvents(); // lays the box out
    }

    // The next load of ordinary text wraps at word boundaries again.
    writeFile(QStringLiteral("text.bin"), QByteArray(20'000, '\0'));
    Choose(QStringLiteral("text.bin"));
    // Asserted first, so the check after the practice load shows a change back.
    ASSERT_EQ(window->Memo1->wordWrapMode(), QTextOption::WrapAnywhere);
    // A practice load of text 1 from a copied P0 is the ordinary text that restores word wrapping.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORSE_DATA_DIR "/P0"), QStringLiteral("P0")));
    window->Edit1->setText(QStringLiteral("1"));
    window->Button1->click();
    EXPECT_EQ(window->Memo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(FileLoadTest, TenMegabyteFileLoadsWhole) {
    const QByteArray line = "CQ CQ CQ DE DL1ABC DL1ABC PSE K, RST 599 NAME HANS QTH MUNICH\r\n";
    // One line more than fit in 10 MiB, so the file is just over that size.
    const qsizetype lines = 10 * 1024 * 1024 / line.size() + 1;
    writeFile(QStringLiteral("big.txt"), line.repeated(lines));
    Choose(QStringLiteral("big.txt"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
    // blockCount is lines + 1 because the trailing break after the last line opens one more, empty
    // block.
    EXPECT_EQ(window->Memo1->blockCount(), lines + 1); // the empty line after the last break
    // Each CR LF becomes one line break, so every line is one character shorter in the box than in
    // the file.
    EXPECT_EQ(window->Memo1->toPlainText().size(), (line.size() - 1) * lines);
}

// Teachbutton stays disabled after a file load until Sendbutton's click has returned, and the send
// leaves the box's text as it was.
TEST_F(FileLoadTest, ChosenFileDisablesStartTeachUntilASendEnds) {
    writeFile(QStringLiteral("e.txt"), "E");
    Choose(QStringLiteral("e.txt"));
    EXPECT_FALSE(window->Teachbutton->isEnabled());
    window->Sendbutton->click();
    EXPECT_EQ(window->Memo1->toPlainText(), "E");
    EXPECT_TRUE(window->Teachbutton->isEnabled());
}
