// The teaching run on the main window: preparing, starting and stopping a run, the two
// timers, playing one character, the keystroke hook and the error histogram.
#include "app/mainwindow.h"

#include "app/teachingrun.h"
#include "audio/outsound.h"
#include "engine/convert.h"
#include "teach/mastery.h"
#include "teach/teachorders.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace morse {

namespace {

/// A count of characters to teach: a whole number of at least 1 (above 40 is limited later).
/// Throws with the message the learner sees, before the caller has changed anything.
int TeachCount(const QString& text) {
    const int count = StrToInt(text);
    if (count < 1)
        throw std::runtime_error(
            QStringLiteral("The number of characters must be at least 1, not '%1'.")
                .arg(text)
                .toStdString());
    return count;
}

} // namespace

/// Marks a character as playing for the life of the scope.
class TForm1::PlayingScope {
public:
    explicit PlayingScope(TForm1& window) : window_(window) { window_.Teach->Playing = true; }
    ~PlayingScope() {
        TeachingRun& run = *window_.Teach;
        run.Playing = false;
        if (run.StoppedWhilePlaying) {
            run.StoppedWhilePlaying = false;
            if (!window_.TeachFlag)
                window_.enableAfterTeaching();
        }
    }
    PlayingScope(const PlayingScope&) = delete;
    PlayingScope& operator=(const PlayingScope&) = delete;

private:
    TForm1& window_;
};

void TForm1::buildHistogram() {
    auto* view = new QChartView(Panel2);
    view->setObjectName(QStringLiteral("Chart1"));
    view->setRenderHint(QPainter::Antialiasing, false);
    // Takes the focus during a run, where typed answers change nothing (see focusAwayFromText).
    view->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    Chart1 = view;
}

void TForm1::connectTeachHandlers() {
    on(Teachbutton, &QPushButton::clicked, &TForm1::TeachbuttonClick);
    on(TeachSendButton, &QPushButton::clicked, &TForm1::TeachSendButtonClick);
    on(TeachStopButton, &QPushButton::clicked, &TForm1::TeachStopButtonClick);
    on(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    on(Timer2, &QTimer::timeout, &TForm1::Timer2Timer);
    on(CheckBox2, &QCheckBox::toggled, &TForm1::CheckBox2Click);
    on(eachStrings1, &QAction::triggered, &TForm1::eachStrings1Click);
}

// Typed answers are also delivered to the focused control. Once Start Sending is disabled
// they must not land in the transcript or the start count box, nor on a button that a typed
// space would press (Stop Teach): the histogram takes the focus and ignores them.
void TForm1::focusAwayFromText() {
    Chart1->setFocus(Qt::OtherFocusReason);
}

void TForm1::TeachbuttonClick() {
    // The in-use count is a copy of the start count: checked before anything changes, so a
    // refused count leaves the window as it was for the learner to correct.
    const int inUse = TeachCount(StartNumEdit->text());

    if (!Memo2->isHidden()) {
        Memo2->hide();
        CheckBox2->setChecked(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Label11),
                       static_cast<QWidget*>(Edit1), static_cast<QWidget*>(CheckBox1)})
        w->hide();
    CheckBox1->setChecked(true);
    CheckBox1Click();
    TeachFlag = true;
    // A Start Sending left over from a run stopped while prepared must not start this one.
    TeachGoFlag = false;
    StartNumLabel->show();
    StartNumEdit->show();
    Label18->show();
    TeachSendButton->setEnabled(true);
    UsingEdit->setText(StartNumEdit->text());
    SetPanel2Shown(true);
    int order = 0;
    for (int i = 0; i < 3; ++i) {
        if (rgTeachStringItems[i]->isChecked())
            order = i;
    }
    Teach->Model.Prepare(TeachOrderString(order), inUse);
    Memo1->clear();
    ShowErrorHistogram();
    Timer2->start();
    Teachbutton->setEnabled(false);
    LoadFile->setEnabled(false);
    Sendbutton->setEnabled(false);
    AbortButton->setEnabled(false);
    TeachSendButton->setEnabled(true);
    TeachStopButton->setEnabled(true);
    SetStatus(
        QStringLiteral("Enter number of characters to start, then press <Start Sending> button."));
    // The disabled Start Teach button gives up the focus; the status text asks for the count.
    StartNumEdit->setFocus(Qt::OtherFocusReason);
    StartNumEdit->selectAll();
}

