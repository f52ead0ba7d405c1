// "Load practice Text": the numbering walk and its wrap-around, the code word, the files
// looked up without regard to case, and what a bad number or a missing file leaves behind.
#include "support/app_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace morse;
using morse::test::WindowTest;

namespace {

// Exercises Button1, which loads one line of a numbered practice file. Tests copy P files from
// MORSE_DATA_DIR into the current directory with CopyPractice or write their own with writeFile.
// They type into Edit1 through Load and check Memo1, Edit1, the sender and the window's
// PracNumber, PracHund and PracIndex. dataLines reads the same data file directly and returns its
// lines without line ends, giving the expected text to compare against. Dirty first leaves traces
// of an earlier send, so a test sees what a load resets.
QStringList dataLines(int file) {
    QFile f(QStringLiteral(MORSE_DATA_DIR "/P%1").arg(file));
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in a function
    // returning void.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    // Splitting on LF and chopping a trailing CR gives the same lines for LF and CR LF files; the
    // empty piece after a final break is dropped below.
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
}

class PracticeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open();
    }
    /// Copies the practice files with the given numbers into the current directory.
    static void CopyPractice(std::initializer_list<int> files, const char* prefix = "P") {
        // QFile::copy does not overwrite, so copying to a name that already exists fails the test.
        for (int n : files)
            ASSERT_TRUE(QFile::copy(QStringLiteral(MORSE_DATA_DIR "/P%1").arg(n),
                                    QString::fromLatin1(prefix) + QString::number(n)));
    }
    void Load(const QString& number) {
        window->Edit1->setText(number);
        window->Button1->click();
    }
    /// Leaves traces of an earlier send, so the load must reset them.
    void Dirty() {
        window->Memo1->setPlainText(QStringLiteral("old text"));
        window->Sender->FmessagePos = 7;
        window->Sender->sentstring = QStringLiteral("old");
        window->SetStatus(QStringLiteral("before"));
    }
};

} // namespace

