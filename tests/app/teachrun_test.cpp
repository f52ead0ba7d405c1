// A teaching run on the main window, driven by calling the two timer handlers and typing keys:
// preparing, starting, the sound of each character, answers, timeouts, introductions and the
// stop with its report, plus the refusals of bad start counts.
#include "support/app_fixture.h"

#include "teach/mastery.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace morse;
using morse::test::Driver;
using morse::test::ExpectedSound;
using morse::test::TeachWindowTest;

namespace {

// Error levels as the model's binary64 arithmetic produces them.
constexpr double L4 = 0.8;
constexpr double L2s = 0.4; // the starting value raised once
constexpr double L1s = 0.2; // the starting value

// The default teaching order of 40 characters, copied into the model by a plain Prepare. Its
// third, fifth and sixth characters ("z", "0", "9") are the ones these runs expect to hear.
const QString Ostrel = QStringLiteral("q7zg098o1jpwlram6bxdyckn23fu45vhsite.,?/");

// Adds shorthands on top of TeachWindowTest, which supplies Prepare, StartSending, Ticks,
// ExpectPlayed, Model and the fake dialogs, draws and device.
class TeachRunTest : public TeachWindowTest {
protected:
    // The window's speeds after start-up: characters at 12 WPM, dits of 0.1 s.
    static ExpectedSound Expect() { return ExpectedSound(12, 5, 800); }
    // One played character as PlayTeachChar sends it: the lead-in, the elements, each part
    // handed over with the rest of its buffer silent.
    static void Character(ExpectedSound& e, QChar c) { e.Lead().Flush().Elements(c).Flush(); }
    // Answers are typed into Chart1, the widget that receives the learner's keys.
    void Type(char c) { QTest::keyClick(window->Chart1, c); }
    // Heights are compared because preparing a run grows the window by TForm1::PanelHeight for the
    // histogram panel.
    int ClientHeight() const { return window->ClientSize().height(); }
};

// Follows one run with five starters through a right answer, a newcomer joining, a timeout and the
// stop report. The model, both timers and the transcript are checked at each step.
TEST_F(TeachRunTest, WholeRunFromFiveStartersToTheReport) {
    const int heightBefore = ClientHeight();
    Prepare(QStringLiteral("5"));
    EXPECT_TRUE(window->TeachFlag);
    EXPECT_FALSE(window->TeachGoFlag);
    EXPECT_EQ(window->StatusText(),
              "Enter number of characters to start, then press <Start Sending> button.");
    EXPECT_EQ(ClientHeight(), heightBefore + TForm1::PanelHeight);
    EXPECT_FALSE(window->Panel2->isHidden());
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_EQ(window->UsingEdit->text(), "5");
    EXPECT_EQ(Model().Teachstring, Ostrel);
    EXPECT_EQ(draws->seeds, 1) << "the draws are reseeded when a run is prepared";

    // Nothing plays before Start Sending.
    window->Timer2Timer();
    EXPECT_FALSE(window->Timer1->isActive());

    StartSending(QStringLiteral("5"));
    EXPECT_TRUE(window->TeachGoFlag);
    EXPECT_EQ(window->StatusText(),
              "Type each character you hear, or wait:  Press <Stop Teach> button to stop.");
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_EQ(Model().Numusing, 5);
    // Starting sets positions 1 to 5 to the starting value 0.2 and leaves the other 35 positions
    // at 1.0.
    for (int p = 1; p <= 40; ++p)
        EXPECT_EQ(Model().Errors[p], p <= 5 ? L1s : 1.0) << "position " << p;

    // The first character is the fifth of the order, "0", at the plain dit length.
    window->Timer2Timer();
    EXPECT_EQ(Model().ichar, 5);
    EXPECT_TRUE(Model().ResponseFlag);
    EXPECT_EQ(Model().Delaytime, 8.0);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
    ExpectedSound e = Expect();
    Character(e, u'0');
    ExpectPlayed(e);

    // A wrong key raises the value and keeps the answer window open; the right one lowers it,
    // writes it and closes the window.
    Type('x');
    EXPECT_EQ(window->Charin, u'x');
    EXPECT_EQ(Model().Errors[5], L2s);
    EXPECT_TRUE(Model().ResponseFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    Type('0');
    EXPECT_EQ(Model().Errors[5], L1s);
    EXPECT_FALSE(Model().ResponseFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "0");

    // The next tick advances: every starter is known, so the sixth character joins.
    Ticks(1);
    EXPECT_EQ(Model().Numusing, 6);
    EXPECT_EQ(window->UsingEdit->text(), "6");
    EXPECT_EQ(window->Memo1->toPlainText(), "") << "the transcript starts again";
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->Timer2->isActive());

    // The newcomer, "9", plays next; unanswered it times out at the eighth tick.
    window->Timer2Timer();
    EXPECT_EQ(Model().CurrentChar(), u'9');
    Character(e, u'9');
    ExpectPlayed(e);
    // Seven ticks leave the answer window open; the eighth, matching the Delaytime of 8.0, closes
    // it as a miss.
    Ticks(7);
    EXPECT_TRUE(Model().ResponseFlag);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    Ticks(1);
    EXPECT_FALSE(Model().ResponseFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "9") << "the missed character is shown";
    EXPECT_EQ(Model().Errors[6], 1.0) << "never raised back to 1.0, and 1.0 stays";
    EXPECT_EQ(Model().Numusing, 6) << "no newcomer while the last one is unknown";
    EXPECT_TRUE(window->Timer2->isActive());

    // The missed character comes again.
    window->Timer2Timer();
    EXPECT_EQ(Model().CurrentChar(), u'9');

    // Stopping clears both flags, stops both timers and replaces the transcript with the rating
    // report.
    window->TeachStopButton->click();
    EXPECT_FALSE(window->TeachFlag);
    EXPECT_FALSE(window->TeachGoFlag);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
    // Average of 0.2 x 5 and 1.0 over six: about 0.333, so ((0.2 - 0.333) x 125 + 100) x 6 / 40
    // lies a hair above 12.5.
    EXPECT_EQ(window->Memo1->toPlainText(),
              "Your current mastery rating is 13\n"
              "When this is 100, you will have mastered all of the characters.");
    EXPECT_EQ(window->StatusText(), "Here's how you did.  I'm Ready to go again.");
    EXPECT_FALSE(window->Panel2->isHidden()) << "the labelled histogram stays";
    EXPECT_EQ(ClientHeight(), heightBefore + TForm1::PanelHeight);
}

// Checks each widget's hidden and enabled state in three phases: prepared, running and stopped.
TEST_F(TeachRunTest, ControlsWhilePreparedRunningAndStopped) {
    struct Expected {
        QWidget* widget;
        bool prepared, running, stopped;
    };
    TForm1& w = *window;
    // Cleared first, so that the check can see preparation tick it again.
    w.CheckBox1->setChecked(false); // the box is checked again when a run is prepared
    // Each row says whether the widget is hidden when prepared, running and stopped. Memo1 is
    // never hidden, and Memo2 is hidden in all three phases because preparing and stopping both
    // clear CheckBox2.
    const auto hiddenStates = [&] {
        return std::vector<Expected>{
            {w.Button1, true, true, false},        {w.Label11, true, true, false},
            {w.Edit1, true, true, false},          {w.CheckBox1, true, true, false},
            {w.StartNumEdit, false, false, true},  {w.Label18, false, false, true},
            {w.StartNumLabel, false, false, true}, {w.UsingEdit, true, false, true},
            {w.Label10, true, false, true},        {w.Memo1, false, false, false},
            {w.Memo2, true, true, true},
        };
    };
    // Each row says whether the widget is enabled in the three phases. The main buttons come back
    // only after the stop, and Start Sending is usable only between preparing and starting.
    const auto enabledStates = [&] {
        return std::vector<Expected>{
            {w.Teachbutton, false, false, true},     {w.LoadFile, false, false, true},
            {w.Sendbutton, false, false, true},      {w.AbortButton, false, false, true},
            {w.TeachSendButton, true, false, false}, {w.TeachStopButton, true, true, false},
        };
    };
    const auto check = [&](int phase, const char* name) {
        for (const Expected& x : hiddenStates()) {
            // Phase 0 is prepared, 1 is running and 2 is stopped.
            const bool want = phase == 0 ? x.prepared : phase == 1 ? x.running : x.stopped;
            EXPECT_EQ(x.widget->isHidden(), want)
                << name << ": " << x.widget->objectName().toStdString();
        }
        for (const Expected& x : enabledStates()) {
            const bool want = phase == 0 ? x.prepared : phase == 1 ? x.running : x.stopped;
            EXPECT_EQ(x.widget->isEnabled(), want)
                << name << ": " << x.widget->objectName().toStdString();
        }
    };
    // Ticked before preparing, to show that preparing unticks it and hides Memo2.
    w.CheckBox2->setChecked(true);
    EXPECT_FALSE(w.Memo2->isHidden());
    Prepare(QStringLiteral("2"));
    EXPECT_FALSE(w.CheckBox2->isChecked()) << "preparing puts the quickstart box away";
    EXPECT_TRUE(w.CheckBox1->isChecked());
    check(0, "prepared");
    StartSending(QStringLiteral("2"));
    check(1, "running");
    // Ticked again in the middle of the run, to show that the stop also unticks it.
    w.CheckBox2->setChecked(true);
    w.TeachStopButton->click();
    EXPECT_FALSE(w.CheckBox2->isChecked()) << "stopping puts the quickstart box away";
    check(2, "stopped");
}

// A count above 40 is cut to the length of the order, both in the model and in both edit fields.
// The first character played is then the fortieth, "/".
TEST_F(TeachRunTest, StartCountAboveFortyStartsWithAllForty) {
    Prepare(QStringLiteral("45"));
    EXPECT_EQ(Model().Numusing, 40);
    StartSending(QStringLiteral("45"));
    EXPECT_EQ(window->StartNumEdit->text(), "40");
    EXPECT_EQ(window->UsingEdit->text(), "40");
    EXPECT_EQ(Model().Numusing, 40);
    window->Timer2Timer();
    EXPECT_EQ(Model().ichar, 40);
    EXPECT_EQ(Model().CurrentChar(), u'/');
    ExpectedSound e = Expect();
    e.Lead().Flush().Elements(u'/').Flush();
    ExpectPlayed(e);
}

// Each bad count is refused with exactly one message and leaves all the watched state as it was,
// first at Prepare and then at Start Sending.
TEST_F(TeachRunTest, BadCountsAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"2.5", "'2.5' is not a valid integer value"},
        {"0", "The number of characters must be at least 1, not '0'."},
        {"-3", "The number of characters must be at least 1, not '-3'."},
    };
    window->Memo1->setPlainText(QStringLiteral("my text"));
    const int height = ClientHeight();
    const QString status = window->StatusText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs->messages.clear();
        // Text that is not a whole number gets the conversion message, and numbers below 1 get the
        // range message.
        Prepare(QString::fromLatin1(c.text));
        EXPECT_EQ(dialogs->messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(window->TeachFlag);
        EXPECT_TRUE(window->Teachbutton->isEnabled());
        EXPECT_FALSE(window->TeachSendButton->isEnabled());
        EXPECT_FALSE(window->Button1->isHidden());
        EXPECT_TRUE(window->StartNumEdit->isHidden());
        EXPECT_TRUE(window->Panel2->isHidden());
        EXPECT_EQ(ClientHeight(), height);
        EXPECT_EQ(window->StatusText(), status);
        EXPECT_EQ(window->Memo1->toPlainText(), "my text");
        EXPECT_EQ(window->UsingEdit->text(), "1");
        EXPECT_FALSE(window->Timer2->isActive());
    }

    Prepare(QStringLiteral("3"));
    ASSERT_TRUE(window->TeachFlag);
    const QString prepared = window->StatusText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs->messages.clear();
        // Timer2 is stopped before each try, so finding it still off afterwards shows that the
        // refused start did not restart it.
        window->Timer2->stop();
        StartSending(QString::fromLatin1(c.text));
        EXPECT_EQ(dialogs->messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(window->TeachGoFlag);
        EXPECT_TRUE(window->TeachSendButton->isEnabled()) << "the learner may try again";
        EXPECT_EQ(window->StatusText(), prepared);
        EXPECT_EQ(window->UsingEdit->text(), "3");
        EXPECT_FALSE(window->Timer2->isActive());
        // Errors[1] still at 1.0 shows that no starting values were written.
        EXPECT_EQ(Model().Errors[1], 1.0);
    }
    // After all the refusals, a good count still starts the run.
    StartSending(QStringLiteral("4"));
    EXPECT_TRUE(window->TeachGoFlag);
    EXPECT_EQ(Model().Numusing, 4);
}

