#pragma once
// The notepad window, where the learner keeps notes on progress in "Notepad.txt".

#include "app/dialogs.h"
#include "app/textfile.h"

#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace morse {

/// The notepad: a text box for the learner's notes, saved to "Notepad.txt" in the current
/// directory. Created hidden at start; closing it only hides it, and it keeps its text.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(std::shared_ptr<Dialogs> dialogs, QWidget* parent = nullptr);

    /// The notes file, named relative to the current directory at the moment of use.
    static constexpr const char* NotesFileName = "Notepad.txt";
    /// The question that offers to save unsaved notes before the notepad closes.
    static constexpr const char* SaveQuestion = "Do you want to save changes?";

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

    /// The text has been edited since it was last shown, loaded or saved.
    bool Changed = false;
    /// The encoding the notes file was last read in; saving writes it back (see SaveNotes).
    TextEncoding FileEncoding = TextEncoding::Utf8;

    /// Replaces the text by the content of the file `path` and remembers its encoding.
    /// Throws EFileError when the file cannot be read; the text is then unchanged.
    void LoadNotes(const QString& path);
    /// Writes the text to "Notepad.txt" (found without regard to letter case) safely: in the
    /// encoding it was read in when that had a byte-order mark, otherwise UTF-8. Throws
    /// EFileError when the file cannot be written; the old file then stays as it was.
    void SaveNotes();

    void FormShow();
    void Memo1Change();
    void btnSaveClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void offerToSave();
    void guard(void (TForm2::*handler)());
    /// True when no window that keeps the program running is open any more.
    bool programEnding() const;
    void endProgramIfLeftOver();

    std::shared_ptr<Dialogs> dialogs_;
    bool shownBefore_ = false;
    bool leftOver_ = false; ///< kept open by a failed save while the program was ending
};

} // namespace morse
