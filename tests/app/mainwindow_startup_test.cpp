// The main window as it opens: which controls show, their texts, ranges, hints and fonts,
// the window's size and the start-up speeds.
#include "support/app_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QRadioButton>
#include <QSet>

using namespace morse;
using morse::test::WindowTest;

namespace {

class StartupTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open().show();
    }
    QWidget* W(const char* name) {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(StartupTest, ClientAreaIsHundredPixelsShorterWithTheHistogramHidden) {
    EXPECT_EQ(window->ClientSize(), QSize(1030, 408));
    EXPECT_TRUE(window->Panel2->isHidden());
    // The outer size is taken before the panel shows, so the 100-pixel growth is checked on the
    // frame as well as on the client area: 408 + 100 = 508 inside, and the outer height rises by
    // the same 100.
    const QSize outer = window->size();
    window->SetPanel2Shown(true);
    EXPECT_EQ(window->ClientSize(), QSize(1030, 508));
    EXPECT_EQ(window->size().height(), outer.height() + 100);
    // Panel2 spans the full 1030-pixel width, starts at y 389 and is 100 pixels high.
    EXPECT_EQ(window->Panel2->geometry(), QRect(0, 389, 1030, 100));
    window->SetPanel2Shown(true); // already shown: no second growth
    EXPECT_EQ(window->ClientSize(), QSize(1030, 508));
    // Hiding the panel takes back exactly the 100 pixels it added, returning to 1030 by 408.
    window->SetPanel2Shown(false);
    EXPECT_EQ(window->ClientSize(), QSize(1030, 408));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window is fixed in size";
}

// Each name in both tables must resolve to a widget under the main window, so a control that is
// merely absent cannot pass as hidden.
TEST_F(StartupTest, VisibleControlsAreExactlyThoseOfTheLayout) {
    const char* shown[] = {
        "LoadFile", "Button1", "Label11", "Edit1", "CheckBox2", "cbSaveSettings", "Sendbutton",
        "btnPause", "AbortButton", "Button4", "spFontEdit", "SpinButton1", "lbClock",
        "cbShowClock", "sePauseValue", "Label19", "seClearAfterChars", "Label12", "sePauseMins",
        "Label20", "cbRecordOutput", "btnStopRecording", "btnClose", "Memo1", "edit2", "Label3",
        "Label4", "SpeedScrollBar", "SpeedEdit", "Label1", "Label2", "Label9", "CspeedScrollbar",
        "CSpeedEdit", "Label5", "Label6", "Label7", "Freqscrollbar", "Freqedit", "Label8",
        "CheckBox1", "cbResumeFromCursor", "Teachbutton", "TeachSendButton", "TeachStopButton",
        "cbShowProgress", "cbClearAfterPause", "Image1"};
    // These controls exist from the start but stay out of sight until some later action shows
    // them; the tone controls among them are shown by the test on ToggleTone1 below.
    const char* hidden[] = {"Memo3", "Panel2", "rgTeachString", "SpinEdit3", "Label17",
                            "SpinEdit2", "Label16", "CheckBox3", "StartNumEdit", "Label18",
                            "StartNumLabel", "UsingEdit", "Label10", "Memo2", "Button3", "Edit3",
                            "cbTeachingGroups", "seGroups2Gen", "Label15"};
    for (const char* name : shown)
        EXPECT_TRUE(W(name)->isVisible()) << name;
    for (const char* name : hidden)
        EXPECT_FALSE(W(name)->isVisible()) << name;

    // Of the three teaching buttons, only Teachbutton starts enabled; the send and stop buttons of
    // teaching start disabled.
    EXPECT_FALSE(window->TeachSendButton->isEnabled());
    EXPECT_FALSE(window->TeachStopButton->isEnabled());
    EXPECT_TRUE(window->Teachbutton->isEnabled());
    EXPECT_TRUE(window->Sendbutton->isEnabled());
}

TEST_F(StartupTest, TextsStatusAndFonts) {
    EXPECT_EQ(window->windowTitle(),
              "Morse Teaching Program:  Vendrok(SK)/Quillat - Version 8.00");
    EXPECT_EQ(window->StatusText(), "Load text into the text box, or press <Start Teach.>");
    EXPECT_EQ(window->SpeedEdit->text(), "12");
    EXPECT_EQ(window->CSpeedEdit->text(), "5");
    EXPECT_EQ(window->Freqedit->text(), "800");
    EXPECT_EQ(window->Edit1->text(), "1");
    EXPECT_EQ(window->StartNumEdit->text(), "1");
    EXPECT_EQ(window->UsingEdit->text(), "1");
    EXPECT_EQ(window->lbClock->text(), "12:34:56");
    // The ampersand in a button text marks its keyboard mnemonic letter, as Qt button texts use
    // it, so it is part of the expected text.
    EXPECT_EQ(window->btnPause->text(), "&Pause");
    EXPECT_EQ(window->Sendbutton->text(), "&Send Text");
    EXPECT_EQ(window->cbRecordOutput->text(), "Record &Output");
    // Both text boxes, the one with the text to send and the progress box, share one family and a
    // 12-point size; the font buttons and the font dialog below always change the two together.
    for (QPlainTextEdit* box : {window->Memo1, window->edit2}) {
        EXPECT_EQ(box->font().family(), "Consolas");
        EXPECT_EQ(box->font().pointSize(), 12);
    }
    EXPECT_EQ(window->lbClock->font().family(), "Arial");
    EXPECT_TRUE(window->lbClock->font().bold());
    // The clock label's height is capped at 55 pixels; the font-size test checks the same cap
    // again after the clock font has grown.
    EXPECT_LE(window->lbClock->height(), 55);
    EXPECT_EQ(window->font().family(), "MS Sans Serif");
    EXPECT_EQ(window->Memo2->toPlainText(),
              "---Quickstart Instructions---\nPress <Start Teach> button,\nPress <Start Sending> "
              "button,\nType each character you hear,\nIf it's unknown, wait.  You'll be "
              "shown.\nStop with <Stop Teach> button");
    // Timer3 runs from start-up every 250 ms; the clock test calls its handler directly rather
    // than waiting for it.
    EXPECT_TRUE(window->Timer3->isActive());
    EXPECT_EQ(window->Timer3->interval(), 250);
    // The other two timers are not running when the window opens.
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
}

TEST_F(StartupTest, RangesAndStartValues) {
    // One row pairs an object name with the expected minimum, maximum and current value; the same
    // row type serves the spin boxes and the scroll bars.
    struct Range {
        const char* name;
        int min, max, value;
    } spins[] = {{"sePauseValue", 0, 250, 0}, {"seClearAfterChars", 0, 500, 0},
                 {"sePauseMins", 0, 250, 0},  {"SpinEdit2", 1, 50, 5},
                 {"SpinEdit3", 0, 3, 1},      {"seGroups2Gen", INT_MIN, INT_MAX, 100}};
    for (const Range& r : spins) {
        auto* s = window->findChild<QSpinBox*>(r.name);
        // ASSERT ends this test at the first name that finds no control, since the checks below
        // dereference the pointer.
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->minimum(), r.min) << r.name;
        EXPECT_EQ(s->maximum(), r.max) << r.name;
        EXPECT_EQ(s->value(), r.value) << r.name;
    }
    Range bars[] = {{"SpeedScrollBar", 12, 35, 12},
                    {"CspeedScrollbar", 3, 20, 5},
                    {"Freqscrollbar", 500, 1000, 800}};
    for (const Range& r : bars) {
        auto* s = window->findChild<QScrollBar*>(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->minimum(), r.min) << r.name;
        EXPECT_EQ(s->maximum(), r.max) << r.name;
        EXPECT_EQ(s->value(), r.value) << r.name;
    }
    EXPECT_TRUE(window->CheckBox1->isChecked());
    EXPECT_TRUE(window->cbShowClock->isChecked());
    EXPECT_TRUE(window->cbShowProgress->isChecked());
    EXPECT_FALSE(window->cbSaveSettings->isChecked());
    EXPECT_FALSE(window->cbRecordOutput->isChecked());
    // The first item of the rgTeachString group starts selected.
    EXPECT_TRUE(window->rgTeachStringItems[0]->isChecked());
}