// With the upper-case flag on, both a typed answer and a missed character appear in upper case.
// Once the flag is toggled off, later answers appear as typed.
TEST_F(TeachRunTest, TimeoutAndTranscriptInUpperCase) {
    window->ToggleUppercase1->trigger();
    EXPECT_TRUE(Model().Upperflag);
    Prepare();
    StartSending(QStringLiteral("1"));
    window->Timer2Timer();
    Type('q');
    EXPECT_EQ(window->Memo1->toPlainText(), "Q");
    // One tick after a right answer ends the round. Eight ticks after the next play let that
    // character time out.
    Ticks(1);
    window->Timer2Timer();
    Ticks(8);
    EXPECT_EQ(window->Memo1->toPlainText(), "QQ") << "the missed character in upper case too";
    window->ToggleUppercase1->trigger();
    EXPECT_FALSE(Model().Upperflag) << "a second toggle turns it off";
    window->Timer2Timer();
    Type('Q');
    Type('q');
    EXPECT_EQ(window->Memo1->toPlainText(), "QQQq") << "answers as typed";
}

// Backspace reaches the handler as '\b' and counts as a wrong answer. The value for "z" rises from
// 0.2 to 0.4 and the answer window stays open.
TEST_F(TeachRunTest, BackspaceIsAWrongAnswer) {
    Prepare();
    StartSending(QStringLiteral("3"));
    window->Timer2Timer();
    ASSERT_EQ(Model().CurrentChar(), u'z');
    QTest::keyClick(window->Chart1, Qt::Key_Backspace);
    EXPECT_EQ(window->Charin, u'\b');
    EXPECT_EQ(Model().Errors[3], L2s);
    EXPECT_TRUE(Model().ResponseFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "");
}

