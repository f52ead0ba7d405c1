// The speed and pitch controls: the cascades between bars, edits and the timing, Enter in
// the edits, Fast Mode and Slow Mode.
#include "support/app_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QCheckBox>
#include <cmath>

using namespace morse;
using morse::test::WindowTest;

namespace {

// Enter gives the edit focus and sends Return, which is what makes edits act on the bars in these
// tests.
class SpeedTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open();
    }
    void Enter(QLineEdit* edit) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace

// At start-up the Fspeed and Speed fields take 12 and 5, and the dit is 0.1 s, the same as 1.2 /
// 12. The later tests show 0.06 s at 20 and 0.03 s at 40.
TEST_F(SpeedTest, StartUpSettlesAtTwelveFiveAndEightHundred) {
    EXPECT_EQ(window->FarnWPM, 12);
    EXPECT_EQ(window->SpeedScrollBar->value(), 12);
    EXPECT_EQ(window->TrueWPM, 0) << "the text-speed bar has not moved yet";
    EXPECT_EQ(window->CspeedScrollbar->value(), 5);
    EXPECT_EQ(window->Freqset, 800);
    EXPECT_FALSE(window->FastFlag);
    EXPECT_DOUBLE_EQ(window->Timing.Fspeed, 12);
    EXPECT_DOUBLE_EQ(window->Timing.Speed, 5);
    EXPECT_DOUBLE_EQ(window->Timing.FFrequency, 800);
    EXPECT_DOUBLE_EQ(window->Timing.FDitLength, 0.1);
    EXPECT_NEAR(window->Timing.Charspace, 1.305263, 5e-7);
    EXPECT_NEAR(window->Timing.Wdspace, 0.568421, 5e-7);
    EXPECT_EQ(window->Timing.Nchar, 3);
    EXPECT_EQ(window->Timing.Nword, 7);
}

TEST_F(SpeedTest, BarsWriteTheirEditsAndRecomputeTheTiming) {
    window->SpeedScrollBar->setValue(35);
    window->CspeedScrollbar->setValue(3);
    EXPECT_EQ(window->SpeedEdit->text(), "35");
    EXPECT_EQ(window->CSpeedEdit->text(), "3");
    EXPECT_EQ(window->TrueWPM, 3);
    // At 35 and 3 only the sum of dit and character space is checked.
    EXPECT_NEAR(window->Timing.FDitLength + window->Timing.Charspace, 2.9901, 5e-5);

    window->CspeedScrollbar->setValue(20);
    window->SpeedScrollBar->setValue(20);
    EXPECT_DOUBLE_EQ(window->Timing.FDitLength, 0.06);
    EXPECT_DOUBLE_EQ(window->Timing.Charspace, 0.12);
    EXPECT_DOUBLE_EQ(window->Timing.Wdspace, 0.24);

    window->Freqscrollbar->setValue(1000);
    EXPECT_EQ(window->Freqedit->text(), "1000");
    EXPECT_DOUBLE_EQ(window->Timing.FFrequency, 1000);
}

// Fast Mode doubles the character-speed edit each time, 5 to 10 to 20, and Slow Mode halves it
// back, 20 to 10 to 5. FastFlag follows the last mode chosen.
TEST_F(SpeedTest, FastModeDoublesTheFieldEachTimeAndSlowModeHalvesIt) {
    window->FastMode1->trigger();
    EXPECT_EQ(window->CSpeedEdit->text(), "10");
    EXPECT_EQ(window->Label2->text(), "6");
    EXPECT_EQ(window->Label9->text(), "40");
    EXPECT_TRUE(window->FastFlag);
    window->FastMode1->trigger();
    EXPECT_EQ(window->CSpeedEdit->text(), "20");
    EXPECT_DOUBLE_EQ(window->Timing.Speed, 20);

    window->SlowMode1->trigger();
    EXPECT_EQ(window->CSpeedEdit->text(), "10");
    EXPECT_EQ(window->Label2->text(), "3");
    EXPECT_EQ(window->Label9->text(), "20");
    EXPECT_FALSE(window->FastFlag);
    window->SlowMode1->trigger();
    EXPECT_EQ(window->CSpeedEdit->text(), "5");
}

