/*
 * Builds the trainer's main window and sees it through start-up and closing. The constructor
 * creates the sound output, then the tone synthesizer on top of it, then the text sender on top of
 * that. It then lays out the controls, connects every control signal to a handler wrapped by
 * Guard, and finally runs FormCreate's start-up steps. An application-wide event filter passes
 * each typed character once to the teaching hook and keeps the last key event to tell a new press
 * from the same press offered to a parent widget. Closing is retried until the send loop has ended
 * and the recordings are done; FormClose runs only once.
 */
#include "app/mainwindow.h"

#include "app/resources.h"
#include "app/teachingrun.h"
#include "app/updownbuttons.h"
#include "audio/outsound.h"
#include "audio/wavedevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>

namespace morse {

// The order matters: the controls must exist before TeachingRun is made, the teaching run exists
// before connectHandlers runs, and FormCreate comes last, once every handler is connected.
TForm1::TForm1(AppServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)) {
    InitResources();
    InstallFontSubstitutes(); // the layout below measures captions in these faces
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morse Teaching Program:  Vendrok(SK)/Quillat - Version 8.00"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // Each object in this chain holds a reference to the one made before it: the synthesizer to
    // the output, the sender to the synthesizer. They are created in this order and destroyed in
    // reverse in the destructor.
    OutSound1 = std::make_unique<TOutSound>(services_.outputDevice());
    // The window itself supplies the synthesizer's tone controls (RiseTimeMs) and its event pump.
    Synth = std::make_unique<ToneSynthesizer>(*OutSound1, static_cast<ToneControls&>(*this));
    Synth->SetEventPump(this);
    Sender = std::make_unique<TextSender>(Codes, Timing, *Synth);

    buildControls();
    // A fixed window whose size follows its client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Sizes the central area to the full laid-out height without the status bar, 508 - 19 = 489,
    // which leaves room for Panel2; FormCreate then takes PanelHeight off while the panel is
    // hidden.
    applyClientHeight(ClientHeightAsLaidOut - StatusBarHeight);

    Teach = std::make_unique<TeachingRun>(*this);
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1() {
    // The filter comes off first so that no key event reaches a window whose members are being
    // torn down.
    if (hookInstalled_)
        qApp->removeEventFilter(this);
    // Torn down in the reverse of construction, so no object outlives the one it refers to;
    // OutSound1 is closed last.
    Teach.reset();
    Sender.reset();
    Synth.reset();
    if (OutSound1) {
        try {
            OutSound1->Destroy();
        } catch (const std::exception&) {
            // The program is ending; a device that fails to close has nothing left to lose.
        }
    }
}

// Stores plain pointers only; the window does not own the side windows.
void TForm1::SetSideWindows(TForm2* form2, TAboutBox* about, TfmMain* capture, TFormHelp* help) {
    Form2 = form2;
    AboutBox = about;
    fmMain = capture;
    FormHelp = help;
}

// Each `on` call runs its handler through Guard, so an exception from a handler ends in a message
// box and never reaches the event loop.
void TForm1::connectHandlers() {
    on(SpeedScrollBar, &QScrollBar::valueChanged, &TForm1::SpeedScrollBarChange);
    on(SpeedEdit, &QLineEdit::textChanged, &TForm1::SpeedEditChange);
    on(CspeedScrollbar, &QScrollBar::valueChanged, &TForm1::CspeedScrollbarChange);
    on(Freqscrollbar, &QScrollBar::valueChanged, &TForm1::FreqscrollbarChange);
    on(FastMode1, &QAction::triggered, &TForm1::FastMode1Click);
    on(SlowMode1, &QAction::triggered, &TForm1::SlowMode1Click);
    on(SpinEdit3, &QSpinBox::valueChanged, &TForm1::SpinEdit3Change);
    on(ToggleTone1, &QAction::triggered, &TForm1::ToggleTone1Click);

    on(btnClose, &QPushButton::clicked, &TForm1::btnCloseClick);
    on(Timer3, &QTimer::timeout, &TForm1::Timer3Timer);
    on(cbShowClock, &QCheckBox::toggled, &TForm1::cbShowClockClick);
    on(SpinButton1, &UpDownButtons::upClicked, &TForm1::SpinButton1UpClick);
    on(SpinButton1, &UpDownButtons::downClicked, &TForm1::SpinButton1DownClick);
    on(CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
    on(spFontEdit, &UpDownButtons::upClicked, &TForm1::spFontEditUpClick);
    on(spFontEdit, &UpDownButtons::downClicked, &TForm1::spFontEditDownClick);
    on(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    on(ToggleUppercase1, &QAction::triggered, &TForm1::ToggleUppercase1Click);
    on(sePauseValue, &QSpinBox::valueChanged, &TForm1::sePauseValueChange);
    on(seClearAfterChars, &QSpinBox::valueChanged, &TForm1::seClearAfterCharsChange);
    on(sePauseMins, &QSpinBox::valueChanged, &TForm1::sePauseMinsChange);
    on(cbShowProgress, &QCheckBox::toggled, &TForm1::cbShowProgressClick);

    on(Sendbutton, &QPushButton::clicked, &TForm1::SendbuttonClick);
    on(AbortButton, &QPushButton::clicked, &TForm1::AbortButtonClick);
    on(btnPause, &QPushButton::clicked, &TForm1::btnPauseClick);
    on(Dits1, &QAction::triggered, &TForm1::Dits1Click);
    // Only marks the cached memo1Crlf_ copy of the box's text as stale; nothing else runs on each
    // edit.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { memo1Dirty_ = true; });

    on(RandChars1, &QAction::triggered, &TForm1::RandChars1Click);
    on(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    on(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    on(LoadFile, &QPushButton::clicked, &TForm1::LoadFileClick);
    on(SaveEnv1, &QAction::triggered, &TForm1::SaveEnv1Click);
    on(LoadEnv1, &QAction::triggered, &TForm1::LoadEnv1Click);
    on(ResetSavedSettings1, &QAction::triggered, &TForm1::ResetSavedSettings1Click);
    on(btnStopRecording, &QPushButton::clicked, &TForm1::btnStopRecordingClick);
    on(Notepad1, &QAction::triggered, &TForm1::Notepad1Click);
    on(NewHelp1, &QAction::triggered, &TForm1::NewHelp1Click);
    on(NewHistory1, &QAction::triggered, &TForm1::NewHistory1Click);
    on(About1, &QAction::triggered, &TForm1::About1Click);

    connectTeachHandlers();
}

// All steps share one try block, so a failure skips every later step (settings loading included)
// and shows the message.
void TForm1::FormCreate() {
    try {
        // Called once directly so the clock shows the time at once instead of after Timer3's first
        // 250 ms tick.
        Timer3Timer();                                     // 1
        Edit3->hide();                                     // 2
        Button3->hide();
        Sender->PauseFlag = false;                         // 3
        FastFlag = false;
        PracNumber = 1;                                    // 4
        // Panel2 starts hidden, so the central area shrinks by its height: 508 - 19 - 100 = 389.
        // SetPanel2Shown adds the 100 back.
        applyClientHeight(ClientHeightAsLaidOut - StatusBarHeight - PanelHeight); // 5
        // Installed on the whole application so keys typed into any widget reach eventFilter;
        // hookInstalled_ tells the destructor to remove it.
        qApp->installEventFilter(this);                    // 6
        hookInstalled_ = true;
        for (QWidget* w : {static_cast<QWidget*>(StartNumLabel),            // 7
                           static_cast<QWidget*>(StartNumEdit), static_cast<QWidget*>(Label18),
                           static_cast<QWidget*>(UsingEdit), static_cast<QWidget*>(Label10)})
            w->hide();
        CodeTableInitialize();                             // 8
        UsingEdit->setText(QStringLiteral("1"));           // 9
        StartNumEdit->setText(QStringLiteral("1"));
        for (QWidget* w : {static_cast<QWidget*>(SpinEdit2), static_cast<QWidget*>(Label17), // 10
                           static_cast<QWidget*>(SpinEdit3), static_cast<QWidget*>(Label16),
                           static_cast<QWidget*>(CheckBox3)})
            w->hide();
        Sender->FirstResume = false;                       // 11
        {                                                  // 12
            QFont f = Memo1->font();
            f.setFamily(QStringLiteral("Consolas"));
            f.setPointSize(12);
            Memo1->setFont(f);
            QFont g = edit2->font();
            g.setFamily(QStringLiteral("Consolas"));
            g.setPointSize(12);
            edit2->setFont(g);
        }
        Synth->BuildStartupTable();                        // 13
        StartDir = QDir::currentPath();                    // 14
        Timer3->start();
        OutSound1->Initialize();                           // 15
        // Speeds and frequency are set on Timing and mirrored in their boxes before SetSpeed,
        // which works from these values.
        Timing.Fspeed = 14.0;                              // 16
        SpeedEdit->setText(QStringLiteral("14"));
        Timing.Speed = 5.0;
        CSpeedEdit->setText(QStringLiteral("5"));
        Timing.FFrequency = 800.0;
        Freqedit->setText(QStringLiteral("800"));
        Freqscrollbar->setValue(800);
        SetSpeed();
        TeachFlag = false;                                 // 17
        TeachGoFlag = false;
        Timer1->stop();
        TeachSendButton->setEnabled(false);
        SetStatus(QStringLiteral("Load text into the text box, or press <Start Teach.>")); // 18
        Memo2->setPlainText(QStringLiteral("---Quickstart Instructions---"));            // 19
        for (const char* line : {"Press <Start Teach> button,", "Press <Start Sending> button,",
                                 "Type each character you hear,",
                                 "If it's unknown, wait.  You'll be shown.",
                                 "Stop with <Stop Teach> button"})
            Memo2->appendPlainText(QString::fromLatin1(line));
        // Runs last so saved settings override the defaults set above.
        AutoLoadSettings();                                // 20
    } catch (const std::exception& e) {
        services_.dialogs->ShowMessage(this, QString::fromStdString(e.what()));
    }
}

// Only std::exception is caught; any other thrown type still propagates to the caller.
void TForm1::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        services_.dialogs->ShowMessage(this, QString::fromStdString(e.what()));
    }
}

QSize TForm1::ClientSize() const {
    // The central widget's height plus the status bar; the menu bar is not counted.
    return {centralWidget()->width(), centralWidget()->height() + StatusBar1->height()};
}

QString TForm1::StatusText() const { return statusLabel_->text(); }

void TForm1::SetStatus(const QString& text) { statusLabel_->setText(text); }

void TForm1::applyClientHeight(int centralHeight) {
    // The fixed size on the central widget, together with the layout's SetFixedSize constraint,
    // makes adjustSize resize the whole window to match.
    centralWidget()->setFixedSize(ClientWidth, centralHeight);
    adjustSize();
}

void TForm1::SetPanel2Shown(bool shown) {
    // No-op when the panel is already in the requested state, so the height is never added or
    // removed twice.
    if (shown == !Panel2->isHidden())
        return;
    const int central = centralWidget()->height();
    if (shown) {
        // The area grows first and the panel goes at the old bottom edge: from 389 the area
        // becomes 489 and the panel sits at y = 389.
        applyClientHeight(central + PanelHeight);
        Panel2->setGeometry(0, central, ClientWidth, PanelHeight);
        Panel2->show();
    } else {
        Panel2->hide();
        applyClientHeight(central - PanelHeight);
    }
}

void TForm1::FormClose() {
    Sender->SendFlag = false;
    if (cbSaveSettings->isChecked())
        SaveEnv1Click();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // formCloseDone_ keeps FormClose (and its settings save) to one run, even though closing is
    // retried after the send loop or the recordings end. It is set only after a successful run.
    if (!formCloseDone_) {
        try {
            FormClose();
        } catch (const std::exception& e) {
            // A failed save keeps the window open, so the settings are not lost unseen.
            services_.dialogs->ShowMessage(this, QString::fromStdString(e.what()));
            event->ignore();
            return;
        }
        formCloseDone_ = true;
    }
    // closePending_ records that closing was asked for while the sender still runs.
    if (Sender->Running()) {
        // The send loop is still on the stack (perhaps paused): close once it has ended.
        closePending_ = true;
        event->ignore();
        return;
    }
    // True while recordings are pending; per its declaration that function closes the window
    // itself once each has been offered for saving.
    if (EndRecordingsBeforeClosing()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::btnCloseClick() {
    // A paused send is unpaused and pending events are handled before close(), so the send loop is
    // no longer held by the pause when closeEvent checks it.
    if (btnPause->text() == QStringLiteral("&Unpause")) {
        Sender->PauseFlag = false;
        btnPause->setText(QStringLiteral("Pause"));
        ProcessEvents();
    }
    close();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Both events clear the remembered press, so a synthetic press reusing the same address and
    // timestamp still counts as new.
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
        // A new key press is on its way (its shortcut check comes first) or the last one has
        // ended: the next key press is a new one even at the same address and timestamp, as
        // synthetic events often have, and even when it goes straight to a parent of the
        // widget that took the last one.
        lastKeyEvent_ = nullptr;
        lastKeyReceiver_ = nullptr;
    } else if (type == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt offers one key event to the focus widget and then to its parents in turn; the
        // character is judged at the first of them only. (A new event may reuse the address
        // of the last one, so the receiver chain and the timestamp tell them apart.)
        bool propagated = false;
        // A press is treated as propagation only when it has the same address and timestamp as the
        // last one and the watched object is an ancestor of the last receiver.
        if (key == lastKeyEvent_ && lastKeyReceiver_ && key->timestamp() == lastKeyTimestamp_) {
            for (QObject* o = lastKeyReceiver_->parent(); o && !propagated; o = o->parent())
                propagated = (o == watched);
        }
        lastKeyEvent_ = key;
        lastKeyReceiver_ = watched;
        lastKeyTimestamp_ = key->timestamp();
        if (!propagated) {
            const QString text = key->text();
            // Each character of the key's text is judged on its own and guarded, so one failing
            // character neither stops the others nor escapes the filter.
            for (QChar c : text)
                Guard([this, c] { AppMessageHook(c); });
        }
        // Enter in the speed and frequency boxes runs their key-press handler and is consumed, so
        // it goes no further.
        if ((watched == CSpeedEdit || watched == Freqedit) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Guard([this, watched] {
                if (watched == CSpeedEdit)
                    CSpeedEditKeyPress();
                else
                    FreqeditKeyPress();
            });
            return true; // the Enter key is swallowed
        }
    } else if (type == QEvent::MouseButtonPress && watched == Memo1->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            Memo1MouseDown(Memo1->cursorForPosition(mouse->position().toPoint()).position());
    }
    // Every event not swallowed above continues to the base class.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace morse
