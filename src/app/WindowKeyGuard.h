// Keeps each key with the window the user typed it in. The main window's menu shortcuts and
// menu-bar mnemonics act only while the focus is in the main window: its dialogs and tool
// windows are Qt::Tool windows, which would otherwise share them, so Ctrl+A on a check box
// of the Replace dialog selected the whole document. And a key pressed with Ctrl or Alt
// never types its character, in any of the program's windows (Alt+E typed an "e").
#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;

namespace tavo {

class WindowKeyGuard : public QObject {
public:
    // Call once the window's menus are built; the guard watches the whole application.
    explicit WindowKeyGuard(QMainWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool focusInWindow() const;

    QPointer<QMainWindow> m_window;
};

} // namespace tavo