// While PauseFlag is set, the answer clock stands still: Delaytime stays 8.0 across 20 ticks, and
// Timer1 keeps running until the pause ends.
TEST_F(TeachRunTest, PauseFreezesTheAnswerClock) {
    Prepare();
    StartSending(QStringLiteral("1"));
    window->Timer2Timer();
    window->Sender->PauseFlag = true;
    Ticks(20);
    EXPECT_EQ(Model().Delaytime, 8.0);
    EXPECT_TRUE(Model().ResponseFlag);
    EXPECT_TRUE(window->Timer1->isActive());
    Type('x'); // still judged while paused
    EXPECT_EQ(Model().Errors[1], 1.0) << "raising 1.0 is refused";
    Type('q');
    EXPECT_EQ(Model().Errors[1], L4);
    Ticks(3);
    EXPECT_TRUE(window->Timer1->isActive()) << "even an answered character waits for the pause";
    window->Sender->PauseFlag = false;
    Ticks(1);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->Timer2->isActive());
}

// Stops the run while the first character is still playing. The Driver acts once the synthesiser
// has started a tone, which shows as DeltaAmp above zero.
TEST_F(TeachRunTest, StopWhileACharacterPlaysOpensNoAnswerWindow) {
    // The window is shown and active so that the focus check at the end means something.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Prepare();
    StartSending(QStringLiteral("5"));
    Driver driver;
    bool heldBack = false;
    // A step that returns false is asked again later. This one waits for the tone, then clicks
    // Stop with the focus that a real click would give.
    driver.Then([&] {
        if (window->Synth->DeltaAmp <= 0)
            return false;                                        // wait for the first tone
        window->TeachStopButton->setFocus(Qt::MouseFocusReason); // as a click gives it
        window->TeachStopButton->click();
        return true;
    });
    driver.Then([&] {
        // Still inside the character: a new run or a send must wait for its end.
        heldBack = !window->Teachbutton->isEnabled() && !window->Sendbutton->isEnabled() &&
                   !window->LoadFile->isEnabled() && window->Teach->Playing;
        return true;
    });
    // This tick plays the character, and the driver's steps run while it plays.
    window->Timer2Timer();
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(heldBack);
    EXPECT_FALSE(Model().ResponseFlag);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_TRUE(window->Teachbutton->isEnabled());
    EXPECT_TRUE(window->Sendbutton->isEnabled());
    EXPECT_TRUE(window->LoadFile->isEnabled());
    EXPECT_TRUE(window->AbortButton->isEnabled());
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith("Your current mastery rating is "))
        << "the report stays as written";
    EXPECT_EQ(QApplication::focusWidget(), window->Chart1) << "not handed on to a text box";
    ExpectedSound e = Expect();
    e.Lead().Flush().Elements(u'0').Flush();
    ExpectPlayed(e); // the character is played to its end
}