TEST_F(StartupTest, TooltipsWhereTheLayoutGivesAHintAndNowhereElse) {
    struct Hint {
        const char* name;
        const char* text;
    } hints[] = {
        {"LoadFile", "Load a text file to send from disk"},
        {"Button1", "Load a supplied practice text, numbered 1 - 950:  Enter number in box below."},
        {"Edit1", "Number of Practice Text to send: 1 - 950"},
        {"CheckBox2", "Toggle to show/hide red instruction box"},
        {"cbSaveSettings", "Toggle to show/hide red instruction box"},
        {"rgTeachString", "Choose method for teaching string"},
        {"Sendbutton", "Send any text in the box, or the loaded practice text"},
        {"btnPause", "Pause and resume sending"},
        {"AbortButton", "Stop sending text, show sent portion"},
        {"Button4", "Change the font style in the main window"},
        {"sePauseValue", "Automatically pauses after this number of characters"},
        {"Label19", "Automatically pauses after this number of characters"},
        {"seClearAfterChars", "Automatically pauses after this number of characters"},
        {"Label12", "Automatically pauses after this number of characters"},
        {"sePauseMins", "Automatically pauses after this number of characters"},
        {"Label20", "Automatically pauses after this number of characters"},
        {"Memo1", "Text to be sent appears here"},
        {"edit2", "Text to be sent appears here"},
        {"SpeedScrollBar", "Set the overall morse speed."},
        {"CspeedScrollbar", "Set the Farnsworth spacing."},
        {"Freqscrollbar", "Set audio frequency for morse"},
        {"CheckBox1", "Toggle to show/hide text in window"},
        {"Teachbutton", "Prepare for interactive learning process"},
        {"TeachSendButton", "Start interactive teaching process"},
        {"TeachStopButton", "Stop interactive teaching, show progress."},
        {"Memo2", "Get going in a hurry!"},
        {"Button3", "Click to generate a random string from the characters you've entered."},
        {"SpinEdit2", "Lower, makes elements \"clickier\":   higher, \"woolier\""},
        {"cbShowProgress", "Toggle Progress bar on/off."},
        {"cbClearAfterPause", "Toggle Progress bar on/off."},
        {"Image1", "Join TOVIK today!"},
    };
    // Collects the names checked above, so that the second pass can demand an empty tooltip from
    // every other named widget.
    QSet<QString> withHint;
    for (const Hint& h : hints) {
        EXPECT_EQ(W(h.name)->toolTip(), QString::fromUtf8(h.text)) << h.name;
        withHint.insert(QString::fromLatin1(h.name));
    }
    // Every other named control carries none.
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    // findChildren searches the whole widget tree, not just the direct children; widgets without
    // an object name are skipped, since no table entry could match them.
    for (QWidget* w : all) {
        if (!w->objectName().isEmpty() && !withHint.contains(w->objectName())) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST_F(StartupTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Place {
        const char* name;
        QRect rect;
    } places[] = {
        {"LoadFile", {15, 8, 78, 25}},          {"Button1", {95, 8, 105, 25}},
        {"Edit1", {167, 40, 33, 21}},           {"Sendbutton", {328, 8, 65, 25}},
        {"btnPause", {400, 8, 57, 25}},         {"AbortButton", {464, 8, 89, 25}},
        {"btnClose", {952, 8, 70, 25}},         {"Memo1", {8, 103, 400, 170}},
        {"edit2", {626, 103, 400, 170}},        {"SpeedScrollBar", {414, 127, 169, 16}},
        {"CspeedScrollbar", {414, 177, 169, 17}}, {"Freqscrollbar", {414, 233, 169, 16}},
        {"Teachbutton", {8, 302, 75, 25}},      {"TeachStopButton", {8, 358, 75, 25}},
        {"Memo2", {89, 294, 185, 89}},          {"Image1", {976, 294, 41, 80}},
        {"cbRecordOutput", {864, 38, 97, 20}},  {"btnStopRecording", {864, 61, 97, 25}},
    };
    // Geometry is relative to each control's parent: x, y, width and height in pixels.
    for (const Place& p : places)
        EXPECT_EQ(W(p.name)->geometry(), p.rect) << p.name;
    // Only the clock's position is fixed here, because its size follows its font, which the
    // font-size buttons change.
    EXPECT_EQ(window->lbClock->pos(), QPoint(354, 36));
}

TEST_F(StartupTest, MenuItemsInOrder) {
    QStringList advanced;
    // The actions of the Advanced menu are compared in their menu order, not as a set.
    for (QAction* a : window->Advanced1->actions())
        advanced << a->text();
    EXPECT_EQ(advanced, QStringList({"Save Settings", "Load Settings", "Fast Mode", "Slow Mode",
                                     "Random Chars", "Dits", "Toggle Tone", "Toggle Uppercase",
                                     "Teaching Strings", "Reset Saved Settings"}));
    QStringList top;
    for (QAction* a : window->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, QStringList({"Advanced", "Notepad", "Help"}));
    // Notepad is a plain top-level action with no submenu, so triggering it acts at once.
    EXPECT_EQ(window->Notepad1->menu(), nullptr);
    QStringList help;
    for (QAction* a : window->Help1->actions())
        help << a->text();
    EXPECT_EQ(help, QStringList({"Help File", "About", "Version History"}));
}

TEST_F(StartupTest, ClockFollowsTheTimeOfDayAndItsBox) {
    // clock is the fixture's settable time source; the test calls Timer3Timer itself, so the label
    // changes without waiting for the timer.
    clock->time = QTime(7, 5, 9);
    window->Timer3Timer();
    // The time is shown with two digits per field: 7:5:9 becomes "07:05:09".
    EXPECT_EQ(window->lbClock->text(), "07:05:09");
    // Each click toggles cbShowClock, which starts checked, so this first click hides the label.
    window->cbShowClock->click();
    EXPECT_FALSE(window->lbClock->isVisible());
    clock->time = QTime(23, 0, 1);
    window->Timer3Timer();
    EXPECT_EQ(window->lbClock->text(), "23:00:01") << "the time stays current while hidden";
    window->cbShowClock->click();
    EXPECT_TRUE(window->lbClock->isVisible());
}

TEST_F(StartupTest, FontSizeButtonsStepAndStopAtSixPoints) {
    // One up click takes the text boxes from 12 to 14 points, a step of 2; ten down clicks from 14
    // would reach 14 − 20 = −6, so ending at 6 shows a floor of six points.
    window->spFontEditUpClick();
    EXPECT_EQ(window->Memo1->font().pointSize(), 14);
    EXPECT_EQ(window->edit2->font().pointSize(), 14);
    for (int i = 0; i < 10; ++i)
        window->spFontEditDownClick();
    EXPECT_EQ(window->Memo1->font().pointSize(), 6);
    EXPECT_EQ(window->edit2->font().pointSize(), 6);

    // The clock font takes its own buttons; one up click gives 36 points, and its label still
    // keeps within the 55-pixel height cap.
    window->SpinButton1UpClick();
    EXPECT_EQ(window->lbClock->font().pointSize(), 36);
    EXPECT_LE(window->lbClock->height(), 55);
    for (int i = 0; i < 10; ++i)
        window->SpinButton1DownClick();
    EXPECT_EQ(window->lbClock->font().pointSize(), 6);
    // At the 6-point floor, the label keeps a height above zero.
    EXPECT_GT(window->lbClock->height(), 0);
}

TEST_F(StartupTest, FontDialogSetsBothBoxesAndCancelChangesNothing) {
    QFont chosen(QStringLiteral("DejaVu Serif"), 16);
    chosen.setBold(true);
    // dialogs answers requests in queue order: the first font request gets this bold 16-point font
    // in red, and the second gets nullopt, which stands for a cancelled dialog.
    dialogs->fonts.push_back(FontChoice{chosen, QColor(255, 0, 0)});
    dialogs->fonts.push_back(std::nullopt);
    window->Button4->click();
    ASSERT_EQ(dialogs->fontRequests.size(), 1u);
    // The dialog opens on the boxes' current font and with an invalid colour, that is, with no
    // colour preset.
    EXPECT_EQ(dialogs->fontRequests[0].font.family(), "Consolas");
    EXPECT_FALSE(dialogs->fontRequests[0].color.isValid()) << "the default colour";
    for (QPlainTextEdit* box : {window->Memo1, window->edit2}) {
        EXPECT_EQ(box->font().family(), "DejaVu Serif");
        EXPECT_EQ(box->font().pointSize(), 16);
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 0, 0));
    }
    // This second click receives the cancel, so both the font and the stored colour in
    // Memo1FontColor keep the first choice.
    window->Button4->click();
    EXPECT_EQ(window->Memo1->font().family(), "DejaVu Serif");
    EXPECT_EQ(window->Memo1FontColor, QColor(255, 0, 0));
}

