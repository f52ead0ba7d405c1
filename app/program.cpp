#include "app/program.h"

#include "app/aboutbox.h"
#include "app/capturewindow.h"
#include "app/helpviewer.h"
#include "app/mainwindow.h"
#include "app/notepad.h"
#include "app/resources.h"
#include "app/placement.h"

#include <QApplication>

namespace morse {

Program::Program(AppServices services) {
    Form1 = std::make_unique<TForm1>(services);
    Form2 = std::make_unique<TForm2>(services.dialogs);
    AboutBox = std::make_unique<TAboutBox>();
    fmMain = std::make_unique<TfmMain>(services);
    FormHelp = std::make_unique<TFormHelp>(Form1->StartDir);
    Form1->SetSideWindows(Form2.get(), AboutBox.get(), fmMain.get(), FormHelp.get());
}

Program::~Program() {
    // The side windows go first: the main window's teardown may still reach them.
    FormHelp.reset();
    fmMain.reset();
    AboutBox.reset();
    Form2.reset();
    Form1.reset();
}

bool Program::Usable() const { return fmMain->Available(); }

namespace {

// The application's top-level handler: an error that escapes a reaction is shown, never fatal.
class TovikApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QtDialogs().ShowMessage(nullptr, QString::fromStdString(e.what()));
        }
        return false;
    }
};

} // namespace

int RunProgram(int argc, char* argv[]) {
    TovikApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovik-morse"));
    QApplication::setApplicationDisplayName(QStringLiteral("TOVIK Morse Teacher"));
    // Lets the desktop tie the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tovik-morse"));
    InitResources();
    InstallFontSubstitutes();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/tovik-morse.png")));

    Program program(AppServices::Platform());
    if (!program.Usable())
        return 1;
    TForm1& main = *program.Form1;
    MoveToScreenCentre(&main);
    main.show();
    return QApplication::exec();
}

} // namespace morse
