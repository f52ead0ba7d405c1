// The window side of a teaching run: the error histogram and its panel, the keystroke hook
// that judges keys typed in any window exactly once, and where the keyboard focus goes.
#include "support/app_fixture.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDeadlineTimer>
#include <QLegend>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QValueAxis>

using namespace morse;
using morse::test::TeachWindowTest;

namespace {

constexpr double L4 = 0.8;
constexpr double L3 = 0.6000000000000001;
constexpr double L2 = 0.4000000000000001;

class TeachWindowSideTest : public TeachWindowTest {
protected:
    ErrorHistogram& Histogram() { return window->Teach->Histogram(); }
    std::vector<double> Bars() {
        std::vector<double> v;
        for (int i = 0; i < Histogram().Set()->count(); ++i)
            v.push_back(Histogram().Set()->at(i));
        return v;
    }
    int ClientHeight() const { return window->ClientSize().height(); }
};

TEST_F(TeachWindowSideTest, HistogramIsOneLimeSeriesOfFortyBarsOnFixedAxes) {
    auto* view = qobject_cast<QChartView*>(window->Chart1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), window->Panel2);
    QChart* chart = view->chart();
    ASSERT_EQ(chart, Histogram().Chart());
    ASSERT_EQ(chart->series().size(), 1);
    auto* series = qobject_cast<QBarSeries*>(chart->series().front());
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->barSets().size(), 1);
    EXPECT_EQ(series->barSets().front()->count(), 40);
    EXPECT_EQ(series->barSets().front()->color(), QColor(0, 255, 0));
    EXPECT_FALSE(series->isLabelsVisible()) << "no value marks";
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_FALSE(chart->isPlotAreaBackgroundVisible()) << "the back wall is not filled";
    EXPECT_EQ(chart->title(), "") << "the title is not drawn";
    EXPECT_EQ(view->windowTitle(), "Error Histogram");

    const auto bottom = chart->axes(Qt::Horizontal);
    const auto left = chart->axes(Qt::Vertical);
    ASSERT_EQ(bottom.size(), 1);
    ASSERT_EQ(left.size(), 1);
    auto* x = qobject_cast<QValueAxis*>(bottom.front());
    auto* y = qobject_cast<QValueAxis*>(left.front());
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->min(), -1.0);
    EXPECT_EQ(x->max(), 40.0);
    EXPECT_EQ(y->min(), 0.0);
    EXPECT_EQ(y->max(), 1.1);
}

TEST_F(TeachWindowSideTest, BarsFollowTheErrorValuesAndCarryCharactersOnlyAfterTheStop) {
    Prepare(QStringLiteral("3"));
    EXPECT_EQ(Bars(), std::vector<double>(40, 1.0));
    EXPECT_TRUE(Histogram().BottomAxis()->categoriesLabels().isEmpty()) << "no labels while set";

    StartSending(QStringLiteral("3"));
    std::vector<double> expected(40, 1.0);
    expected[0] = expected[1] = expected[2] = 0.2;
    EXPECT_EQ(Bars(), expected);
    EXPECT_TRUE(Histogram().BottomAxis()->categoriesLabels().isEmpty());

    window->Timer2Timer();
    QTest::keyClick(window->Chart1, 'x'); // wrong twice: the third character goes up two levels
    QTest::keyClick(window->Chart1, 'x');
    EXPECT_EQ(Bars(), expected) << "the histogram follows at the advance tick";
    QTest::keyClick(window->Chart1, 'z'); // right: one level down
    Ticks(1); // advance: values drawn, then the fourth character joins at 1.0
    expected[2] = L2;
    EXPECT_EQ(Bars(), expected);
    EXPECT_TRUE(Histogram().BottomAxis()->categoriesLabels().isEmpty());

    window->TeachStopButton->click();
    const QStringList labels = Histogram().BottomAxis()->categoriesLabels();
    ASSERT_EQ(labels.size(), 40);
    EXPECT_EQ(labels.front(), "Q");
    EXPECT_EQ(labels.join(QString()), "Q7ZG098O1JPWLRAM6BXDYCKN23FU45VHSITE.,?/");
    // Each character stands under its own bar: bar i sits at X = i.
    for (int i = 0; i < 40; ++i) {
        const QString& l = labels[i];
        EXPECT_LT(Histogram().BottomAxis()->startValue(l), i);
        EXPECT_GT(Histogram().BottomAxis()->endValue(l), i);
    }

    // The next run takes the labels away again.
    Prepare();
    EXPECT_TRUE(Histogram().BottomAxis()->categoriesLabels().isEmpty());
    EXPECT_EQ(Bars(), std::vector<double>(40, 1.0));
}

TEST_F(TeachWindowSideTest, KochOrderLabelsStartWithK) {
    window->rgTeachStringItems[1]->setChecked(true);
    Prepare();
    window->TeachStopButton->click();
    EXPECT_EQ(Histogram().BottomAxis()->categoriesLabels().join(QString()),
              "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X");
}