TEST_F(StartupTest, ToggleMenusAndBoxes) {
    // The first trigger of ToggleTone1 shows all five tone controls, and the second hides them
    // again.
    window->ToggleTone1->trigger();
    for (QWidget* w : {static_cast<QWidget*>(window->SpinEdit2), static_cast<QWidget*>(window->Label17),
                       static_cast<QWidget*>(window->SpinEdit3), static_cast<QWidget*>(window->Label16),
                       static_cast<QWidget*>(window->CheckBox3)})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    window->ToggleTone1->trigger();
    EXPECT_FALSE(window->SpinEdit2->isVisible());

    // CheckBox1 shows and hides Memo1, and cbShowProgress does the same for edit2; each click
    // flips the box.
    window->CheckBox1->click();
    EXPECT_FALSE(window->Memo1->isVisible());
    window->CheckBox1->click();
    EXPECT_TRUE(window->Memo1->isVisible());

    window->cbShowProgress->click();
    EXPECT_FALSE(window->edit2->isVisible());
    window->cbShowProgress->click();
    EXPECT_TRUE(window->edit2->isVisible());
}

// A value in one side of the auto-pause boxes while the other side is non-zero ends with all
// three at zero; an entry made while the other side is zero stays.
TEST_F(StartupTest, AutoPauseBoxesExcludeEachOther) {
    window->sePauseValue->setValue(10);
    EXPECT_EQ(window->sePauseValue->value(), 10);
    // sePauseValue is 10 at this point, so a minutes value makes all three boxes drop to zero.
    window->sePauseMins->setValue(5);
    EXPECT_EQ(window->sePauseValue->value(), 0);
    EXPECT_EQ(window->seClearAfterChars->value(), 0);
    EXPECT_EQ(window->sePauseMins->value(), 0);
    // The same 5 now meets zeros on the other side, so it stays.
    window->sePauseMins->setValue(5);
    EXPECT_EQ(window->sePauseMins->value(), 5);
    // The minutes box holds 5, so this character count clears all three boxes again.
    window->seClearAfterChars->setValue(7);
    EXPECT_EQ(window->seClearAfterChars->value(), 0);
    EXPECT_EQ(window->sePauseMins->value(), 0);
    window->seClearAfterChars->setValue(7);
    // Both values counting characters, 7 and 3, belong to the same side, so neither one clears the
    // other.
    window->sePauseValue->setValue(3);
    EXPECT_EQ(window->seClearAfterChars->value(), 7) << "the two character counts coexist";
    EXPECT_EQ(window->sePauseValue->value(), 3);
}

