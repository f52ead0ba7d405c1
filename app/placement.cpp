/*
 * Centres a window's outer frame, title bar included, on the primary screen's available area.
 */
#include "app/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace morse {

void MoveToScreenCentre(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the window stays where it is.
    if (screen == nullptr)
        return;
    QRect outer = window->frameGeometry();
    outer.moveCenter(screen->availableGeometry().center());
    window->move(outer.topLeft());
}

} // namespace morse
