// The shell's small reactions: clock, text size and font, showing and hiding boxes, the
// upper-case toggle and the mutual exclusion of the auto-pause boxes.
#include "app/mainwindow.h"

#include "app/teachingrun.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace morse {

void TForm1::Timer3Timer() {
    lbClock->setText(services_.clock->TimeOfDay().toString(QStringLiteral("hh:mm:ss")));
    fitClock();
}

// The clock grows with its font up to 55 pixels and is cut off above that.
void TForm1::fitClock() {
    lbClock->adjustSize();
    if (lbClock->height() > 55)
        lbClock->resize(lbClock->width(), 55);
}

void TForm1::cbShowClockClick() { lbClock->setHidden(!lbClock->isHidden()); }

void TForm1::changeClockFontSize(int delta) {
    QFont f = lbClock->font();
    f.setPointSize(std::max(MinFontPoints, f.pointSize() + delta));
    lbClock->setFont(f);
    fitClock();
}

void TForm1::SpinButton1UpClick() { changeClockFontSize(4); }
void TForm1::SpinButton1DownClick() { changeClockFontSize(-4); }

void TForm1::CheckBox1Click() { Memo1->setVisible(CheckBox1->isChecked()); }

void TForm1::setTextFont(QPlainTextEdit* box, const QFont& font, const QColor& color) {
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, color.isValid() ? color : QPalette().color(QPalette::Text));
    box->setPalette(palette);
    (box == Memo1 ? Memo1FontColor : edit2FontColor) = color;
}

void TForm1::changeTextFontSize(int delta) {
    // Each box from its own size; a floor keeps the text readable and the boxes intact.
    for (QPlainTextEdit* box : {Memo1, edit2}) {
        QFont f = box->font();
        f.setPointSize(std::max(MinFontPoints, f.pointSize() + delta));
        box->setFont(f);
    }
}

void TForm1::spFontEditUpClick() { changeTextFontSize(2); }
void TForm1::spFontEditDownClick() { changeTextFontSize(-2); }

void TForm1::Button4Click() {
    const auto chosen = services_.dialogs->ChooseFont(this, FontChoice{Memo1->font(), Memo1FontColor});
    if (!chosen)
        return;
    setTextFont(Memo1, chosen->font, chosen->color);
    setTextFont(edit2, chosen->font, chosen->color);
}

void TForm1::ToggleUppercase1Click() { Teach->ToggleUppercase(); }

void TForm1::sePauseValueChange() { sePauseMins->setValue(0); }

void TForm1::seClearAfterCharsChange() { sePauseMins->setValue(0); }

void TForm1::sePauseMinsChange() {
    sePauseValue->setValue(0);
    seClearAfterChars->setValue(0);
}

void TForm1::cbShowProgressClick() { edit2->setHidden(!edit2->isHidden()); }

} // namespace morse
