// The settings file "Dravoinit.txt": the 17 lines a save writes, a load applying each line
// through its control (so its reaction runs), where a bad line stops the load, the auto-load
// at start, the save at closing, failed writes and Reset Saved Settings.
#include "support/app_fixture.h"

#include "app/settingsformat.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>

#include <map>

using namespace morse;
using morse::test::WindowTest;

namespace {

// The settings file name; other tests use other letter cases of it to check that the file is found
// whatever its case.
const QString kFile = QStringLiteral("Dravoinit.txt");
// The status shown when no settings were applied; tests compare against it after a failed or
// skipped load.
const QString kStartStatus = QStringLiteral("Load text into the text box, or press <Start Teach.>");

// Encodes each line as UTF-8 followed by CR LF, the last line included, which is the form a save
// writes.
QByteArray crlfBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
}

// Returns an empty array for a missing file, so here a missing file and an empty one compare
// alike.
QByteArray readBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The defaults with some lines (numbered from 1) replaced.
QStringList defaultsWith(const std::map<int, QString>& changes) {
    // Line numbers are 1-based, as in the load's error messages: {4, "20"} replaces lines[3], the
    // SpeedScrollBar line.
    QStringList lines = DefaultSettingsLines();
    for (const auto& [line, text] : changes)
        lines[line - 1] = text;
    return lines;
}

QStringList filesHere() {
    // Includes hidden entries so a dot-named temporary file left by a save is listed.
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class SettingsTest : public WindowTest {
protected:
    // Writes the file, then triggers the same Load action that the window offers, so the real load
    // path runs.
    void Load(const QStringList& lines) {
        writeBytes(kFile, crlfBytes(lines));
        window->LoadEnv1->trigger();
    }
    void Save() { window->SaveEnv1->trigger(); }
    // Reads the Text role of the box's palette, which is where an applied text colour shows.
    QColor TextColour(QPlainTextEdit* box) const { return box->palette().color(QPalette::Text); }
};

} // namespace

TEST_F(SettingsTest, FreshSaveWritesTheSeventeenDefaults) {
    Open();
    Save();
    // The seventeen lines come in the order the load reads them, each ended by CR LF.
    EXPECT_EQ(readBytes(kFile), "0\r\n1\r\n5\r\n12\r\n800\r\n1\r\n1\r\n1\r\n0\r\n12\r\nConsolas\r\n"
                                "32\r\n0\r\n0\r\n-16777208\r\n0\r\n1\r\n");
    EXPECT_EQ(window->StatusText(), "Current Settings saved.");
    EXPECT_EQ(filesHere(), QStringList{kFile}) << "no temporary file is left behind";
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(SettingsTest, SaveWritesEachControlsState) {
    Open();
    TForm1& w = *window;
    w.cbSaveSettings->setChecked(true);
    w.Edit1->setText(QStringLiteral("abc"));
    w.CspeedScrollbar->setValue(9);
    w.SpeedScrollBar->setValue(30);
    w.Freqscrollbar->setValue(650);
    w.StartNumEdit->setText(QStringLiteral("4"));
    w.UsingEdit->setText(QStringLiteral("6"));
    w.cbShowProgress->setChecked(false);
    w.sePauseValue->setValue(25);
    QFont font(QStringLiteral("\u00c9cran Sp\u00e9cial"), 14);
    font.setBold(true);
    font.setUnderline(true);
    w.setTextFont(w.Memo1, font, QColor(0, 128, 255));
    w.setTextFont(w.edit2, QFont(QStringLiteral("Other"), 30), QColor(1, 2, 3)); // not saved
    QFont clock = w.lbClock->font();
    clock.setPointSize(40);
    w.lbClock->setFont(clock);
    w.cbClearAfterPause->setChecked(true);
    w.seClearAfterChars->setValue(30);
    w.cbShowClock->setChecked(false);
    Save();
    const QStringList expected = {
        "1", "abc", "9", "30", "650", "4", "6", "0", "25", "14", "\u00c9cran Sp\u00e9cial", "40",
        "1", "30", QString::number(0 + 256 * 128 + 65536 * 255), "5", "0"};
    EXPECT_EQ(readBytes(kFile), crlfBytes(expected)) << "UTF-8 with CR LF";
}

TEST_F(SettingsTest, BoldItalicRedSurvivesASaveAndALoadInBothBoxes) {
    Open();
    QFont chosen(QStringLiteral("Consolas"), 12);
    chosen.setBold(true);
    chosen.setItalic(true);
    // The next font dialog returns this choice when Button4 is clicked.
    dialogs->fonts.push_back(FontChoice{chosen, QColor(255, 0, 0)});
    window->Button4->click();
    Save();
    const QByteArray saved = readBytes(kFile);
    EXPECT_TRUE(saved.endsWith("\r\n255\r\n3\r\n1\r\n")) << saved.toStdString();

    window.reset();
    Open(); // the first line is "0": nothing is applied at start
    EXPECT_FALSE(window->Memo1->font().bold());
    // An invalid colour means the box uses the palette's own text colour.
    EXPECT_FALSE(window->Memo1FontColor.isValid());
    window->LoadEnv1->trigger();
    EXPECT_TRUE(dialogs->messages.isEmpty());
    for (QPlainTextEdit* box : {window->Memo1, window->edit2}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->font().bold());
        EXPECT_TRUE(box->font().italic());
        EXPECT_FALSE(box->font().underline());
        EXPECT_EQ(TextColour(box), QColor(255, 0, 0));
    }
    EXPECT_EQ(window->Memo1FontColor, QColor(255, 0, 0));
    EXPECT_EQ(window->edit2FontColor, QColor(255, 0, 0));
    Save();
    // A second save gives the same bytes, so nothing was lost on the way through the load.
    EXPECT_EQ(readBytes(kFile), saved);
}

