/*
 * Stacks two arrow tool buttons in one widget, forwards their clicks as upClicked and downClicked,
 * and splits the height between them on each resize.
 */
#include "app/updownbuttons.h"

#include <QToolButton>

namespace morse {

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QToolButton::clicked, this, &UpDownButtons::upClicked);
    connect(down_, &QToolButton::clicked, this, &UpDownButtons::downClicked);
}

void UpDownButtons::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // An odd height such as 21 gives 10 above and 11 below.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace morse
