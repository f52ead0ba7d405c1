// Opening the side windows: notepad, help viewer, About.
#include "app/mainwindow.h"

#include "app/aboutbox.h"
#include "app/filenames.h"
#include "app/helpviewer.h"
#include "app/notepad.h"

#include <QDir>

namespace morse {

namespace {

// Shows a hidden or minimised window and brings it to the front.
void bringToFront(QWidget* w) {
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

// Hiding first makes the showing a new one, so the viewer loads the page afresh.
void openHelpPage(TFormHelp* help, const QString& caption, const QString& page) {
    if (!help)
        return;
    help->hide();
    help->setWindowTitle(caption);
    help->FileStr = QDir::separator() + page;
    bringToFront(help);
}

} // namespace

void TForm1::Notepad1Click() {
    if (!Form2)
        return;
    const bool wasOpen = Form2->isVisible();
    bringToFront(Form2);
    // Reloading an open notepad would throw away edits the learner has not saved yet.
    if (wasOpen && Form2->Changed)
        return;
    if (!FileExistsNoCase(QStringLiteral("notepad.txt")))
        return;
    Form2->LoadNotes(FindFileNoCase(QString::fromLatin1(TForm2::NotesFileName)));
    Form2->move(pos() + QPoint(-50, 75)); // outer edges: pos() includes the window frame
    Form2->Changed = false;
}

void TForm1::NewHelp1Click() {
    openHelpPage(FormHelp, QStringLiteral("Help File for TOVIK morse tester"),
                 QStringLiteral("help.htm"));
}

void TForm1::NewHistory1Click() {
    openHelpPage(FormHelp, QStringLiteral("Version History of TOVIK morse tester"),
                 QStringLiteral("history.html"));
}

void TForm1::About1Click() {
    if (AboutBox)
        bringToFront(AboutBox);
}

} // namespace morse
