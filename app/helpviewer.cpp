#include "app/helpviewer.h"

namespace morse {

TFormHelp::TFormHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormHelp"));
}

} // namespace morse