// With two starters, the playing character is the second of the order, "7". The key is therefore
// right and is written at once, yet the answer window still opens afterwards.
TEST_F(TeachRunTest, KeyDuringPlayingIsJudgedAgainstThePlayingCharacter) {
    Prepare();
    StartSending(QStringLiteral("2"));
    Driver driver;
    driver.Then([&] {
        if (window->Synth->DeltaAmp <= 0)
            return false;
        QTest::keyClick(window->Chart1, '7');
        return true;
    });
    window->Timer2Timer();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(window->Memo1->toPlainText(), "7");
    // The answer window opens after the playing, whatever was typed during it.
    EXPECT_TRUE(Model().ResponseFlag);
    EXPECT_TRUE(window->Timer1->isActive());
}

// Stopping a run that was prepared but never started still writes a report; right after start-up
// it rates 3.
TEST_F(TeachRunTest, StopWhilePreparedRightAfterStartUpRatesThree) {
    Prepare();
    window->TeachStopButton->click();
    EXPECT_EQ(window->Memo1->toPlainText(),
              "Your current mastery rating is 3\n"
              "When this is 100, you will have mastered all of the characters.");
    // Start Sending is disabled as at start-up, and even a direct call starts nothing.
    EXPECT_FALSE(window->TeachSendButton->isEnabled());
    window->TeachSendButtonClick();
    EXPECT_FALSE(window->TeachGoFlag);
    // The next run plays nothing before its own Start Sending, whatever the flag said.
    window->TeachGoFlag = true;
    Prepare();
    EXPECT_FALSE(window->TeachGoFlag);
    window->Timer2Timer();
    EXPECT_FALSE(window->Timer1->isActive());
    // No sound samples reached the device.
    EXPECT_EQ(device->Samples().size(), 0u);
}