TEST_F(SettingsTest, DefaultColourIsKeptAsTheDefaultAndOtherSystemColoursMapToThePalette) {
    Open();
    Load(defaultsWith({{15, "-16777208"}}));
    EXPECT_FALSE(window->Memo1FontColor.isValid());
    EXPECT_EQ(TextColour(window->Memo1), QPalette().color(QPalette::Text));
    // A system colour code is looked up in the palette when loaded and applied to both boxes.
    Load(defaultsWith({{15, QString::number(SystemColourCode(13))}})); // the highlight colour
    EXPECT_EQ(window->Memo1FontColor, QPalette().color(QPalette::Highlight));
    EXPECT_EQ(window->edit2FontColor, QPalette().color(QPalette::Highlight));
    // Going back to the default code clears the colour that the previous load set.
    Load(defaultsWith({{15, "-16777208"}}));
    EXPECT_FALSE(window->edit2FontColor.isValid());
}

TEST_F(SettingsTest, EachLineIsAppliedThroughItsControl) {
    struct Case {
        int line;
        const char* text;
        std::function<void(TForm1&)> check;
    } cases[] = {
        {1, "1", [](TForm1& w) { EXPECT_TRUE(w.cbSaveSettings->isChecked()); }},
        {1, " 1", [](TForm1& w) { EXPECT_FALSE(w.cbSaveSettings->isChecked()); }},
        {1, "", [](TForm1& w) { EXPECT_FALSE(w.cbSaveSettings->isChecked()); }},
        {2, "abc", [](TForm1& w) { EXPECT_EQ(w.Edit1->text(), "abc"); }},
        {2, "", [](TForm1& w) { EXPECT_EQ(w.Edit1->text(), ""); }},
        {3, "9",
         [](TForm1& w) {
             EXPECT_EQ(w.CspeedScrollbar->value(), 9);
             EXPECT_EQ(w.CSpeedEdit->text(), "9");
             // The edit box, TrueWPM and the timing follow the bar, which shows that the bar's own
             // reaction ran.
             EXPECT_EQ(w.TrueWPM, 9);
             EXPECT_DOUBLE_EQ(w.Timing.Speed, 9);
         }},
        {3, "99", [](TForm1& w) { EXPECT_EQ(w.CSpeedEdit->text(), "20"); }},
        {3, "-7", [](TForm1& w) { EXPECT_EQ(w.CspeedScrollbar->value(), 3); }},
        {4, "20",
         [](TForm1& w) {
             EXPECT_EQ(w.SpeedScrollBar->value(), 20);
             EXPECT_EQ(w.SpeedEdit->text(), "20");
             EXPECT_EQ(w.FarnWPM, 20);
             EXPECT_DOUBLE_EQ(w.Timing.Fspeed, 20);
         }},
        {4, "99", [](TForm1& w) { EXPECT_EQ(w.SpeedEdit->text(), "35"); }},
        {5, "5000",
         [](TForm1& w) {
             // 5000 is above the bar's maximum, so the bar, the edit box and the timing all show
             // 1000.
             EXPECT_EQ(w.Freqscrollbar->value(), 1000);
             EXPECT_EQ(w.Freqedit->text(), "1000");
             EXPECT_DOUBLE_EQ(w.Timing.FFrequency, 1000);
         }},
        {5, "-2147483648", [](TForm1& w) { EXPECT_EQ(w.Freqscrollbar->value(), 500); }},
        {6, "3", [](TForm1& w) { EXPECT_EQ(w.StartNumEdit->text(), "3"); }},
        {7, "x5", [](TForm1& w) { EXPECT_EQ(w.UsingEdit->text(), "x5"); }},
        {9, "7", [](TForm1& w) { EXPECT_EQ(w.sePauseValue->value(), 7); }},
        {9, "300", [](TForm1& w) { EXPECT_EQ(w.sePauseValue->value(), 250); }},
        {9, "abc", [](TForm1& w) { EXPECT_EQ(w.sePauseValue->value(), 0); }},
        {10, "16",
         [](TForm1& w) {
             EXPECT_EQ(w.Memo1->font().pointSize(), 16);
             EXPECT_EQ(w.edit2->font().pointSize(), 16);
         }},
        {10, "0", [](TForm1& w) { EXPECT_GT(w.Memo1->font().pointSize(), 0); }},
        {10, "2000000000", [](TForm1& w) { EXPECT_LE(w.edit2->font().pointSize(), 1000); }},
        {11, "Courier New",
         [](TForm1& w) {
             EXPECT_EQ(w.Memo1->font().family(), "Courier New");
             EXPECT_EQ(w.edit2->font().family(), "Courier New");
         }},
        {11, "", [](TForm1& w) { EXPECT_EQ(w.edit2->font().family(), "Consolas"); }},
        {12, "20", [](TForm1& w) { EXPECT_EQ(w.lbClock->font().pointSize(), 20); }},
        {12, "-4", [](TForm1& w) { EXPECT_GT(w.lbClock->font().pointSize(), 0); }},
        {13, "1", [](TForm1& w) { EXPECT_TRUE(w.cbClearAfterPause->isChecked()); }},
        {14, "30", [](TForm1& w) { EXPECT_EQ(w.seClearAfterChars->value(), 30); }},
        {14, "900", [](TForm1& w) { EXPECT_EQ(w.seClearAfterChars->value(), 500); }},
        {14, "-3", [](TForm1& w) { EXPECT_EQ(w.seClearAfterChars->value(), 0); }},
        {15, "16711680", [](TForm1& w) { EXPECT_EQ(w.edit2FontColor, QColor(0, 0, 255)); }},
        {16, "15",
         [](TForm1& w) {
             // 15 sets all four style bits: bold 1, italic 2, underline 4 and strike-out 8.
             const QFont f = w.edit2->font();
             EXPECT_TRUE(f.bold() && f.italic() && f.underline() && f.strikeOut());
         }},
        {16, "260", // only the four style bits count
         [](TForm1& w) {
             // 260 is 256 + 4; since only the style bits are read, underline alone is set.
             const QFont f = w.Memo1->font();
             EXPECT_TRUE(!f.bold() && !f.italic() && f.underline() && !f.strikeOut());
         }},
        {17, "0",
         [](TForm1& w) {
             // Unchecking the box through the load hides the clock as well.
             EXPECT_FALSE(w.cbShowClock->isChecked());
             EXPECT_TRUE(w.lbClock->isHidden());
         }},
        {17, "", [](TForm1& w) { EXPECT_TRUE(w.cbShowClock->isChecked()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << " \"" << c.text << "\"");
        // A fresh window for each case, so one case's load leaves no state for the next.
        window.reset();
        Open();
        dialogs->messages.clear();
        Load(defaultsWith({{c.line, QString::fromUtf8(c.text)}}));
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'|').toStdString();
        EXPECT_EQ(window->StatusText(), "Saved Settings loaded and appplied.");
        c.check(*window);
    }
}

TEST_F(SettingsTest, LineEqualToTheBarChangesNothing) {
    Open();
    // Spies on the reactions that would fire if a load set a value equal to the current one.
    QSignalSpy bar(window->SpeedScrollBar, &QScrollBar::valueChanged);
    QSignalSpy edit(window->SpeedEdit, &QLineEdit::textChanged);
    QSignalSpy progress(window->cbShowProgress, &QCheckBox::toggled);
    Load(DefaultSettingsLines());
    EXPECT_EQ(bar.count(), 0);
    EXPECT_EQ(edit.count(), 0);
    EXPECT_EQ(progress.count(), 0);
    // Loading the defaults into a fresh window emits none of these signals, because equal values
    // are not set again.
    EXPECT_EQ(window->SpeedScrollBar->value(), 12);
}

TEST_F(SettingsTest, ShowProgressOffHidesTheProgressBoxOnceOnly) {
    Open();
    const QStringList lines = defaultsWith({{8, "0"}});
    // A second load of the same "0" must not bring the progress box back into view.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        Load(lines);
        EXPECT_FALSE(window->cbShowProgress->isChecked());
        EXPECT_TRUE(window->edit2->isHidden());
    }
}

