// Sending the main box as Morse, checked as the exact stream of samples handed to the sound
// output, with the main box, the progress box and the status line afterwards.
#include "support/app_fixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QScrollBar>

using namespace morse;
using morse::test::Driver;
using morse::test::ExpectedSound;
using morse::test::WindowTest;

namespace {

// Each test opens the main window first. The checks placed right after Send() expect the send to
// have finished by the time the click returns, with Driver steps acting during it.
class SendTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open();
    }
    void Send(const QString& text) {
        window->Memo1->setPlainText(text);
        window->Sendbutton->click();
    }
    // The synthesizer is inside a tone (not a silence) of the character at `position`.
    bool InToneOf(int position) const {
        // The tests pass 1 for the first character of the text, and 2 for B in "AB". A positive
        // DeltaAmp marks a tone rather than a gap.
        return window->Sender->FmessagePos == position && window->Synth->DeltaAmp > 0;
    }
    // A pause toggle is accepted only 500 ms after the last one.
    void ClickPauseLater() {
        // Moves the fake clock 1000 ms ahead, past the 500 ms guard, before the toggle.
        clock->Advance(1000);
        window->btnPause->click();
    }
    // The start-up settings: 12 and 5 on the two speed bars and 800 on the pitch bar.
    ExpectedSound Expect() const { return ExpectedSound(12, 5, 800); }
};

} // namespace

TEST_F(SendTest, AB) {
    Send("AB");
    ExpectedSound e = Expect();
    // A is dit dah (Element 1, then 3) and B is dah dit dit dit. Each character ends with a
    // character space.
    e.Lead().Element(1).Element(3).CharSpace();
    e.Element(3).Element(1).Element(1).Element(1).CharSpace();
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "AB");
    EXPECT_EQ(window->edit2->toPlainText(), "AB");
    EXPECT_EQ(window->StatusText(), "The main box shows the text actually sent.");
    EXPECT_TRUE(window->Sendbutton->isEnabled());
    EXPECT_TRUE(window->LoadFile->isEnabled());
    EXPECT_TRUE(window->Teachbutton->isEnabled());
    EXPECT_FALSE(window->Sender->SendFlag);
}

TEST_F(SendTest, TwoAtSignsAreFortyEvenDitsWithoutCharacterSpace) {
    // Each '@' is expected to sound as twenty equal dits with no character space, so "@@" gives
    // forty dits in a row.
    Send("@@");
    ExpectedSound e = Expect();
    e.Lead();
    for (int i = 0; i < 40; ++i)
        e.Element(1);
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "@@");
}

TEST_F(SendTest, DitsMenuFillsTheBoxWithTenAtSigns) {
    window->Dits1->trigger();
    EXPECT_EQ(window->Memo1->toPlainText(), "@@@@@@@@@@");
}

TEST_F(SendTest, LowerCaseSoundsAsUpperCaseAndKeepsItsCase) {
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    Send("ab c\nd");
    ExpectedSound e(20, 20, 800);
    // The sound follows the upper-case text with the newline sent as CR LF, while both boxes keep
    // the lower case and the plain newline.
    e.Lead().Text(QStringLiteral("AB C\r\nD"));
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "ab c\nd");
    EXPECT_EQ(window->edit2->toPlainText(), "ab c\nd");
    EXPECT_EQ(window->Sender->sentstring, "ab c\r\nd") << "a line break counts as CR LF";
}

TEST_F(SendTest, StatusDuringSendingAndButtonsDisabled) {
    // Each Then step keeps returning false until its condition holds, and returns true once it has
    // acted. checked proves the step ran at all.
    Driver driver;
    bool checked = false;
    driver.Then([&] {
        EXPECT_EQ(window->StatusText(), "You can stop sending with the <Abort/Show text> button");
        EXPECT_FALSE(window->Sendbutton->isEnabled());
        EXPECT_FALSE(window->LoadFile->isEnabled());
        EXPECT_FALSE(window->Teachbutton->isEnabled()) << "no teaching run during a send";
        EXPECT_TRUE(window->AbortButton->isEnabled());
        checked = true;
        return true;
    });
    Send("E");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(window->Teachbutton->isEnabled());
}

// In "A|B" the bar is position 2 and B is position 3. The bar adds a second character space and is
// left out of the progress box, giving "AB".
TEST_F(SendTest, BarPausesAfterItsCharacterSpaceAndUnpauseSendsTheRest) {
    Driver driver;
    QString progressInPause;
    driver.Then([&] {
        if (!window->Sender->PauseFlag)
            return false;
        EXPECT_EQ(window->btnPause->text(), "&Unpause");
        return true;
    });
    driver.Then([&] {
        // Still waiting before the first element of B.
        if (window->Sender->FmessagePos != 3)
            return false;
        progressInPause = window->edit2->toPlainText();
        ClickPauseLater();
        return true;
    });
    Send("A|B");
    EXPECT_EQ(progressInPause, "A");
    EXPECT_EQ(window->btnPause->text(), "&Pause");
    ExpectedSound e = Expect();
    e.Lead().Elements('A').CharSpace().CharSpace().Elements('B').CharSpace();
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "A|B");
    EXPECT_EQ(window->edit2->toPlainText(), "AB");
}

