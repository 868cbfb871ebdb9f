/*
 * Chooses the window a dialog belongs to and where it appears. A given widget stands for its
 * top-level window; otherwise the first main window among the top-level widgets is used, then the
 * active window.
 */
#include "app/DialogPlacement.h"

#include "tools/BoxLayout.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace tavo {

QWidget* ResolveDialogOwner(QWidget* requested) {
    if (requested) return requested->window();
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (qobject_cast<QMainWindow*>(w)) return w;
    }
    return QApplication::activeWindow();
}

static QScreen* screenOf(const QWidget* owner) {
    QScreen* s = owner ? owner->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QPoint CentredOver(const QWidget* owner, QSize boxSize) {
    QRect area;
    if (owner) {
        area = owner->frameGeometry();
    } else if (QScreen* s = screenOf(nullptr)) {
        area = s->availableGeometry();
    }
    // Example: frame left 100 and width 800 with a box 200 wide gives 100 + 400 - 100 = 400.
    const int left = RoundHalfEven(area.left() + area.width() / 2.0 - boxSize.width() / 2.0);
    const int top = RoundHalfEven(area.top() + area.height() / 2.0 - boxSize.height() / 2.0);
    return {left, top};
}

int ScreenWidthFor(const QWidget* owner) {
    QScreen* s = screenOf(owner);
    // With no screen at all the width falls back to 1024.
    return s ? s->geometry().width() : 1024;
}

} // namespace tavo
