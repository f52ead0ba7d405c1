// Sending the main box as Morse: the Send, Pause and Abort buttons, the resume point, the
// Dits pattern, and the window's side of the sending loop (texts, progress box, events).
#include "app/mainwindow.h"

#include "audio/outsound.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace morse {

namespace {

// The text boxes hold LF line breaks; the sender counts every break as CR LF.
QString toDisplay(const QString& crlf) {
    QString s = crlf;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

} // namespace

const QString& TForm1::SenderText() {
    if (memo1Dirty_) {
        memo1Crlf_ = Memo1->toPlainText();
        memo1Crlf_.replace(u'\n', QStringLiteral("\r\n"));
        memo1Dirty_ = false;
    }
    return memo1Crlf_;
}

void TForm1::SetMemo1Text(const QString& crlfText) { Memo1->setPlainText(toDisplay(crlfText)); }

void TForm1::AppendProgress(QChar c) {
    const bool afterCr = !progressText_.isEmpty() && progressText_.back() == u'\r';
    progressText_.append(c);
    if (c == u'\n' && afterCr)
        return; // the CR already broke the line
    edit2->moveCursor(QTextCursor::End);
    edit2->insertPlainText(c == u'\r' ? QStringLiteral("\n") : QString(c));
}

void TForm1::SetProgressText(const QString& text) {
    progressText_ = text;
    edit2->setPlainText(toDisplay(text));
    edit2->moveCursor(QTextCursor::End);
}

void TForm1::ProcessEvents() { QCoreApplication::processEvents(); }

void TForm1::WaitForEvents() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

int TForm1::PauseAfterChars() { return sePauseValue->value(); }
int TForm1::PauseAfterMinutes() { return sePauseMins->value(); }
int TForm1::ClearAfterChars() { return seClearAfterChars->value(); }
bool TForm1::ClearAfterPause() { return cbClearAfterPause->isChecked(); }
bool TForm1::ResumeFromCursor() { return cbResumeFromCursor->isChecked(); }
qint64 TForm1::NowMs() { return services_.clock->NowMs(); }

void TForm1::SendbuttonClick() {
    Sender->sentstring.clear();
    Sender->SendFlag = true;
    LoadFile->setEnabled(false);
    Sendbutton->setEnabled(false);
    // A teaching run cannot share the sound with a send.
    Teachbutton->setEnabled(false);
    AbortButton->setEnabled(true);
    SetStatus(QString());
    RecordOutputBeforeSend();
    try {
        SendText();
    } catch (...) {
        // A sound error leaves the loop early; a recording still ends, and is offered.
        RecordOutputAfterSend();
        Timer1->stop();
        throw;
    }
    RecordOutputAfterSend();
    Timer1->stop();
    if (closePending_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::SendText() {
    Sender->SendText(*this);
    endOfSending();
}

// Both the end of a send and Abort stop it and put the text actually sent in the main box.
void TForm1::stopAndShowSentText() {
    CheckBox1->setChecked(true);
    CheckBox1Click();
    Sender->SendFlag = false;
    Timer1->stop();
    SetMemo1Text(Sender->sentstring);
    Memo1->show();
}

void TForm1::endOfSending() {
    OutSound1->Flush();
    stopAndShowSentText();
    Sendbutton->setEnabled(true);
    Teachbutton->setEnabled(true);
    LoadFile->setEnabled(true);
    SetStatus(QStringLiteral("The main box shows the text actually sent."));
}

void TForm1::AbortButtonClick() {
    if (btnPause->text() == QStringLiteral("&Unpause")) {
        Sender->PauseFlag = false;
        btnPause->setText(QStringLiteral("&Pause"));
        ProcessEvents();
    }
    stopAndShowSentText();
    cbShowProgress->setChecked(true);
    // While the loop still finishes its character, Send and Teach stay disabled, so no
    // second send can start inside the first; the loop's own ending enables them.
    if (!Sender->Running()) {
        Sendbutton->setEnabled(true);
        Teachbutton->setEnabled(true);
    }
    LoadFile->setEnabled(true);
    SetStatus(QStringLiteral("The box shows only the text that was sent."));
}

void TForm1::btnPauseClick() {
    if (!Sender->TogglePause(NowMs()))
        return;
    btnPause->setText(Sender->PauseFlag ? QStringLiteral("&Unpause") : QStringLiteral("&Pause"));
}

void TForm1::Memo1MouseDown(int caretPosition) {
    if (!cbResumeFromCursor->isChecked())
        return;
    const QString text = Memo1->toPlainText();
    const int breaks = static_cast<int>(QStringView(text).left(caretPosition).count(u'\n'));
    Sender->NewMessagePos = caretPosition + breaks + 1;
    Sender->FirstResume = true;
}

void TForm1::Dits1Click() { SetMemo1Text(QStringLiteral("@@@@@@@@@@")); }

} // namespace morse