// With the clock stopped, the second bar falls inside the 500 ms guard and is ignored. The send
// pauses once, and the step releases it at position 4 or later.
TEST_F(SendTest, TwoBarsWithin500MsToggleOnlyOnce) {
    // The fake clock stands still, so the second bar comes 0 ms after the first.
    Driver driver;
    driver.Then([&] {
        if (!window->Sender->PauseFlag || window->Sender->FmessagePos < 4)
            return false;
        ClickPauseLater();
        return true;
    });
    Send("A||B");
    EXPECT_EQ(window->Memo1->toPlainText(), "A||B");
    EXPECT_TRUE(driver.Done()) << "the send paused once and waited";
}

// With the pause set to five characters, the toggle comes at position 6, the space after O. The
// wait then happens at 7, before W, with "HELLO " already shown.
TEST_F(SendTest, PauseAfterFiveCharactersWaitsBeforeTheNextElement) {
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    window->sePauseValue->setValue(5);
    Driver driver;
    QString progressInPause;
    int positionInPause = 0;
    driver.Then([&] {
        if (!window->Sender->PauseFlag)
            return false;
        positionInPause = window->Sender->FmessagePos;
        // Let the loop reach its wait: the space after O is played first.
        return true;
    });
    driver.Then([&] {
        if (window->Sender->FmessagePos != 7)
            return false;
        progressInPause = window->edit2->toPlainText();
        ClickPauseLater();
        return true;
    });
    Send("HELLO WORLD");
    EXPECT_EQ(positionInPause, 6) << "toggled after the fifth character, O";
    EXPECT_EQ(progressInPause, "HELLO ");
    ExpectedSound e(20, 20, 800);
    e.Lead().Text(QStringLiteral("HELLO WORLD"));
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "HELLO WORLD");
}

// Pause during H, then click at document position 6, just before the W, which sets NewMessagePos
// to 7. After the resume W is counted but not sounded, the main box keeps only "WORLD", and
// FirstResume is cleared.
TEST_F(SendTest, ContinueFromTheClickedPosition) {
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    window->cbResumeFromCursor->setChecked(true);
    window->show();
    Driver driver;
    driver.Then([&] {
        if (!InToneOf(1))
            return false;
        window->btnPause->click(); // during the first dit of H
        return true;
    });
    driver.Then([&] {
        if (!window->Sender->Waiting())
            return false;
        // A click just before the W.
        QTextCursor c(window->Memo1->document());
        c.setPosition(6);
        const QPoint at = window->Memo1->cursorRect(c).center();
        QTest::mouseClick(window->Memo1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(window->Sender->NewMessagePos, 7);
        EXPECT_TRUE(window->Sender->FirstResume);
        ClickPauseLater();
        return true;
    });
    Send("HELLO WORLD");
    ExpectedSound e(20, 20, 800);
    // H's other dits still play; W is recorded without being sounded; O follows.
    e.Lead().Elements('H').CharSpace().Text(QStringLiteral("ORLD"));
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "WORLD");
    EXPECT_FALSE(window->Sender->FirstResume);
}

