// The main window's controls, placed as laid out at 96 dpi: one line per control, in the
// order of the window's regions (top panel, text boxes and speed area, lower band, histogram
// panel, status bar), followed by the menu.
#include "app/mainwindow.h"
#include "app/updownbuttons.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace morse {

namespace {

// Sets the object name, then either sizes the widget to its own content and only moves it (when
// width is negative) or gives it the exact geometry. Labels take the first path, so their width
// follows the font actually used.
template <typename W>
W* place(W* w, const char* name, int x, int y, int width = -1, int height = -1) {
    w->setObjectName(QString::fromLatin1(name));
    if (width < 0) {
        w->adjustSize();
        w->move(x, y);
    } else {
        w->setGeometry(x, y, width, height);
    }
    return w;
}

// autoDefault is off so a focused button does not turn into the default button and take an Enter
// key meant for a field.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    int x, int y, int w, int h) {
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return place(b, name, x, y, w, h);
}

// Labels always get their natural size from place, so a hint is the only optional part.
QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y,
              const QString& hint = QString()) {
    auto* l = new QLabel(caption, parent);
    l->setToolTip(hint);
    return place(l, name, x, y);
}

// The width is the larger of the laid-out width and the size hint. For example, a 75-pixel layout
// width with an 82-pixel hint gives 82, so the caption is never clipped.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint, bool checked, int x, int y, int w, int h) {
    auto* c = new QCheckBox(caption, parent);
    c->setToolTip(hint);
    c->setChecked(checked);
    // This style's check mark takes more room than the layout allowed for: never cut a caption.
    return place(c, name, x, y, std::max(w, c->sizeHint().width()), h);
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text, const QString& hint,
                int x, int y, int w, int h, bool readOnly = false) {
    auto* e = new QLineEdit(text, parent);
    e->setToolTip(hint);
    e->setReadOnly(readOnly);
    return place(e, name, x, y, w, h);
}

// The range is set before the value, so an initial value outside the range is clamped into it.
QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max, int value,
                  const QString& hint, int x, int y, int w, int h) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    s->setToolTip(hint);
    return place(s, name, x, y, w, h);
}

// Single and page steps of 1 make each arrow click or trough click move the value by one unit,
// whether it counts words per minute or hertz.
QScrollBar* scrollBar(QWidget* parent, const char* name, int min, int max, int value,
                      const QString& hint, int x, int y, int w, int h) {
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setRange(min, max);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setValue(value);
    s->setToolTip(hint);
    return place(s, name, x, y, w, h);
}

// The shared text-box setup: the vertical scroll bar is always shown and lines wrap at the
// widget's width.
QPlainTextEdit* memo(QWidget* parent, const char* name, const QString& hint, int x, int y, int w,
                     int h) {
    auto* m = new QPlainTextEdit(parent);
    m->setToolTip(hint);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return place(m, name, x, y, w, h);
}

// Colours both ButtonText and Text, so the same helper turns a button caption (Button3) and a text
// box's text (Memo2) red.
void setRed(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, Qt::red);
    p.setColor(QPalette::Text, Qt::red);
    w->setPalette(p);
}

} // namespace