TEST_F(SettingsTest, ShowClockOneLeavesAHiddenClockHidden) {
    Open();
    window->cbShowClock->setChecked(false);
    ASSERT_TRUE(window->lbClock->isHidden());
    Load(defaultsWith({{17, "1"}}));
    EXPECT_FALSE(window->cbShowClock->isChecked());
    EXPECT_TRUE(window->lbClock->isHidden());
    window->cbShowClock->setChecked(true);
    EXPECT_FALSE(window->lbClock->isHidden()) << "box and clock are still in step";
}

TEST_F(SettingsTest, AutoPauseLinesRunTheExclusion) {
    // pause, clear and minutes are the values that sePauseValue, seClearAfterChars and sePauseMins
    // must hold after the load.
    struct Case {
        const char* pauseLine;
        const char* clearLine;
        int pause, clear, minutes;
    } cases[] = {
        {"10", "20", 0, 20, 0}, // line 9 starts the exclusion, line 14 is then taken as usual
        {"0", "20", 0, 0, 0},   // line 14 starts it: the load ends with all three at 0
        {"0", "0", 0, 0, 5},    // neither box changes: the minutes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pauseLine << " " << c.clearLine);
        window.reset();
        Open();
        // The minutes start at 5 so that a reset by the exclusion can be seen.
        window->sePauseMins->setValue(5);
        Load(defaultsWith({{9, c.pauseLine}, {14, c.clearLine}}));
        EXPECT_EQ(window->sePauseValue->value(), c.pause);
        EXPECT_EQ(window->seClearAfterChars->value(), c.clear);
        EXPECT_EQ(window->sePauseMins->value(), c.minutes);
    }
}

