#include "app/notepad.h"

#include "app/filenames.h"
#include "app/longtext.h"
#include "app/safewrite.h"
#include "app/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace morse {

namespace {

constexpr int kClientWidth = 301;
constexpr int kClientHeight = 288;
// Memo1 as laid out: 8, 48, 298 x 249. It keeps these distances to all four edges when the
// window is resized; as laid out it reaches 5 pixels past the right edge and 9 past the bottom.
constexpr int kMemoLeft = 8;
constexpr int kMemoTop = 48;
constexpr int kMemoRightMargin = kClientWidth - (kMemoLeft + 298);
constexpr int kMemoBottomMargin = kClientHeight - (kMemoTop + 249);

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, int x, int width) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setGeometry(x, 8, width, 25);
    return b;
}

} // namespace

TForm2::TForm2(std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Note Pad:  Enter and edit notes here."));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setToolTip(QStringLiteral("NotePad form:  Re-size as necessary."));
    // Closing the main window ends the program even while the notepad is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setToolTip(QStringLiteral("Write your notes about progress in here."));

    btnSave = makeButton(this, "btnSave", "&Save Notepad", 24, 89);
    btnSave->setToolTip(QStringLiteral("Click to save your notes."));
    btnClose = makeButton(this, "btnClose", "&Close", 200, 75);

    resize(kClientWidth, kClientHeight);
    Memo1->setGeometry(kMemoLeft, kMemoTop, 298, 249);

    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { guard(&TForm2::btnSaveClick); });
    connect(btnClose, &QPushButton::clicked, this, [this] { guard(&TForm2::btnCloseClick); });
}

void TForm2::LoadNotes(const QString& path) {
    TextFileContent content = ReadTextWhole(path);
    SetPlainTextWrapped(Memo1, content.text);
    FileEncoding = content.encoding;
}

void TForm2::SaveNotes() {
    WriteTextWhole(FindFileNoCase(QString::fromLatin1(NotesFileName)), Memo1->toPlainText(),
                   EncodingForRewrite(FileEncoding));
}

void TForm2::FormShow() { Changed = false; }

void TForm2::Memo1Change() { Changed = true; }

void TForm2::btnSaveClick() {
    SaveNotes();
    Changed = false;
}

void TForm2::btnCloseClick() {
    offerToSave();
    hide();
    endProgramIfLeftOver();
}

// On Yes the notes are saved; a failed save throws, so the caller keeps the notepad open.
// Changed stays as it is: the next showing resets it. A hidden notepad asks nothing, since
// its edits were already offered when it was hidden.
void TForm2::offerToSave() {
    if (isVisible() && Changed && dialogs_->AskYesNo(this, QString::fromLatin1(SaveQuestion)))
        SaveNotes();
}

// The program ends when the main window closes, closing the notepad too; a failed save keeps
// the notes on screen instead, so the program ends once the notepad closes.
void TForm2::endProgramIfLeftOver() {
    if (!leftOver_)
        return;
    leftOver_ = false;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

bool TForm2::programEnding() const {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(), [this](const QWidget* w) {
        return w != this && w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose);
    });
}

void TForm2::guard(void (TForm2::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        dialogs_->ShowMessage(this, QString::fromStdString(e.what()));
    }
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar is shown by the window system: not a new showing.
    if (event->spontaneous())
        return;
    if (!shownBefore_) {
        shownBefore_ = true;
        if (!testAttribute(Qt::WA_Moved))
            MoveToScreenCentre(this);
    }
    FormShow();
}

// The close box asks the same question as "&Close": hidden unsaved notes would otherwise be
// replaced without a word by the file's content at the next "Notepad". The end of the program
// closes the notepad this way too, so unsaved notes are offered then as well.
void TForm2::closeEvent(QCloseEvent* event) {
    try {
        offerToSave();
    } catch (const std::exception& e) {
        dialogs_->ShowMessage(this, QString::fromStdString(e.what()));
        event->ignore();
        if (programEnding())
            leftOver_ = true;
        return;
    }
    event->accept();
    endProgramIfLeftOver();
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Memo1->setGeometry(kMemoLeft, kMemoTop,
                       std::max(0, width() - kMemoLeft - kMemoRightMargin),
                       std::max(0, height() - kMemoTop - kMemoBottomMargin));
}

} // namespace morse
