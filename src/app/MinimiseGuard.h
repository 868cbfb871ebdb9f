// Keeps the program's dialogs and tool windows from being minimised. They have no minimise
// button, but some window managers offer one anyway (openbox), and minimising a window that
// belongs to the main window minimised the main window with it, with nothing left on screen
// to bring either back. Such a window is shown again at once, and so is the main window.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tavo {

class MinimiseGuard : public QObject {
public:
    // Watches every window of the application; `main` is the one window that may be
    // minimised.
    explicit MinimiseGuard(QWidget* main);

    // A window without a minimise button of its own (a dialog, a tool window).
    static bool lacksMinimiseButton(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_lastActive; // the window activated last: the one the user is in
};

} // namespace tavo
