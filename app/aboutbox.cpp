#include "app/aboutbox.h"

namespace morse {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About  this version of Dravo"));
}

} // namespace morse