// The menu item shows and hides the order chooser, and each radio item selects an order that
// Prepare copies into the model. Item 0 comes last, so the default order is selected again at the
// end.
TEST_F(TeachRunTest, TeachingOrderMenuAndQuickscreen) {
    EXPECT_TRUE(window->rgTeachString->isHidden());
    window->eachStrings1->trigger();
    EXPECT_FALSE(window->rgTeachString->isHidden());
    window->eachStrings1->trigger();
    EXPECT_TRUE(window->rgTeachString->isHidden());

    const struct {
        int item;
        const char* order;
    } orders[] = {
        {1, "kmrsuaptlowi.njef0y,vg5/q9zh38b?427c1d6x"},
        {2, "abcdefghijklmnopqrstuvwxyz1234567890.,?/"},
        {0, "q7zg098o1jpwlram6bxdyckn23fu45vhsite.,?/"},
    };
    // Each order is prepared and then stopped, so the next Prepare starts from a stopped window.
    for (const auto& o : orders) {
        window->rgTeachStringItems[o.item]->setChecked(true);
        Prepare();
        EXPECT_EQ(Model().Teachstring, QString::fromLatin1(o.order));
        window->TeachStopButton->click();
    }

    // Outside a run, CheckBox2 shows and hides Memo2 directly.
    window->CheckBox2->setChecked(true);
    EXPECT_FALSE(window->Memo2->isHidden());
    window->CheckBox2->setChecked(false);
    EXPECT_TRUE(window->Memo2->isHidden());
}

// When a third character joins the run, Memo2 is hidden and CheckBox2 is unticked, even though the
// box was ticked during the run.
TEST_F(TeachRunTest, ThirdCharacterJoiningHidesTheQuickscreen) {
    Prepare();
    StartSending(QStringLiteral("2"));
    window->CheckBox2->setChecked(true);
    window->Timer2Timer();
    // "7" is the current character with two starters. The right answer lets the next tick bring in
    // a third.
    Type('7');
    Ticks(1); // the third character joins
    EXPECT_EQ(Model().Numusing, 3);
    EXPECT_TRUE(window->Memo2->isHidden());
    EXPECT_FALSE(window->CheckBox2->isChecked());
}

} // namespace
