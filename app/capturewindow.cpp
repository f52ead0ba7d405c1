#include "app/capturewindow.h"

namespace morse {

TfmMain::TfmMain(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Vista and 7 Sound"));
}

} // namespace morse
