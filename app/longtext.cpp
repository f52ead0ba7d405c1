#include "app/longtext.h"

#include <QPlainTextEdit>

namespace morse {

namespace {

/// Runs without a blank longer than this are wrapped anywhere. Qt's word wrapping looks for a
/// word boundary along the whole run for every screen line it makes, so its time grows with
/// the square of the run: 100 000 characters of a binary file's NULs take a second, a 10 MB
/// line hours. Ordinary text never comes near this.
constexpr qsizetype kLongestWordToWrap = 10'000;

bool hasRunTooLongToWrap(QStringView text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordToWrap)
            return true;
    }
    return false;
}

} // namespace

void SetPlainTextWrapped(QPlainTextEdit* box, const QString& text) {
    // Set before the text, so the box lays it out once, in the right mode.
    box->setWordWrapMode(hasRunTooLongToWrap(text) ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setPlainText(text);
}

} // namespace morse
