#pragma once
// The main window: every control of the trainer, the flags the players read, and the
// handlers that connect the controls to the engine, the sound output, the learning model and
// the files. It holds no algorithm of its own; the handlers live in several source files,
// one per subsystem (mainwindow_*.cpp).

#include "app/services.h"
#include "engine/codetable.h"
#include "engine/sender.h"
#include "engine/synth.h"
#include "engine/timing.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QKeyEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QStatusBar;
class QTimer;

namespace morse {

class TOutSound;
class TForm2;
class TAboutBox;
class TfmMain;
class TFormHelp;
class UpDownButtons;
class TeachingRun;

class TForm1 : public QMainWindow, private SenderHost, private ToneControls, private EventPump {
    Q_OBJECT
public:
    explicit TForm1(AppServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    /// The side windows, created after this one; set by the program before the event loop.
    void SetSideWindows(TForm2* form2, TAboutBox* about, TfmMain* capture, TFormHelp* help);

    // ---- Controls (objectName = the member's name) -------------------------------------
    QFrame* Panel1 = nullptr;
    QPushButton* LoadFile = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* cbSaveSettings = nullptr;
    QGroupBox* rgTeachString = nullptr;
    QRadioButton* rgTeachStringItems[3] = {};
    QPushButton* Sendbutton = nullptr;
    QPushButton* btnPause = nullptr;
    QPushButton* AbortButton = nullptr;
    QPushButton* Button4 = nullptr;
    UpDownButtons* spFontEdit = nullptr;
    UpDownButtons* SpinButton1 = nullptr;
    QLabel* lbClock = nullptr;
    QCheckBox* cbShowClock = nullptr;
    QSpinBox* sePauseValue = nullptr;
    QLabel* Label19 = nullptr;
    QSpinBox* seClearAfterChars = nullptr;
    QLabel* Label12 = nullptr;
    QSpinBox* sePauseMins = nullptr;
    QLabel* Label20 = nullptr;
    QCheckBox* cbRecordOutput = nullptr;
    QPushButton* btnStopRecording = nullptr;
    QPushButton* btnClose = nullptr;

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* edit2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QScrollBar* SpeedScrollBar = nullptr;
    QLineEdit* SpeedEdit = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QScrollBar* CspeedScrollbar = nullptr;
    QLineEdit* CSpeedEdit = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QScrollBar* Freqscrollbar = nullptr;
    QLineEdit* Freqedit = nullptr;
    QLabel* Label8 = nullptr;

    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* cbResumeFromCursor = nullptr;
    QPushButton* Teachbutton = nullptr;
    QPushButton* TeachSendButton = nullptr;
    QPushButton* TeachStopButton = nullptr;
    QLineEdit* StartNumEdit = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* StartNumLabel = nullptr;
    QLineEdit* UsingEdit = nullptr;
    QLabel* Label10 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QCheckBox* cbTeachingGroups = nullptr;
    QSpinBox* seGroups2Gen = nullptr;
    QLabel* Label15 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QLabel* Label17 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QLabel* Label16 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* cbShowProgress = nullptr;
    QCheckBox* cbClearAfterPause = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;

    QFrame* Panel2 = nullptr;
    QWidget* Chart1 = nullptr; ///< the histogram view inside Panel2
    QStatusBar* StatusBar1 = nullptr;

    QMenu* Advanced1 = nullptr;
    QAction* SaveEnv1 = nullptr;
    QAction* LoadEnv1 = nullptr;
    QAction* FastMode1 = nullptr;
    QAction* SlowMode1 = nullptr;
    QAction* RandChars1 = nullptr;
    QAction* Dits1 = nullptr;
    QAction* ToggleTone1 = nullptr;
    QAction* ToggleUppercase1 = nullptr;
    QAction* eachStrings1 = nullptr;
    QAction* ResetSavedSettings1 = nullptr;
    QAction* Notepad1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* NewHelp1 = nullptr;
    QAction* About1 = nullptr;
    QAction* NewHistory1 = nullptr;

    QTimer* Timer1 = nullptr; ///< 1000 ms, the teaching run's answer clock
    QTimer* Timer2 = nullptr; ///< 100 ms one-shot, plays the next teaching character
    QTimer* Timer3 = nullptr; ///< 250 ms, the clock

    std::unique_ptr<TOutSound> OutSound1;

    // ---- State ---------------------------------------------------------------------------
    MorseCodeTable Codes;  ///< Fbase and CodeTable
    SpeedTiming Timing;    ///< Fspeed, Speed, FFrequency, FDitLength, Charspace, Wdspace, ...
    int FarnWPM = 0;
    int TrueWPM = 0;
    int Freqset = 0;
    bool FastFlag = false;
    std::unique_ptr<ToneSynthesizer> Synth; ///< SineTab, Risetime, DeltaAmp
    std::unique_ptr<TextSender> Sender;     ///< SendFlag, PauseFlag, FmessagePos, sentstring, ...
    std::unique_ptr<TeachingRun> Teach;     ///< the teaching run and its learning model
    bool TeachFlag = false;
    bool TeachGoFlag = false;
    QChar Charin;
    QString RandString;
    int PracNumber = 0;
    int PracHund = 0;
    int PracIndex = 0;
    QString StartDir;
    QColor Memo1FontColor; ///< invalid: the default text colour
    QColor edit2FontColor;

    static constexpr int PanelHeight = 100;
    static constexpr int ClientWidth = 1030;
    static constexpr int ClientHeightAsLaidOut = 508;
    static constexpr int StatusBarHeight = 19;
    static constexpr int MinFontPoints = 6;

    /// The client area below the menu bar, status bar included.
    QSize ClientSize() const;
    QString StatusText() const;
    void SetStatus(const QString& text) override;
    const AppServices& Services() const { return services_; }

    // ---- Code table, timing, tone ------------------------------------------------------
    void CodeTableInitialize() { Codes.CodeTableInitialize(); }
    QString CharToCode(const QString& s) const { return Codes.CharToCode(s); }
    void SetSpeed();
    void SpeedScrollBarChange();
    void SpeedEditChange();
    void CspeedScrollbarChange();
    void CSpeedEditKeyPress();
    void FreqscrollbarChange();
    void FreqeditKeyPress();
    void FastMode1Click();
    void SlowMode1Click();
    void PlayNote(double Frequency, double Duration, double Amplitude);
    void SpinEdit3Change();
    void ToggleTone1Click();

    // ---- Start, shell ------------------------------------------------------------------
    void FormCreate();
    void FormClose();
    void btnCloseClick();
    void Timer3Timer();
    void cbShowClockClick();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void CheckBox1Click();
    void spFontEditUpClick();
    void spFontEditDownClick();
    void Button4Click();
    void ToggleUppercase1Click();
    void sePauseValueChange();
    void seClearAfterCharsChange();
    void sePauseMinsChange();
    void cbShowProgressClick();

    // ---- Text sender -------------------------------------------------------------------
    void SendbuttonClick();
    void SendText();
    void AbortButtonClick();
    void btnPauseClick();
    void Memo1MouseDown(int caretPosition);
    void Dits1Click();
    /// The main box's text with every line break as CR LF, as the sender counts it.
    const QString& SenderText() override;
    void SetMemo1Text(const QString& crlfText);
    QString ProgressText() const { return progressText_; }

    // ---- Teaching run ------------------------------------------------------------------
    void TeachbuttonClick();
    void TeachSendButtonClick();
    void TeachStopButtonClick();
    void Timer1Timer();
    void Timer2Timer();
    void PlayTeachChar();
    void CheckBox2Click();
    void eachStrings1Click();
    void ShowErrorHistogram();
    /// Stores a typed character in Charin and judges it while a run is prepared or running.
    void AppMessageHook(QChar typed);

    // ---- Random groups -----------------------------------------------------------------
    void RandChars1Click();
    void Button3Click();

    // ---- Practice texts, files, settings -----------------------------------------------
    void Button1Click();
    void LoadFileClick();
    void SaveEnv1Click();
    void LoadEnv1Click();
    void ResetSavedSettings1Click();
    /// Applies the settings file at start-up when its first line is exactly "1".
    void AutoLoadSettings();

    // ---- Recording ---------------------------------------------------------------------
    void btnStopRecordingClick();
    /// The record-output steps around a send started with the Send button.
    void RecordOutputBeforeSend();
    void RecordOutputAfterSend();
    /// At closing: ends the recordings still running once the output has played, and closes
    /// the window when each has been offered to the save dialog. False when none is pending.
    bool EndRecordingsBeforeClosing();

    // ---- Side windows ------------------------------------------------------------------
    void Notepad1Click();
    void NewHelp1Click();
    void NewHistory1Click();
    void About1Click();

    /// Shows the panel and makes the window taller, or hides it and makes it shorter.
    void SetPanel2Shown(bool shown);
    /// Runs a handler the way the event loop would: an error is shown in a message box.
    void Guard(const std::function<void()>& handler);
    /// Gives a text box (Memo1 or edit2) a font and a colour (invalid: the default colour).
    void setTextFont(QPlainTextEdit* box, const QFont& font, const QColor& color);

    TForm2* Form2 = nullptr;
    TAboutBox* AboutBox = nullptr;
    TfmMain* fmMain = nullptr;
    TFormHelp* FormHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void connectHandlers();
    void buildHistogram();      // mainwindow_teach.cpp
    void connectTeachHandlers(); // mainwindow_teach.cpp
    void focusAwayFromText();    // mainwindow_teach.cpp
    void enableAfterTeaching();  // mainwindow_teach.cpp
    class PlayingScope;          // mainwindow_teach.cpp
    void applyClientHeight(int centralHeight);
    void changeTextFontSize(int delta);
    void changeClockFontSize(int delta);
    void fitClock();
    void endOfSending();
    void stopAndShowSentText();
    /// Runs `then` once the sound output has played everything handed to it; dies with `owner`.
    void afterOutputPlayed(QObject* owner, const std::function<void()>& then);
    /// Replaces Memo1's text by a loaded or generated one; a text with a very long run
    /// without blanks is wrapped anywhere, since wrapping it at word boundaries takes time
    /// that grows with the square of the run (mainwindow_files.cpp).
    void setLoadedMemo1Text(const QString& text);

    // SenderHost
    void ProcessEvents() override;
    void WaitForEvents() override;
    void AppendProgress(QChar c) override;
    void SetProgressText(const QString& text) override;
    qsizetype ProgressLength() override { return progressText_.size(); }
    void PauseToggle() override { btnPauseClick(); }
    int PauseAfterChars() override;
    int PauseAfterMinutes() override;
    int ClearAfterChars() override;
    bool ClearAfterPause() override;
    bool ResumeFromCursor() override;
    qint64 NowMs() override;
    // ToneControls
    double RiseTimeMs() const override;

    /// Connects a control's signal to a handler that runs guarded (errors to a message box).
    template <typename Sender, typename Signal>
    void on(Sender* sender, Signal signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    }

    AppServices services_;
    QLabel* statusLabel_ = nullptr;
    QString memo1Crlf_;
    bool memo1Dirty_ = true;
    QString progressText_;
    const QKeyEvent* lastKeyEvent_ = nullptr;
    QPointer<QObject> lastKeyReceiver_;
    quint64 lastKeyTimestamp_ = 0;
    bool formCloseDone_ = false;
    bool closePending_ = false;
    bool closingRecordings_ = false;
    bool hookInstalled_ = false;
};

} // namespace morse
