#include "app/helpviewer.h"

#include "app/filenames.h"
#include "app/placement.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace morse {

TFormHelp::TFormHelp(const QString& startDir, QWidget* parent)
    : QWidget(parent, Qt::Window), StartDir(startDir) {
    setObjectName(QStringLiteral("FormHelp"));
    // Closing the main window ends the program even while the help is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    HelpBrowser = new QTextBrowser(this);
    HelpBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Web links go to the desktop's browser; links between the local pages stay here.
    HelpBrowser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HelpBrowser);
    resize(1110, 690);
}

QString TFormHelp::PagePath() const { return FindFileNoCase(StartDir + FileStr); }

void TFormHelp::FormShow() {
    const QString path = PagePath();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        HelpBrowser->setPlainText(QStringLiteral("The page \"%1\" was not found.")
                                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    // The browser skips a page it shows already (even one replaced by the not-found text since);
    // a fresh opening must read the file again.
    if (HelpBrowser->source() == url)
        HelpBrowser->reload();
    else
        HelpBrowser->setSource(url);
}

void TFormHelp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar is shown by the window system: not a new opening.
    if (event->spontaneous())
        return;
    if (!shownBefore_) {
        shownBefore_ = true;
        if (!testAttribute(Qt::WA_Moved))
            MoveToScreenCentre(this);
    }
    FormShow();
}

} // namespace morse