// Pauses after every second character; each resume trims the progress box to the last two
// sent characters once it holds at least "Clear after X chars" of them (0: empties it).
TEST_F(SendTest, ClearAfterPauseTrimsTheProgressBox) {
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    window->cbClearAfterPause->setChecked(true);
    const struct {
        int clearAfter;
        const char* progress;
    } cases[] = {{2, "CDE"}, {0, "E"}, {5, "ABCDE"}};
    for (const auto& c : cases) {
        window->seClearAfterChars->setValue(c.clearAfter);
        window->sePauseValue->setValue(2);
        Driver driver;
        // The step always returns false, so it stays active for the whole send and releases every
        // automatic pause.
        driver.Then([&] {
            clock->Advance(5); // time passes between the automatic toggles
            if (window->Sender->Waiting())
                ClickPauseLater();
            return false;
        });
        Send("ABCDE");
        EXPECT_EQ(window->edit2->toPlainText(), c.progress) << c.clearAfter;
        EXPECT_EQ(window->Memo1->toPlainText(), "ABCDE");
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// The abort comes during B's first tone. B is still finished, as the expected sound shows, while
// the box shows "A" at once and Send and Teach stay disabled until the loop ends.
TEST_F(SendTest, AbortInTheMiddleOfACharacterFinishesItAndShowsWhatWasSent) {
    Driver driver;
    bool sendDisabledAfterAbort = false;
    driver.Then([&] {
        if (!InToneOf(2))
            return false;
        window->AbortButton->click();
        EXPECT_EQ(window->StatusText(), "The box shows only the text that was sent.");
        EXPECT_EQ(window->Memo1->toPlainText(), "A");
        sendDisabledAfterAbort = !window->Sendbutton->isEnabled() && !window->Teachbutton->isEnabled();
        return true;
    });
    Send("AB");
    EXPECT_TRUE(sendDisabledAfterAbort) << "no second send may start inside the first";
    ExpectedSound e = Expect();
    e.Lead().Elements('A').CharSpace().Elements('B').CharSpace();
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "A");
    EXPECT_EQ(window->StatusText(), "The main box shows the text actually sent.");
    EXPECT_TRUE(window->Sendbutton->isEnabled());
}

// Aborting in the pause also resets the pause button and PauseFlag. A was still sounding, so
// nothing counts as sent.
TEST_F(SendTest, AbortWhilePausedReleasesThePause) {
    Driver driver;
    driver.Then([&] {
        if (!InToneOf(1))
            return false;
        window->btnPause->click();
        return true;
    });
    driver.Then([&] {
        if (!window->Sender->Waiting())
            return false;
        window->AbortButton->click();
        return true;
    });
    Send("AB");
    EXPECT_EQ(window->btnPause->text(), "&Pause");
    EXPECT_FALSE(window->Sender->PauseFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "") << "A was still being sounded when aborted";
}

// Abort with no send running replaces the main box with sentstring, which was just emptied.
TEST_F(SendTest, AbortWhileIdleShowsTheLastSentText) {
    Send("E");
    window->Memo1->setPlainText(QStringLiteral("loaded text"));
    window->Sender->sentstring.clear(); // as a load does
    window->AbortButton->click();
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    EXPECT_EQ(window->StatusText(), "The box shows only the text that was sent.");
    EXPECT_TRUE(window->Sendbutton->isEnabled());
}

TEST_F(SendTest, EmptyBoxPlaysOnlyTheLeadingSilence) {
    Send("");
    ExpectedSound e = Expect();
    e.Lead();
    ExpectPlayed(e);
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    EXPECT_EQ(window->StatusText(), "The main box shows the text actually sent.");
}

// Both settings form the dit at 12 WPM; only the gaps after the first tone change.
TEST_F(SendTest, SpeedChangeMidSendAppliesFromTheNextSilence) {
    // The character bar is set to 12 during T's first tone. The whole expected sound uses 12 and
    // 12, since the dit already matches and only the later gaps change.
    Driver driver;
    driver.Then([&] {
        if (!InToneOf(1))
            return false;
        window->CspeedScrollbar->setValue(12);
        return true;
    });
    Send("TT");
    ExpectedSound e(12, 12, 800);
    e.Lead().Text(QStringLiteral("TT"));
    ExpectPlayed(e);
}

// close() during the pause leaves the window open and paused. After the release, the window hides
// once the send loop ends.
TEST_F(SendTest, ClosingWhilePausedWaitsForTheReleaseThenCloses) {
    window->show();
    Driver driver;
    bool openWhilePaused = false;
    driver.Then([&] {
        if (!InToneOf(1))
            return false;
        window->btnPause->click();
        return true;
    });
    driver.Then([&] {
        if (!window->Sender->Waiting())
            return false;
        window->close();
        openWhilePaused = window->isVisible() && window->Sender->PauseFlag;
        ClickPauseLater();
        return true;
    });
    Send("EEEE");
    // Waits at most 20 times 10 ms for the window to hide.
    for (int i = 0; i < 20 && window->isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(openWhilePaused);
    EXPECT_FALSE(window->isVisible()) << "the window closes once the send has ended";
    // The wait was before the second E, which still plays; the loop ends at its next check.
    EXPECT_EQ(window->Memo1->toPlainText(), "EE");
}

TEST_F(SendTest, CloseButtonReleasesAPauseAndCloses) {
    window->show();
    Driver driver;
    driver.Then([&] {
        if (!InToneOf(1))
            return false;
        window->btnPause->click();
        return true;
    });
    driver.Then([&] {
        if (!window->Sender->Waiting())
            return false;
        // The Close button releases the pause by itself, with no separate click on Pause.
        window->btnClose->click();
        return true;
    });
    Send("EEEE");
    for (int i = 0; i < 20 && window->isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Sender->PauseFlag);
}

// Once the clock is moved a minute ahead at the second E, the timed pause waits for the next
// space, position 3. The last step releases it at position 4.
TEST_F(SendTest, MinutesPauseTogglesAtASpaceOnceDue) {
    window->SpeedScrollBar->setValue(20);
    window->CspeedScrollbar->setValue(20);
    window->sePauseMins->setValue(1);
    Driver driver;
    int positionAtPause = 0;
    driver.Then([&] {
        if (window->Sender->FmessagePos != 2)
            return false;
        clock->Advance(60'000); // a minute has passed during the first word
        return true;
    });
    driver.Then([&] {
        if (!window->Sender->PauseFlag)
            return false;
        positionAtPause = window->Sender->FmessagePos;
        return true;
    });
    driver.Then([&] {
        if (window->Sender->FmessagePos != 4)
            return false;
        ClickPauseLater();
        return true;
    });
    Send("EE EE");
    EXPECT_EQ(positionAtPause, 3) << "toggled at the space";
    EXPECT_EQ(window->Memo1->toPlainText(), "EE EE");
}