// Controls are children placed at fixed pixel positions with no layout of their own. Everything
// must fit the ClientWidth by ClientHeightAsLaidOut area that the constructor later fixes.
void TForm1::buildControls() {
    const QString pauseHint = QStringLiteral("Automatically pauses after this number of characters");
    const QString textHint = QStringLiteral("Text to be sent appears here");
    const QString progressHint = QStringLiteral("Toggle Progress bar on/off.");

    // The central widget holding every control; applyClientHeight fixes its size and through it
    // the window's.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Top panel.
    Panel1 = place(new QFrame(client), "Panel1", 0, 0, ClientWidth, 97);
    // Shorthand for the top panel as the parent of the controls below.
    QWidget* p = Panel1;
    LoadFile = button(p, "LoadFile", QStringLiteral("Load any &File"),
                      QStringLiteral("Load a text file to send from disk"), 15, 8, 78, 25);
    Button1 = button(p, "Button1", QStringLiteral("&Load practice Text"),
                     QStringLiteral("Load a supplied practice text, numbered 1 - 950:  Enter "
                                    "number in box below."),
                     95, 8, 105, 25);
    Label11 = label(p, "Label11", QStringLiteral("Practice Text Number (1 - 950)"), 15, 43);
    Edit1 = edit(p, "Edit1", QStringLiteral("1"),
                 QStringLiteral("Number of Practice Text to send: 1 - 950"), 167, 40, 33, 21);
    CheckBox2 = checkBox(p, "CheckBox2", QStringLiteral("Show Quickscreen"),
                         QStringLiteral("Toggle to show/hide red instruction box"), false, 15, 69,
                         113, 17);
    cbSaveSettings = checkBox(p, "cbSaveSettings", QStringLiteral("Auto Save / Load Settings"),
                              QStringLiteral("Toggle to show/hide red instruction box"), false,
                              134, 69, 155, 17);
    // Three radio items stacked with no spacing; the first is checked by default and the whole
    // group stays hidden.
    rgTeachString = place(new QGroupBox(QStringLiteral("Teaching String:"), p), "rgTeachString",
                          215, 4, 106, 69);
    rgTeachString->setToolTip(QStringLiteral("Choose method for teaching string"));
    {
        auto* layout = new QVBoxLayout(rgTeachString);
        layout->setContentsMargins(6, 2, 2, 2);
        layout->setSpacing(0);
        const char* items[] = {"Ostrel", "Koch", "Alpha/Num"};
        for (int i = 0; i < 3; ++i) {
            rgTeachStringItems[i] = new QRadioButton(QString::fromLatin1(items[i]), rgTeachString);
            rgTeachStringItems[i]->setObjectName(QStringLiteral("rgTeachString%1").arg(i));
            layout->addWidget(rgTeachStringItems[i]);
        }
        rgTeachStringItems[0]->setChecked(true);
        rgTeachString->hide();
    }
    Sendbutton = button(p, "Sendbutton", QStringLiteral("&Send Text"),
                        QStringLiteral("Send any text in the box, or the loaded practice text"), 328,
                        8, 65, 25);
    btnPause = button(p, "btnPause", QStringLiteral("&Pause"),
                      QStringLiteral("Pause and resume sending"), 400, 8, 57, 25);
    AbortButton = button(p, "AbortButton", QStringLiteral("&Abort/Show text"),
                         QStringLiteral("Stop sending text, show sent portion"), 464, 8, 89, 25);
    Button4 = button(p, "Button4", QStringLiteral("&Font"),
                     QStringLiteral("Change the font style in the main window"), 560, 8, 41, 25);
    // spFontEdit sits just right of the Font button; its up and down clicks are connected in
    // connectHandlers.
    spFontEdit = place(new UpDownButtons(p), "spFontEdit", 600, 8, 20, 25);
    SpinButton1 = place(new UpDownButtons(p), "SpinButton1", 328, 34, 20, 44);
    // The clock label is not put through place, so it is only moved here and its size is not set
    // at this point.
    lbClock = new QLabel(p);
    lbClock->setObjectName(QStringLiteral("lbClock"));
    {
        QFont f(QStringLiteral("Arial"), 32);
        f.setBold(true);
        lbClock->setFont(f);
        lbClock->setText(QStringLiteral("00:00:00"));
        lbClock->move(354, 36);
    }
    // Checked by default, matching the clock that FormCreate starts at once.
    cbShowClock = checkBox(p, "cbShowClock", QStringLiteral("Show Clock"), QString(), true, 328, 78,
                           73, 15);
    // The three counters on the right take their bounds from here (0 to 250, 0 to 500, 0 to 250)
    // and all start at 0.
    sePauseValue = spinBox(p, "sePauseValue", 0, 250, 0, pauseHint, 680, 8, 41, 22);
    Label19 = label(p, "Label19", QStringLiteral("Pause after X chars"), 736, 11, pauseHint);
    seClearAfterChars = spinBox(p, "seClearAfterChars", 0, 500, 0, pauseHint, 680, 36, 41, 22);
    Label12 = label(p, "Label12", QStringLiteral("Clear after X chars"), 736, 39, pauseHint);
    sePauseMins = spinBox(p, "sePauseMins", 0, 250, 0, pauseHint, 680, 64, 41, 22);
    Label20 = label(p, "Label20", QStringLiteral("Pause after X mins"), 736, 67, pauseHint);
    cbRecordOutput = checkBox(p, "cbRecordOutput", QStringLiteral("Record &Output"), QString(),
                              false, 864, 38, 97, 20);
    btnStopRecording = button(p, "btnStopRecording", QStringLiteral("Stop &Recording"), QString(),
                              864, 61, 97, 25);
    btnClose = button(p, "btnClose", QStringLiteral("&Close"), QString(), 952, 8, 70, 25);
    {
        QFont f = btnClose->font();
        f.setBold(true);
        btnClose->setFont(f);
    }

    // The hidden label is covered by the text box, as in the layout this window follows.
    StartNumLabel = label(client, "StartNumLabel", QStringLiteral("Characters to Start"), 176, 239);
    // Hidden from the start; FormCreate hides it again together with the other start-number
    // controls.
    StartNumLabel->hide();

    // Text boxes and the speed area between them.
    const QFont textFont(QStringLiteral("Consolas"), 12);
    // The two text boxes are the same size, on either side of the speed area that spans x = 414 to
    // 622.
    Memo1 = memo(client, "Memo1", textHint, 8, 103, 400, 170);
    edit2 = memo(client, "edit2", textHint, 626, 103, 400, 170);
    edit2->setReadOnly(true); // it mirrors what was sent; typing into it would break the mirror
    Label3 = label(client, "Label3", QStringLiteral("12"), 419, 108);
    Label4 = label(client, "Label4", QStringLiteral("35"), 563, 108);
    // The range 12 to 35 matches the captions of Label3 and Label4 above the bar.
    SpeedScrollBar = scrollBar(client, "SpeedScrollBar", 12, 35, 14,
                               QStringLiteral("Set the overall morse speed."), 414, 127, 169, 16);
    SpeedEdit = edit(client, "SpeedEdit", QStringLiteral("20"), QString(), 589, 127, 33, 21, true);
    Label1 = label(client, "Label1", QStringLiteral("Character Speed"), 460, 149);
    Label2 = label(client, "Label2", QStringLiteral("3"), 419, 161);
    Label9 = label(client, "Label9", QStringLiteral("20"), 563, 161);
    // The range 3 to 20 matches the captions of Label2 and Label9.
    CspeedScrollbar = scrollBar(client, "CspeedScrollbar", 3, 20, 5,
                                QStringLiteral("Set the Farnsworth spacing."), 414, 177, 169, 17);
    CSpeedEdit = edit(client, "CSpeedEdit", QStringLiteral("5"), QString(), 589, 177, 33, 21, true);
    // A fixed 94 by 26 box in which word wrapping splits the caption over two lines.
    Label5 = place(new QLabel(QStringLiteral("Text Speed with Farnsworth Spacing"), client),
                   "Label5", 447, 200, 94, 26);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setWordWrap(true);
    {
        // Two lines, centred where the layout centres them, however wide the face substituted.
        const int needed = Label5->fontMetrics().horizontalAdvance(QStringLiteral("Farnsworth Spacing")) + 6;
        // Widened around its original centre, 447 + 47 = 494, when the caption's second line needs
        // more room. For example, needed = 120 gives x = 494 - 60 = 434.
        if (needed > Label5->width())
            Label5->setGeometry(447 + 47 - needed / 2, 200, needed, 26);
    }
    Label6 = label(client, "Label6", QStringLiteral("500"), 419, 219);
    Label7 = label(client, "Label7", QStringLiteral("1000"), 555, 218);
    // The range 500 to 1000 matches Label6 and Label7; FormCreate moves the bar to 800.
    Freqscrollbar = scrollBar(client, "Freqscrollbar", 500, 1000, 500,
                              QStringLiteral("Set audio frequency for morse"), 414, 233, 169, 16);
    Freqedit = edit(client, "Freqedit", QStringLiteral("800"), QString(), 589, 233, 33, 21, true);
    Label8 = label(client, "Label8", QStringLiteral("Audio Frequency"), 460, 251);

    // Lower band: teaching and random groups, tone, display options.
    CheckBox1 = checkBox(client, "CheckBox1", QStringLiteral("Show text"),
                         QStringLiteral("Toggle to show/hide text in window"), true, 8, 278, 75, 17);
    cbResumeFromCursor = checkBox(client, "cbResumeFromCursor",
                                  QStringLiteral("Continue from cursor position"), QString(), false,
                                  104, 277, 160, 17);
    Teachbutton = button(client, "Teachbutton", QStringLiteral("Start &Teach"),
                         QStringLiteral("Prepare for interactive learning process"), 8, 302, 75, 25);
    TeachSendButton = button(client, "TeachSendButton", QStringLiteral("Start S&ending"),
                             QStringLiteral("Start interactive teaching process"), 8, 330, 75, 25);
    TeachStopButton = button(client, "TeachStopButton", QStringLiteral("Sto&p Teach"),
                             QStringLiteral("Stop interactive teaching, show progress."), 8, 358, 75,
                             25);
    TeachStopButton->setEnabled(false);
    StartNumEdit = edit(client, "StartNumEdit", QStringLiteral("1"), QString(), 98, 304, 57, 21);
    Label18 = label(client, "Label18", QStringLiteral("Characters to start"), 161, 311);
    UsingEdit = edit(client, "UsingEdit", QStringLiteral("1"), QString(), 97, 330, 57, 21, true);
    Label10 = label(client, "Label10", QStringLiteral("Characters in use"), 161, 330);
    // The red quick-start box overlaps the lower band's start-number controls and stays hidden
    // until it is asked for.
    Memo2 = memo(client, "Memo2", QStringLiteral("Get going in a hurry!"), 89, 294, 185, 89);
    Memo2->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRed(Memo2);
    Memo2->hide();
    Button3 = button(client, "Button3", QStringLiteral("Generate String"),
                     QStringLiteral("Click to generate a random string from the characters you've "
                                    "entered."),
                     89, 356, 89, 29);
    setRed(Button3);
    Edit3 = edit(client, "Edit3", QString(), QString(), 185, 360, 208, 21);
    cbTeachingGroups = checkBox(client, "cbTeachingGroups",
                                QStringLiteral("Create \"Teaching\" Groups"), QString(), false, 185,
                                343, 152, 17);
    seGroups2Gen = spinBox(client, "seGroups2Gen", INT_MIN, INT_MAX, 100, QString(), 399, 360, 43,
                           22);
    Label15 = label(client, "Label15", QStringLiteral("Groups to generate"), 443, 363);
    // The random-group controls start hidden.
    for (QWidget* w : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(cbTeachingGroups),
                       static_cast<QWidget*>(seGroups2Gen), static_cast<QWidget*>(Label15)})
        w->hide();

    // The range is 0 to 3; this box is among the controls FormCreate hides.
    SpinEdit3 = spinBox(client, "SpinEdit3", 0, 3, 1, QString(), 337, 294, 33, 22);
    Label17 = label(client, "Label17", QStringLiteral("Harmonics"), 376, 297);
    SpinEdit2 = spinBox(client, "SpinEdit2", 1, 50, 5,
                        QStringLiteral("Lower, makes elements \"clickier\":   higher, \"woolier\""),
                        432, 294, 41, 22);
    Label16 = label(client, "Label16", QStringLiteral("Rise/Fall time, msec"), 479, 297);
    CheckBox3 = checkBox(client, "CheckBox3", QStringLiteral("Square Wave"), QString(), false, 337,
                         322, 89, 17);
    cbShowProgress = checkBox(client, "cbShowProgress", QStringLiteral("Show Progress"),
                              progressHint, true, 632, 279, 89, 16);
    cbClearAfterPause = checkBox(client, "cbClearAfterPause", QStringLiteral("Clear after Pause"),
                                 progressHint, false, 742, 279, 103, 16);
    // The picture is set only when the resource loads; otherwise the label stays empty but keeps
    // its place.
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Join TOVIK today!"));
    Image1->setAlignment(Qt::AlignCenter);
    {
        const QPixmap logo(QStringLiteral(":/images/club-logo.png"));
        if (!logo.isNull())
            Image1->setPixmap(logo);
        Image1->setGeometry(976, 294, 41, 80);
    }
    // A hidden box that receives the practice file's lines. No wrapping keeps each line as one
    // visual line.
    Memo3 = new QPlainTextEdit(QStringLiteral("Never Visible"), client);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo3->hide();

    Memo1->setFont(textFont);
    edit2->setFont(textFont);

    // Histogram panel, along the bottom above the status bar.
    Panel2 = place(new QFrame(client), "Panel2", 0, ClientHeightAsLaidOut - StatusBarHeight -
                                                      PanelHeight, ClientWidth, PanelHeight);
    // Hidden at 508 - 19 - 100 = 389, the position SetPanel2Shown gives it again when the panel is
    // shown.
    Panel2->hide();
    // Called after Panel2 exists, because the histogram view Chart1 lives inside it.
    buildHistogram();

    // Status bar with one text.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The fixed height equals StatusBarHeight, which the constructor and FormCreate subtract from
    // the laid-out height.
    StatusBar1->setFixedHeight(StatusBarHeight);
    statusLabel_ = new QLabel(StatusBar1);
    statusLabel_->setObjectName(QStringLiteral("StatusText"));
    // A stretch of 1 lets the single label take the bar's whole width.
    StatusBar1->addWidget(statusLabel_, 1);
    setStatusBar(StatusBar1);

    // The timers are only created and given intervals here (1000, 100 and 250 ms); none of them is
    // started.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(250);

    // The menu is built last; it adds its bar above the central widget.
    buildMenu();
}

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    Advanced1 = bar->addMenu(QStringLiteral("Advanced"));
    Advanced1->setObjectName(QStringLiteral("Advanced1"));
    // Adds an action with its caption and sets its object name, the same naming rule that place
    // follows.
    const auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    SaveEnv1 = item(Advanced1, "SaveEnv1", "Save Settings");
    LoadEnv1 = item(Advanced1, "LoadEnv1", "Load Settings");
    FastMode1 = item(Advanced1, "FastMode1", "Fast Mode");
    FastMode1->setToolTip(QStringLiteral("Set 6 - 40 WPM"));
    SlowMode1 = item(Advanced1, "SlowMode1", "Slow Mode");
    SlowMode1->setToolTip(QStringLiteral("Set 3 - 20 WPM"));
    RandChars1 = item(Advanced1, "RandChars1", "Random Chars");
    Dits1 = item(Advanced1, "Dits1", "Dits");
    ToggleTone1 = item(Advanced1, "ToggleTone1", "Toggle Tone");
    ToggleUppercase1 = item(Advanced1, "ToggleUppercase1", "Toggle Uppercase");
    eachStrings1 = item(Advanced1, "eachStrings1", "Teaching Strings");
    ResetSavedSettings1 = item(Advanced1, "ResetSavedSettings1", "Reset Saved Settings");

    // Notepad is an action directly on the menu bar, with no drop-down menu.
    Notepad1 = bar->addAction(QStringLiteral("Notepad"));
    Notepad1->setObjectName(QStringLiteral("Notepad1"));

    Help1 = bar->addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    NewHelp1 = item(Help1, "NewHelp1", "Help File");
    About1 = item(Help1, "About1", "About");
    NewHistory1 = item(Help1, "NewHistory1", "Version History");
}

} // namespace morse
