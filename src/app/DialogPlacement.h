// Where the program's own dialogs appear: which window owns them and how they are
// centred over it.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace tavo {

// The window a dialog belongs to. A child widget (for example the editor) stands for its
// window; no widget at all means the main window, or the active window when there is none.
QWidget* ResolveDialogOwner(QWidget* requested);

// Top-left corner that centres a box of the given outer size over owner (over the screen
// when owner is null).
QPoint CentredOver(const QWidget* owner, QSize boxSize);

// Width in pixels of the screen the owner is on (the primary screen without owner).
int ScreenWidthFor(const QWidget* owner);

} // namespace tavo