void TForm1::TeachSendButtonClick() {
    // Only a prepared run can start (the button is disabled otherwise; this keeps a stray
    // click from setting the starting values of a run that is not there).
    if (!TeachFlag || TeachGoFlag)
        return;
    int count = TeachCount(StartNumEdit->text());

    SetStatus(QStringLiteral(
        "Type each character you hear, or wait:  Press <Stop Teach> button to stop."));
    Timer2->start();
    if (count > LearningModel::MaxPositions) {
        count = LearningModel::MaxPositions;
        StartNumEdit->setText(QString::number(count));
    }
    UsingEdit->setText(StartNumEdit->text());
    Teach->Model.Start(count);
    ShowErrorHistogram();
    TeachGoFlag = true;
    focusAwayFromText();
    TeachSendButton->setEnabled(false);
    UsingEdit->show();
    Label10->show();
}

void TForm1::TeachStopButtonClick() {
    TeachFlag = false;
    for (QWidget* w : {static_cast<QWidget*>(Label10), static_cast<QWidget*>(StartNumEdit),
                       static_cast<QWidget*>(Label18), static_cast<QWidget*>(StartNumLabel)})
        w->hide();
    Memo1->show();
    CheckBox1->show();
    TeachGoFlag = false;
    Timer1->stop();
    Timer2->stop();
    ShowErrorHistogram();
    // While a character is still sounding, starting a send or another run inside it would
    // mix two players on one output; those buttons follow when the character has ended.
    if (Teach->Playing)
        Teach->StoppedWhilePlaying = true;
    else
        enableAfterTeaching();
    Button1->show();
    Label11->show();
    Edit1->show();
    UsingEdit->hide();
    // As at start-up: a Start Sending pressed now would have no run to start.
    TeachSendButton->setEnabled(false);
    TeachStopButton->setEnabled(false);
    SetMemo1Text(MasteryReport(MasteryRating(Teach->Model.AverageError, Teach->Model.Numusing))
                     .join(QStringLiteral("\r\n")));
    Memo2->hide();
    CheckBox2->setChecked(false);
    SetStatus(QStringLiteral("Here's how you did.  I'm Ready to go again."));
    if (Teachbutton->isEnabled())
        Teachbutton->setFocus(Qt::OtherFocusReason);
    else
        focusAwayFromText(); // the disabled Stop button would hand it to the next text box
}

void TForm1::enableAfterTeaching() {
    Teachbutton->setEnabled(true);
    LoadFile->setEnabled(true);
    Sendbutton->setEnabled(true);
    AbortButton->setEnabled(true);
}

void TForm1::Timer1Timer() {
    if (Sender->PauseFlag)
        return;
    if (!Teach->Model.AnswerClockTick())
        return;
    Teach->Model.ComputeErrorStats();
    ShowErrorHistogram();
    Teach->Model.IntroductionCheck();
    Timer1->stop();
    Timer2->start();
}

void TForm1::Timer2Timer() {
    Timer2->stop();
    if (!TeachFlag || !TeachGoFlag)
        return;
    Teach->Model.ChooseNextChar();
    PlayTeachChar();
    // A stop may have come in while the character was playing: no answer window then.
    if (TeachFlag && TeachGoFlag) {
        Teach->Model.OpenAnswerWindow();
        Timer1->start();
    }
}

void TForm1::PlayTeachChar() {
    // However the playing ends (a device error included), a stop that came in meanwhile gets
    // the buttons it held back.
    const PlayingScope playing(*this);
    const QString elements = CharToCode(QString(AsciiUpper(Teach->Model.CurrentChar())));
    // The dit length is read afresh for every note: the speed controls stay live.
    PlayNote(Timing.FFrequency, 3 * Timing.FDitLength, 0);
    OutSound1->Flush();
    for (QChar element : elements) {
        PlayNote(Timing.FFrequency, element.digitValue() * Timing.FDitLength,
                 TextSender::ToneAmplitude);
        PlayNote(Timing.FFrequency, Timing.FDitLength, 0);
    }
    OutSound1->Flush();
}

void TForm1::CheckBox2Click() {
    Memo2->setVisible(CheckBox2->isChecked());
}

void TForm1::eachStrings1Click() {
    rgTeachString->setVisible(rgTeachString->isHidden());
}

void TForm1::ShowErrorHistogram() {
    Teach->ShowHistogram(!TeachFlag);
}

void TForm1::AppMessageHook(QChar typed) {
    Charin = typed;
    if (TeachFlag)
        Teach->Model.JudgeKeystroke(typed.unicode());
}

} // namespace morse
