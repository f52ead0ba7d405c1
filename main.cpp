#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("TOVIK Morse Teacher"));
    morse::TForm1 window;
    window.show();
    return QApplication::exec();
}
