#include "app/WindowKeyGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

namespace tavo {

namespace {

// Ctrl or Alt held, but not both: AltGr arrives as Ctrl+Alt where it types a character.
bool commandModifiers(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    return ctrl != alt;
}

bool typesPrintable(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

WindowKeyGuard::WindowKeyGuard(QMainWindow* window) : QObject(window), m_window(window) {
    // A menu item's key counts where the focus is within the window; the window itself is
    // the widget the item is tied to for that.
    for (QAction* action : window->menuBar()->findChildren<QAction*>()) {
        if (action->shortcuts().isEmpty()) continue;
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(action);
    }
    window->menuBar()->installEventFilter(this);
    qApp->installEventFilter(this);
}

bool WindowKeyGuard::focusInWindow() const {
    const QWidget* focus = QApplication::focusWidget();
    return m_window && focus && focus->window() == m_window;
}

bool WindowKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    // The menu bar's mnemonics (Alt+F) are shortcuts of the whole window, tool windows
    // included: they open the menus only from the main window.
    if (event->type() == QEvent::Shortcut && m_window && watched == m_window->menuBar())
        return !focusInWindow();
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // Only the text fields: a menu finds its items by the text of Alt+letter.
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!commandModifiers(key->modifiers()) || !typesPrintable(key->text())) return false;
    // The key goes on as a key, for fields that act on it, but without its text. That copy
    // has gone up to the window already where no widget took it: the original ends here.
    QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                   key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                   key->count());
    QCoreApplication::sendEvent(widget, &bare);
    key->accept();
    return true;
}

} // namespace tavo