TEST_F(SettingsTest, BadLineStopsTheLoadThereAndKeepsWhatWasApplied) {
    struct Case {
        int line;
        const char* text;
        std::function<void(TForm1&)> check;
    } cases[] = {
        {3, "5.0",
         [](TForm1& w) {
             EXPECT_EQ(w.Edit1->text(), "77") << "line 2 stands";
             EXPECT_EQ(w.StartNumEdit->text(), "1") << "line 6 is not reached";
         }},
        {4, "", [](TForm1& w) { EXPECT_EQ(w.CspeedScrollbar->value(), 9); }},
        {5, "8OO", [](TForm1& w) { EXPECT_EQ(w.SpeedScrollBar->value(), 20); }},
        {10, "twelve",
         [](TForm1& w) {
             EXPECT_EQ(w.sePauseValue->value(), 4);
             EXPECT_EQ(w.Memo1->font().pointSize(), 12);
         }},
        {12, "x",
         [](TForm1& w) {
             EXPECT_EQ(w.edit2->font().pointSize(), 16);
             EXPECT_EQ(w.lbClock->font().pointSize(), 32);
             EXPECT_FALSE(w.cbClearAfterPause->isChecked());
         }},
        {14, "1e3",
         [](TForm1& w) {
             EXPECT_TRUE(w.cbClearAfterPause->isChecked());
             EXPECT_TRUE(w.cbShowClock->isChecked()) << "line 17 is not reached";
         }},
        {16, "99999999999",
         [](TForm1& w) {
             EXPECT_EQ(w.Memo1FontColor, QColor(255, 0, 0)) << "Memo1's colour stands";
             EXPECT_FALSE(w.edit2FontColor.isValid()) << "edit2 is not reached";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line);
        window.reset();
        Open();
        dialogs->messages.clear();
        QStringList lines = defaultsWith({{2, "77"}, {3, "9"}, {4, "20"}, {9, "4"}, {10, "16"},
                                          {13, "1"}, {15, "255"}, {17, "0"}});
        // The bad text replaces the baseline value on its line.
        lines[c.line - 1] = QString::fromLatin1(c.text);
        Load(lines);
        // Exactly one message, naming the line and calling the value an invalid integer; the
        // status falls back to kStartStatus.
        ASSERT_EQ(dialogs->messages.size(), 1);
        EXPECT_TRUE(dialogs->messages[0].contains(QStringLiteral("line %1").arg(c.line)))
            << dialogs->messages[0].toStdString();
        EXPECT_TRUE(dialogs->messages[0].contains("is not a valid integer value"));
        EXPECT_EQ(window->StatusText(), kStartStatus);
        c.check(*window);
    }
}

TEST_F(SettingsTest, TwelveLineFileStopsAtLineFifteen) {
    Open();
    QStringList lines = defaultsWith({{10, "16"}, {11, "Courier New"}, {12, "40"}});
    lines = lines.mid(0, 12);
    Load(lines);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].contains("line 15")) << dialogs->messages[0].toStdString();
    EXPECT_EQ(window->Memo1->font().pointSize(), 16);
    EXPECT_EQ(window->Memo1->font().family(), "Courier New");
    EXPECT_EQ(window->edit2->font().pointSize(), 12);
    EXPECT_EQ(window->edit2->font().family(), "Consolas");
    EXPECT_EQ(window->lbClock->font().pointSize(), 32);
    EXPECT_EQ(window->StatusText(), kStartStatus);
}

