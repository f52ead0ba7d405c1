#include "app/notepad.h"

namespace morse {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Note Pad:  Enter and edit notes here."));
}

} // namespace morse
