// Speed and pitch controls, and the tone controls: each edit is the value of record, and
// every change runs the cascade of reactions that keeps bars, edits and timing in step.
#include "app/mainwindow.h"

#include "engine/convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>

namespace morse {

void TForm1::SetSpeed() {
    morse::SetSpeed(Timing, SpeedEdit->text(), CSpeedEdit->text(), Freqedit->text());
}

void TForm1::SpeedScrollBarChange() {
    FarnWPM = SpeedScrollBar->value();
    SpeedEdit->setText(QString::number(FarnWPM));
    SetSpeed();
}

void TForm1::SpeedEditChange() {
    SpeedScrollBar->setValue(StrToInt(SpeedEdit->text()));
    SpeedScrollBar->setValue(FarnWPM);
    SetSpeed();
}

void TForm1::CspeedScrollbarChange() {
    TrueWPM = CspeedScrollbar->value();
    if (FastFlag)
        TrueWPM = 2 * TrueWPM;
    CSpeedEdit->setText(QString::number(TrueWPM));
    SetSpeed();
}

void TForm1::CSpeedEditKeyPress() {
    CspeedScrollbar->setValue(StrToInt(CSpeedEdit->text()));
    SetSpeed();
}

void TForm1::FreqscrollbarChange() {
    Freqset = Freqscrollbar->value();
    Freqedit->setText(QString::number(Freqset));
    SetSpeed();
}

void TForm1::FreqeditKeyPress() {
    Freqscrollbar->setValue(StrToInt(Freqedit->text()));
    SetSpeed();
}

void TForm1::FastMode1Click() {
    FastFlag = true;
    CSpeedEdit->setText(QString::number(2 * StrToInt(CSpeedEdit->text())));
    Label2->setText(QStringLiteral("6"));
    Label9->setText(QStringLiteral("40"));
    SetSpeed();
}

void TForm1::SlowMode1Click() {
    FastFlag = false;
    // An odd speed is halved downwards so the field always holds a whole number the timing
    // can read; it never drops below 1 WPM, where the dit length would be infinite.
    const int half = StrToInt(CSpeedEdit->text()) / 2;
    CSpeedEdit->setText(QString::number(std::max(1, half)));
    Label2->setText(QStringLiteral("3"));
    Label9->setText(QStringLiteral("20"));
    SetSpeed();
}

void TForm1::PlayNote(double Frequency, double Duration, double Amplitude) {
    Synth->PlayNote(Frequency, Duration, Amplitude);
}

void TForm1::SpinEdit3Change() { Synth->RebuildTable(SpinEdit3->value(), CheckBox3->isChecked()); }

void TForm1::ToggleTone1Click() {
    for (QWidget* w : {static_cast<QWidget*>(SpinEdit2), static_cast<QWidget*>(Label17),
                       static_cast<QWidget*>(SpinEdit3), static_cast<QWidget*>(Label16),
                       static_cast<QWidget*>(CheckBox3)})
        w->setHidden(!w->isHidden());
}

double TForm1::RiseTimeMs() const { return SpinEdit2->value(); }

} // namespace morse