TEST_F(SettingsTest, LoadWithoutTheFileReportsAndAppliesNothing) {
    Open();
    // Memo3 gets text so the test can see that the failed load empties it.
    window->Memo3->setPlainText(QStringLiteral("left over"));
    window->LoadEnv1->trigger();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].startsWith("Cannot open file \"Dravoinit.txt\""))
        << dialogs->messages[0].toStdString();
    EXPECT_EQ(window->Memo3->toPlainText(), "");
    EXPECT_EQ(window->StatusText(), kStartStatus);
}

TEST_F(SettingsTest, FileIsFoundWhateverItsCaseAndEncoding) {
    const QStringList lines = defaultsWith({{4, "20"}});
    // Lines are joined with a bare CR and each one is ended by it, to check that the reader
    // accepts CR alone.
    QString text = lines.join(u'\r') + u'\r';
    // UTF-16 little-endian built by hand after its two-byte mark, each unit written as its low
    // byte and then its high byte.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    // An upper-case name, so the load must find the file whatever its case.
    writeBytes(QStringLiteral("DRAVOINIT.TXT"), utf16le);
    Open();
    window->LoadEnv1->trigger();
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'|').toStdString();
    EXPECT_EQ(window->SpeedScrollBar->value(), 20);
    Save();
    // Only the upper-case file exists afterwards: the save wrote to the name it found instead of
    // creating another file beside it.
    EXPECT_EQ(filesHere(), QStringList{"DRAVOINIT.TXT"}) << "the save replaces the same file";
}

TEST_F(SettingsTest, LongLinesAreCut) {
    Open();
    Load(defaultsWith({{2, QString(5000, u'7')}}));
    // The 5000 characters are cut to the first 4096.
    EXPECT_EQ(window->Edit1->text(), QString(4096, u'7'));
}

