#include "app/EditMenuWiring.h"

#include "app/MainMenus.h"
#include "text/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>

namespace tavo {

namespace {
// Hands the action's key to the focused control when that is another control of the
// window than the editor. False when the editor (or nothing) has the focus.
bool forwardToFocus(QAction* action, QWidget* window, QWidget* editor) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == editor || focus->window() != window) return false;
    const QKeySequence key = action->shortcut();
    if (key.isEmpty()) return false;
    // A control that does not take the key lets it reach the action's shortcut again:
    // that nested round does nothing, instead of forwarding the key without end.
    static bool forwarding = false;
    if (forwarding) return true;
    const QScopedValueRollback<bool> busy(forwarding, true);
    const QKeyCombination combination = key[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &release);
    return true;
}
} // namespace

void WireEditMenu(MainMenus& m, EditCommands& edit, QWidget* window, QWidget* editor) {
    QPointer<QWidget> view(editor);
    auto editing = [&edit, window, view](QAction* action, void (EditCommands::*command)()) {
        QObject::connect(action, &QAction::triggered, window,
                         [&edit, window, view, action, command] {
                             if (!forwardToFocus(action, window, view)) (edit.*command)();
                         });
    };
    editing(m.mnuEditCut, &EditCommands::EditCutProc);
    editing(m.mnuEditCopy, &EditCommands::EditCopyProc);
    editing(m.mnuEditPaste, &EditCommands::PasteText);
    editing(m.mnuEditDelete, &EditCommands::Delete);
    editing(m.mnuEditSelectAll, &EditCommands::SelectAll);
    QObject::connect(m.mnuCopyTo, &QAction::triggered, window, [&edit] { edit.CopyTo(); });

    // Cut, Copy and Paste show whether they would do anything when the menu opens; their
    // keys stay live in between, and the commands themselves do nothing when there is
    // nothing to do.
    QObject::connect(m.mnuEdit, &QMenu::aboutToShow, window, [&m, &edit] {
        const EditMenuState state = edit.menuState();
        m.mnuEditCut->setEnabled(state.cut);
        m.mnuEditCopy->setEnabled(state.copy);
        m.mnuEditPaste->setEnabled(state.paste);
    });
    QObject::connect(m.mnuEdit, &QMenu::aboutToHide, window, [&m] {
        m.mnuEditCut->setEnabled(true);
        m.mnuEditCopy->setEnabled(true);
        m.mnuEditPaste->setEnabled(true);
    });
}

} // namespace tavo