TEST_F(StartupTest, SoundOutputIsInitialisedWithItsDefaults) {
    // The device starts at 44100 samples per second, on one channel, with 3 buffers of length
    // 20000 each.
    EXPECT_EQ(window->OutSound1->stage(), OpenStages::TransferThreadCreated);
    EXPECT_EQ(window->OutSound1->SampRate(), 44100);
    EXPECT_EQ(window->OutSound1->Channels(), 1);
    EXPECT_EQ(window->OutSound1->Buffers(), 3);
    EXPECT_EQ(window->OutSound1->BufferLength(), 20000);
    // A device that opened raises no message.
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// Uses the base fixture, not StartupTest, so no window is opened in set-up; the test builds it
// itself with a device that fails.
TEST_F(WindowTest, ASoundDeviceThatCannotOpenIsReportedAndTheWindowStillOpens) {
    AppServices s = Services();
    // The factory hands ownership of the new device to the window, and keeps a raw pointer in the
    // fixture's device.
    s.outputDevice = [this] {
        auto d = std::make_unique<MemoryWaveOut>();
        // Makes the format check fail with code 7, which the window reports as "Memory device
        // error 7".
        d->FailOn(MemoryWaveOut::Op::CheckFormat, 7);
        device = d.get();
        return d;
    };
    window = std::make_unique<TForm1>(s);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0], "Memory device error 7");
    // The steps after the failing one are skipped, as the window was when it failed.
    EXPECT_EQ(window->StatusText(), QString());
}