TEST_F(SettingsTest, AutoLoadOnlyWhenTheFirstLineIsExactlyOne) {
    struct Case {
        const char* first;
        bool applied;
    } cases[] = {{"1", true}, {"0", false}, {"1 ", false}, {"", false}, {"01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        window.reset();
        writeBytes(QStringLiteral("dravoinit.TXT"),
                   crlfBytes(defaultsWith({{1, c.first}, {4, "20"}})));
        Open();
        EXPECT_EQ(window->SpeedScrollBar->value(), c.applied ? 20 : 12);
        EXPECT_EQ(window->cbSaveSettings->isChecked(), c.applied);
        EXPECT_EQ(window->StatusText(),
                  c.applied ? "Saved Settings loaded and appplied." : kStartStatus);
        EXPECT_FALSE(window->Memo3->toPlainText().isEmpty()) << "the file was read";
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(SettingsTest, AutoLoadOfABadFileReportsAndOpensTheWindow) {
    writeBytes(kFile, crlfBytes(defaultsWith({{1, "1"}, {3, "9"}, {4, "fast"}})));
    Open();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].contains("line 4"));
    EXPECT_EQ(window->CspeedScrollbar->value(), 9);
    EXPECT_EQ(window->SpeedScrollBar->value(), 12);
}

TEST_F(SettingsTest, ClosingSavesOnlyWhenTheBoxIsChecked) {
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        QFile::remove(kFile);
        window.reset();
        // Shown first so that the effect of close() can be seen through isVisible().
        Open().show();
        window->cbSaveSettings->setChecked(checked);
        window->SpeedScrollBar->setValue(25);
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(QFile::exists(kFile), checked);
        if (checked) {
            window.reset();
            Open();
            EXPECT_EQ(window->SpeedScrollBar->value(), 25) << "the next start applies it";
            EXPECT_TRUE(window->cbSaveSettings->isChecked());
        }
    }
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFile) {
    const QByteArray old = crlfBytes(defaultsWith({{4, "33"}}));
    struct Case {
        const char* name;
        // oldFileKept also decides whether an old settings file is written first, since a folder
        // named Dravoinit.txt leaves no room for one.
        const char* folder;  // made where a file must go
        bool oldFileKept;
    } cases[] = {
        {"folder as temporary file", ".Dravoinit.txt.tmp", true},
        {"folder as settings file", "Dravoinit.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        // Empties the folder between cases; each entry is tried both as a folder and as a file,
        // and the call that does not fit removes nothing.
        for (const QString& entry : filesHere()) {
            QDir(entry).removeRecursively();
            QFile::remove(entry);
        }
        if (c.oldFileKept)
            writeBytes(kFile, old);
        ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(c.folder)));
        Open();
        dialogs->messages.clear();
        // A marker status, to check that a failed save leaves the status as it was.
        window->SetStatus(QStringLiteral("before"));
        Save();
        ASSERT_EQ(dialogs->messages.size(), 1);
        EXPECT_TRUE(dialogs->messages[0].startsWith("Cannot create file"))
            << dialogs->messages[0].toStdString();
        EXPECT_EQ(window->StatusText(), "before");
        if (c.oldFileKept) {
            EXPECT_EQ(readBytes(kFile), old);
        }

        // The save at closing fails the same way and keeps the window open.
        window->show();
        // With the box checked, closing saves; the save fails the same way, a second message
        // appears and the window stays open.
        window->cbSaveSettings->setChecked(true);
        window->close();
        EXPECT_EQ(dialogs->messages.size(), 2);
        EXPECT_TRUE(window->isVisible());
        // Unchecking the box skips the save, so the second close goes through.
        window->cbSaveSettings->setChecked(false);
        window->close();
        EXPECT_FALSE(window->isVisible());
        if (c.oldFileKept) {
            EXPECT_EQ(readBytes(kFile), old);
        }
    }
}

TEST_F(SettingsTest, ResetDeletesTheFileAndClosesWithoutSaving) {
    for (bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        window.reset();
        if (withFile)
            writeBytes(QStringLiteral("DravoInit.Txt"), crlfBytes(defaultsWith({{1, "1"}})));
        Open().show();
        EXPECT_EQ(window->cbSaveSettings->isChecked(), withFile);
        // Checked before Reset, so the test can see that Reset unchecks the box and that the close
        // it causes saves nothing.
        window->cbSaveSettings->setChecked(true);
        window->ResetSavedSettings1->trigger();
        EXPECT_TRUE(dialogs->messages.isEmpty());
        EXPECT_FALSE(window->cbSaveSettings->isChecked());
        EXPECT_FALSE(window->isVisible());
        // Reset removes the file whatever its case, and with no file it still closes without a
        // message.
        EXPECT_TRUE(filesHere().isEmpty()) << filesHere().join(u' ').toStdString();
    }
}
