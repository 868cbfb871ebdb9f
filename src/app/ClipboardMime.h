// What the program gives other programs as text (the clipboard, the primary selection, a
// drag): the text with LF line breaks, and beside it the text as it is held, so that the
// program itself gets back exactly what it gave.
#pragma once

#include <QString>

class QMimeData;

namespace tavo {

// A new QMimeData for the text; the caller owns it.
QMimeData* DesktopMimeData(const QString& text);
// True when the data came from this program; *text then holds what it gave.
bool OwnMimeText(const QMimeData* data, QString* text = nullptr);

} // namespace tavo
