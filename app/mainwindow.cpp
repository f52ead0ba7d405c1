#include "app/mainwindow.h"

namespace morse {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morse Teaching Program:  Vendrok(SK)/Quillat - Version 8.00"));
    resize(1030, 408);
}

} // namespace morse
