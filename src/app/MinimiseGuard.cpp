#include "app/MinimiseGuard.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace tavo {

MinimiseGuard::MinimiseGuard(QWidget* main) : QObject(main), m_main(main) {
    qApp->installEventFilter(this);
}

bool MinimiseGuard::lacksMinimiseButton(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return (flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowMinimizeButtonHint);
}

bool MinimiseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || window == m_main || !window->isMinimized() ||
        !lacksMinimiseButton(window))
        return false;
    // After the window manager has finished minimising: undoing it from inside the change
    // is lost.
    QTimer::singleShot(0, window, [window, main = m_main] {
        if (main && main->isMinimized())
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });
    return false;
}

} // namespace tavo
