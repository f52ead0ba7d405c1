// Loading numbered practice texts and any text file into the main box.
#include "app/mainwindow.h"

#include "app/filenames.h"
#include "app/longtext.h"
#include "app/textfile.h"
#include "engine/convert.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace morse {

namespace {

/// Typed into the practice-number box, it switches fast mode on instead of loading a text.
constexpr QStringView kFastModeCodeWord = u"fm";

constexpr int kPracticeTextCount = 950;
constexpr int kTextsPerFile = 100;

/// The practice files' lines as the never-visible list box shows them; the lines themselves
/// are taken from the list that was read, so a line holding a paragraph separator stays one line.
void showLines(QPlainTextEdit* list, const QStringList& lines) {
    list->setPlainText(lines.join(u'\n'));
}

} // namespace

void TForm1::setLoadedMemo1Text(const QString& text) { SetPlainTextWrapped(Memo1, text); }

void TForm1::Button1Click() {
    const QString number = Edit1->text();
    if (number == kFastModeCodeWord) {
        FastFlag = true;
        SetSpeed();
        return;
    }
    Memo2->hide();
    CheckBox2->setChecked(false);
    Label10->hide();
    SetPanel2Shown(false);
    Memo1->clear();

    PracNumber = StrToInt(number);
    if (PracNumber >= 1 && PracNumber <= kPracticeTextCount) {
        PracHund = (PracNumber - 1) / kTextsPerFile;
        const QStringList lines =
            ReadTextLines(FindFileNoCase(QStringLiteral("P%1").arg(PracHund))).lines;
        showLines(Memo3, lines);
        PracIndex = PracNumber - kTextsPerFile * PracHund;
        // A file shorter than the number needs gives an empty text, not an error.
        const QString text = PracIndex <= lines.size() ? lines[PracIndex - 1] : QString();
        setLoadedMemo1Text(text + u'\n');
    }
    // Written so that the largest integer wraps to 1 instead of overflowing.
    PracNumber = PracNumber >= kPracticeTextCount ? 1 : PracNumber + 1;
    Edit1->setText(QString::number(PracNumber));

    Sender->FmessagePos = 1;
    Sender->sentstring.clear();
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
    SetStatus(QStringLiteral("Press <Send Text> to start sending"));
}

void TForm1::LoadFileClick() {
    SetStatus(QStringLiteral("Choose a test (ASCII) file to load"));
    UsingEdit->hide();
    Memo2->hide();
    CheckBox2->setChecked(false);
    Label10->hide();
    SetPanel2Shown(false);

    const std::optional<QString> chosen = services_.dialogs->OpenFileName(
        this, QDir::currentPath(), QStringLiteral("All files (*)"));
    if (chosen) {
        // Read completely before Memo1 is touched, so a failed read leaves the box as it was.
        const TextFileContent content = ReadTextWhole(FindFileNoCase(*chosen));
        setLoadedMemo1Text(content.text);
        Teachbutton->setEnabled(false);
    }
    Sender->FmessagePos = 1;
    Sender->sentstring.clear();
    SetStatus(QStringLiteral("Press <Send Text> to start sending"));
}

} // namespace morse