TEST_F(PracticeTest, NumberingWalk) {
    CopyPractice({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        const char* typed;
        int file;  // -1: nothing is loaded
        int line;  // from 1
        const char* shownAfter;
    } cases[] = {
        {"1", 0, 1, "2"},        {"2", 0, 2, "3"},          {"100", 0, 100, "101"},
        {"101", 1, 1, "102"},    {"350", 3, 50, "351"},     {"901", 9, 1, "902"},
        {"949", 9, 49, "950"},   {"950", 9, 50, "1"},       {"951", -1, 0, "1"},
        {"0", -1, 0, "1"},       {"-5", -1, 0, "-4"},       {"-1", -1, 0, "0"},
        {"+7", 0, 7, "8"},       {" 12", 0, 12, "13"},      {"2147483647", -1, 0, "1"},
        {"-2147483648", -1, 0, "-2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Dirty();
        Load(QString::fromLatin1(c.typed));
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'|').toStdString();
        if (c.file >= 0) {
            const QString text = dataLines(c.file).at(c.line - 1);
            // The box shows the line ending in LF, while the sender is given it ending in CR LF.
            EXPECT_EQ(window->Memo1->toPlainText(), text + u'\n');
            EXPECT_EQ(window->SenderText(), text + QStringLiteral("\r\n"));
            EXPECT_EQ(window->PracHund, c.file);
            EXPECT_EQ(window->PracIndex, c.line);
        } else {
            EXPECT_EQ(window->Memo1->toPlainText(), "");
        }
        EXPECT_EQ(window->Edit1->text(), c.shownAfter);
        EXPECT_EQ(window->PracNumber, QString::fromLatin1(c.shownAfter).toInt());
        EXPECT_EQ(window->Sender->FmessagePos, 1);
        EXPECT_EQ(window->Sender->sentstring, "");
        // The cursor is put back at the start of the box after every load.
        EXPECT_EQ(window->Memo1->textCursor().position(), 0);
        EXPECT_EQ(window->StatusText(), "Press <Send Text> to start sending");
    }
}

TEST_F(PracticeTest, PressingAgainWalksOnAndWrapsAfterTheLastText) {
    CopyPractice({0, 9});
    window->Edit1->setText(QStringLiteral("949"));
    const QStringList p9 = dataLines(9);
    const QStringList p0 = dataLines(0);
    const QString expected[] = {p9[48], p9[49], p0[0], p0[1]};
    for (const QString& text : expected) {
        window->Button1->click();
        EXPECT_EQ(window->Memo1->toPlainText(), text + u'\n');
    }
    EXPECT_EQ(window->Edit1->text(), "3");
}

TEST_F(PracticeTest, FilesAreFoundWhateverTheirLetterCase) {
    // Only a lower-case p3 exists, yet number 350 finds it.
    CopyPractice({3}, "p");
    Load(QStringLiteral("350"));
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(window->Memo1->toPlainText(), dataLines(3).at(49) + u'\n');
}

TEST_F(PracticeTest, CodeWordSwitchesFastModeOnAndChangesNothingElse) {
    Dirty();
    // Panel2 is shown first, since a real load would hide it and the code word must not.
    window->SetPanel2Shown(true);
    Load(QStringLiteral("fm"));
    EXPECT_TRUE(window->FastFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "old text");
    EXPECT_EQ(window->Edit1->text(), "fm");
    EXPECT_EQ(window->StatusText(), "before");
    EXPECT_EQ(window->Sender->FmessagePos, 7);
    EXPECT_FALSE(window->Panel2->isHidden());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(PracticeTest, TextThatIsNoNumberStopsAfterEmptyingTheBox) {
    CopyPractice({0});
    // The code word counts only exactly as it is: other case or blanks make it a bad number.
    for (const char* typed : {"abc", "", "FM", "fm ", " fm", "12a", "5.0", "99999999999"}) {
        SCOPED_TRACE(typed);
        dialogs->messages.clear();
        Dirty();
        // Set so the check below shows that a refused number leaves PracNumber untouched.
        window->PracNumber = 42;
        Load(QString::fromLatin1(typed));
        // Each refusal gives exactly one message, even for the digits-only 99999999999, which
        // exceeds int; the box is emptied but Edit1, the status, PracNumber and FastFlag stay as
        // they were.
        ASSERT_EQ(dialogs->messages.size(), 1);
        EXPECT_TRUE(dialogs->messages[0].contains("is not a valid integer value"))
            << dialogs->messages[0].toStdString();
        EXPECT_EQ(window->Memo1->toPlainText(), "");
        EXPECT_EQ(window->Edit1->text(), typed);
        EXPECT_EQ(window->StatusText(), "before");
        EXPECT_EQ(window->PracNumber, 42);
        EXPECT_FALSE(window->FastFlag);
    }
}

TEST_F(PracticeTest, MissingFileReportsAndKeepsTheNumber) {
    // P3 is not copied, so 350 has no file while P2 and P4 exist.
    CopyPractice({0, 1, 2, 4});
    Dirty();
    Load(QStringLiteral("350"));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith("Cannot open file \"P3\""))
        << dialogs->messages[0].toStdString();
    // The box is emptied, but Edit1 is not advanced and the status and position are kept.
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    EXPECT_EQ(window->Edit1->text(), "350");
    EXPECT_EQ(window->StatusText(), "before");
    EXPECT_EQ(window->Sender->FmessagePos, 7) << "the position is reset only after a load";

    // A folder where the file should be is no practice file either.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("P3")));
    Load(QStringLiteral("301"));
    EXPECT_EQ(dialogs->messages.size(), 2);
    EXPECT_EQ(window->Edit1->text(), "301");

    // The neighbours still load.
    Load(QStringLiteral("450"));
    EXPECT_EQ(dialogs->messages.size(), 2);
    EXPECT_EQ(window->Memo1->toPlainText(), dataLines(4).at(49) + u'\n');
}

TEST_F(PracticeTest, ShortFileGivesAnEmptyLineAndLongLinesAreCut) {
    const QByteArray longLine(5000, 'x');
    writeFile(QStringLiteral("P0"), "one\r\ntwo\rthree\n" + longLine + "\n");
    struct Case {
        const char* typed;
        QString text;
        const char* next;
    } cases[] = {
        {"1", QStringLiteral("one"), "2"},
        {"2", QStringLiteral("two"), "3"},
        {"3", QStringLiteral("three"), "4"},
        {"4", QString(4096, u'x'), "5"},
        {"5", QString(), "6"},
        {"100", QString(), "101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Load(QString::fromLatin1(c.typed));
        EXPECT_EQ(window->Memo1->toPlainText(), c.text + u'\n');
        EXPECT_EQ(window->Edit1->text(), c.next);
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(PracticeTest, PracticeFilesInOtherEncodingsLoad) {
    const QString text = QStringLiteral("GR\u00dcSSE 73");
    // The same text must load from a UTF-8 file with a mark, a Windows-1252 file and a UTF-16 file
    // with a little-endian mark.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8() + "\r\n"},
        {"Windows-1252", "GR\xDCSSE 73\r\n"},
        {"UTF-16 LE with mark",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>((text + "\r\n").utf16()),
                        (text.size() + 2) * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("P0"), c.bytes);
        Load(QStringLiteral("1"));
        EXPECT_EQ(window->Memo1->toPlainText(), text + u'\n');
    }
}

TEST_F(PracticeTest, EitherLoadClearsTheTeachingDisplaysAndShrinksTheWindowOnce) {
    CopyPractice({0});
    writeFile(QStringLiteral("text.txt"), "hello\n");
    using Loader = std::function<void()>;
    // One loader types 1 into the practice box, the other chooses text.txt through the file
    // dialog; both must reset the window in the same way.
    const Loader loaders[] = {
        [this] { Load(QStringLiteral("1")); },
        [this] {
            dialogs->openNames.push_back(QStringLiteral("text.txt"));
            window->LoadFile->click();
        },
    };
    for (const Loader& load : loaders) {
        window->show();
        window->SetPanel2Shown(false);
        // The height with Panel2 hidden; showing it adds 100, as asserted below.
        const int shortHeight = window->height();
        window->SetPanel2Shown(true);
        window->Memo2->show();
        window->CheckBox2->setChecked(true);
        window->Label10->show();
        ASSERT_EQ(window->height(), shortHeight + 100);

        load();
        EXPECT_TRUE(window->Panel2->isHidden());
        EXPECT_EQ(window->height(), shortHeight);
        EXPECT_EQ(window->ClientSize(), QSize(1030, 408));
        EXPECT_TRUE(window->Memo2->isHidden());
        EXPECT_FALSE(window->CheckBox2->isChecked());
        EXPECT_TRUE(window->Label10->isHidden());

        // A second load, with Panel2 already hidden, must not shrink the window again.
        load();
        EXPECT_EQ(window->height(), shortHeight) << "a second load leaves the height";
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
}
