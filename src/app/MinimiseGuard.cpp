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
    if (!watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    if (event->type() == QEvent::WindowActivate) m_lastActive = window;
    if (event->type() != QEvent::WindowStateChange) return false;
    // Minimising the main window takes its dialogs along, as it should: only the window the
    // user was in is restored, when it is one that has no minimise button.
    if (window == m_main || window != m_lastActive || !window->isMinimized() ||
        !lacksMinimiseButton(window))
        return false;
    // After the window manager has finished minimising: undoing it from inside the change
    // is lost.
    QTimer::singleShot(0, window, [window, main = m_main] {
        // One minimising may report itself more than once; the first call restores it all.
        if (!window->isMinimized()) return;
        if (main && main->isMinimized())
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });
    return false;
}

} // namespace tavo
