#include "app/WindowFuncs.h"

#include "shell/FormFuncs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tavo {

namespace {
void setOnTop(QWidget* window, bool on) {
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) window->show(); // changing a flag hides the window
}
} // namespace

void KeepOnTop(QWidget* window) {
    setOnTop(window, true);
}

void ReleaseOnTop(QWidget* window) {
    setOnTop(window, false);
}

void BringToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseOtherWindows(QWidget* main) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible()) w->close();
}

QRect AvailableScreenTwips(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return {r.topLeft() * TwipsPerPixel, r.size() * TwipsPerPixel};
}

} // namespace tavo
