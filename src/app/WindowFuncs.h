// Window helpers shared by the main window and the dialogs: staying on top, bringing a
// window forward, closing the other windows, the usable screen area.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace tavo {

void KeepOnTop(QWidget* window);
void ReleaseOnTop(QWidget* window);
// Restores a minimised window, raises and activates it (as far as the window system allows).
// activationToken: the desktop's leave to take the focus, from another process (Wayland's
// xdg-activation).
void BringToFront(QWidget* window, const QString& activationToken = QString());
// Closes every top-level window except `main`.
void CloseOtherWindows(QWidget* main);
// The available area of the screen the window is on, in twips.
QRect AvailableScreenTwips(const QWidget* window);

} // namespace tavo
