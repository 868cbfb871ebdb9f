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

void BringToFront(QWidget* window, const QString& activationToken) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    // The Wayland plugin of newer Qt versions activates with the token it finds here, and
    // removes it once used; a token left unused must not reach programs started later.
    const bool withToken = !activationToken.isEmpty();
    if (withToken) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window->activateWindow();
    if (withToken) qunsetenv("XDG_ACTIVATION_TOKEN");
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
