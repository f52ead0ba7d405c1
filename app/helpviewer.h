#pragma once
// The help viewer: shows the help page or the version history beside the program.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace morse {

/// The help viewer. Every showing loads the page StartDir + FileStr afresh, so the main
/// window hides it, sets the caption and FileStr, and shows it again.
class TFormHelp : public QWidget {
    Q_OBJECT
public:
    /// `startDir`: the folder of the help pages, the main window's StartDir.
    explicit TFormHelp(const QString& startDir, QWidget* parent = nullptr);

    QTextBrowser* HelpBrowser = nullptr;
    /// The folder the pages are taken from, whatever the current directory is later.
    QString StartDir;
    /// The page to show, appended to StartDir: begins with the directory separator.
    QString FileStr;

    /// The page's file: StartDir followed by FileStr, its name matched without regard to case.
    QString PagePath() const;
    /// Loads the page into HelpBrowser, or a not-found text when it cannot be read.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shownBefore_ = false;
};

} // namespace morse