// An odd field halves downwards to a whole number, never below 1, so the timing never fails.
TEST_F(SpeedTest, SlowModeOnAnOddSpeedWritesAWholeNumber) {
    // Halving rounds down and stops at 1: 5 gives 2, 7 gives 3, 3 gives 1 and 1 stays 1.
    const struct {
        int from;
        const char* to;
    } cases[] = {{5, "2"}, {7, "3"}, {3, "1"}, {1, "1"}};
    for (const auto& c : cases) {
        window->CSpeedEdit->setText(QString::number(c.from));
        window->SlowMode1->trigger();
        EXPECT_EQ(window->CSpeedEdit->text(), c.to) << c.from;
        EXPECT_DOUBLE_EQ(window->Timing.Speed, QString(c.to).toInt());
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_TRUE(std::isfinite(window->Timing.FDitLength));
}

// In Fast Mode, Enter moves the bar to the edit's value and doubles the edit: 10 to 20, then 40.
// The bar stops at 20, while the timing still runs at 40, with a 0.03 s dit.
TEST_F(SpeedTest, EnterInFastModeClimbsUntilTheBarStopsAtTwenty) {
    window->FastMode1->trigger();
    EXPECT_EQ(window->CSpeedEdit->text(), "10");
    Enter(window->CSpeedEdit);
    EXPECT_EQ(window->CspeedScrollbar->value(), 10);
    EXPECT_EQ(window->CSpeedEdit->text(), "20");
    Enter(window->CSpeedEdit);
    EXPECT_EQ(window->CSpeedEdit->text(), "40");
    Enter(window->CSpeedEdit);
    EXPECT_EQ(window->CspeedScrollbar->value(), 20);
    EXPECT_EQ(window->CSpeedEdit->text(), "40");
    EXPECT_DOUBLE_EQ(window->Timing.FDitLength, 0.03) << "plain timing at 40 WPM";
}

TEST_F(SpeedTest, EnterInTheFrequencyEditMovesTheBar) {
    window->Freqedit->setText(QStringLiteral("650"));
    EXPECT_EQ(window->Freqscrollbar->value(), 800) << "the edit alone moves nothing";
    Enter(window->Freqedit);
    EXPECT_EQ(window->Freqscrollbar->value(), 650);
    EXPECT_DOUBLE_EQ(window->Timing.FFrequency, 650);
    // 2000 lies above the bar's range. The bar holds at 1000 and writes 1000 back into the edit.
    window->Freqedit->setText(QStringLiteral("2000"));
    Enter(window->Freqedit);
    EXPECT_EQ(window->Freqscrollbar->value(), 1000) << "held at the end of its range";
    EXPECT_EQ(window->Freqedit->text(), "1000");
}

TEST_F(SpeedTest, ANonNumericFieldIsReportedAndTheTimingKeepsItsValues) {
    const double before = window->Timing.FDitLength;
    window->CSpeedEdit->setText(QStringLiteral("fast"));
    // Guard runs SetSpeed and turns its failure into a single dialog message; the timing keeps its
    // earlier values.
    window->Guard([this] { window->SetSpeed(); });
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0], "'fast' is not a valid integer value");
    EXPECT_DOUBLE_EQ(window->Timing.FDitLength, before);
}

TEST_F(SpeedTest, HarmonicsBoxRebuildsTheWaveformWithTheSquareWaveBox) {
    window->SpinEdit3->setValue(0);
    // With no harmonics, entry 256 of the 1024-entry table is a quarter turn, where the sine is 1.
    EXPECT_NEAR(window->Synth->SineTab[256], 1.0, 1e-9);
    window->CheckBox3->setChecked(true);
    EXPECT_NEAR(window->Synth->SineTab[100], std::sin(100 * 6.283185308 / 1024), 1e-12)
        << "ticking Square Wave alone changes nothing";
    window->SpinEdit3->setValue(2);
    // Two harmonics with Square Wave ticked give flat tops at +1 and -1.
    EXPECT_EQ(window->Synth->SineTab[100], 1.0);
    EXPECT_EQ(window->Synth->SineTab[600], -1.0);
}