TEST_F(TeachWindowSideTest, PanelGrowsTheWindowOnceAndStaysAfterTheStop) {
    const int before = ClientHeight();
    EXPECT_EQ(before, 408);
    EXPECT_TRUE(window->Panel2->isHidden());
    Prepare();
    EXPECT_EQ(ClientHeight(), before + 100);
    EXPECT_FALSE(window->Panel2->isHidden());
    EXPECT_EQ(window->Panel2->geometry().bottom() + 1, window->centralWidget()->height())
        << "the panel sits at the bottom, above the status bar";
    EXPECT_EQ(window->Chart1->size(), window->Panel2->size()) << "the chart fills the panel";
    window->TeachStopButton->click();
    EXPECT_EQ(ClientHeight(), before + 100);
    EXPECT_FALSE(window->Panel2->isHidden());
    Prepare();
    EXPECT_EQ(ClientHeight(), before + 100) << "no second growth";
}

// A second top-level window of the program, like the notepad: a text line that takes
// characters and a pad that ignores them, so that Qt passes its keys on to the window.
struct OtherWindow {
    OtherWindow() {
        line = new QLineEdit(&top);
        pad = new QWidget(&top);
        pad->setFocusPolicy(Qt::StrongFocus);
    }
    QWidget top;
    QLineEdit* line;
    QWidget* pad;
};

TEST_F(TeachWindowSideTest, KeysInAnyWindowAreJudgedExactlyOnce) {
    Prepare(); // while prepared, keys are judged against the first character, "q"
    OtherWindow other;
    struct Step {
        QWidget* target;
        double error;
        const char* transcript;
    };
    const Step steps[] = {
        {other.pad, L4, "q"},    // ignored by the pad, offered to its window as well
        {other.line, L3, "qq"},  // taken by the text line
        {&other.top, L2, "qqq"}, // straight to the window that last saw a passed-on key
        {window->sePauseValue, 0.20000000000000007, "qqqq"}, // a spin box passes keys inside
        {window->Memo1, 0.20000000000000007, "qqqqq"},       // the transcript box itself
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.target->metaObject()->className());
        QTest::keyClick(s.target, 'q');
        EXPECT_EQ(window->Charin, u'q');
        EXPECT_EQ(Model().Errors[1], s.error);
        // The transcript box also receives what is typed into it; count the judged answers.
        QString transcript = window->Memo1->toPlainText();
        if (s.target == window->Memo1)
            transcript.chop(1);
        EXPECT_EQ(transcript, QString::fromLatin1(s.transcript));
    }
    EXPECT_EQ(other.line->text(), "q") << "the key still reaches the control";
}

TEST_F(TeachWindowSideTest, KeysOutsideARunAreStoredButNotJudged) {
    QTest::keyClick(window->Memo1, 'k');
    EXPECT_EQ(window->Charin, u'k');
    EXPECT_EQ(window->Memo1->toPlainText(), "k");
    Prepare();
    window->TeachStopButton->click();
    const QString report = window->Memo1->toPlainText();
    QTest::keyClick(window->Chart1, 'q');
    EXPECT_EQ(window->Charin, u'q');
    EXPECT_EQ(window->Memo1->toPlainText(), report);
    EXPECT_EQ(Model().Errors[1], 1.0);
}

TEST_F(TeachWindowSideTest, FocusNeverStaysInATextBoxOnceSendingStarts) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Teachbutton->setFocus();
    Prepare();
    EXPECT_EQ(QApplication::focusWidget(), window->StartNumEdit)
        << "the status text asks for the start count next";

    // Start Sending by its accelerator leaves the focus where it was: in the count box.
    window->StartNumEdit->setText(QStringLiteral("2"));
    QTest::keyClick(window->StartNumEdit, Qt::Key_E, Qt::AltModifier);
    // The accelerator presses the button visibly: the click follows a moment later.
    QDeadlineTimer deadline(5000);
    while (!window->TeachGoFlag && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window->TeachGoFlag);
    EXPECT_EQ(window->Memo1->toPlainText(), "") << "an accelerator is no answer";
    EXPECT_EQ(QApplication::focusWidget(), window->Chart1);
    window->Timer2Timer();
    const QString count = window->StartNumEdit->text();
    QTest::keyClick(QApplication::focusWidget(), '7');
    EXPECT_EQ(window->StartNumEdit->text(), count) << "the answer stays out of the count box";
    EXPECT_EQ(window->Memo1->toPlainText(), "7") << "only the judged answer is written";

    window->TeachStopButton->click();
    EXPECT_EQ(QApplication::focusWidget(), window->Teachbutton);

    // Started with a click on the button itself: the disabled button hands the focus on.
    Prepare();
    window->TeachSendButton->setFocus();
    StartSending(QStringLiteral("1"));
    ASSERT_TRUE(window->TeachGoFlag);
    EXPECT_EQ(QApplication::focusWidget(), window->Chart1);
    window->hide();
}

} // namespace
