// The platform's font and print dialogs, and printing a text in the editor's look.
// (The colour picker lives with the Color dialog, its only user.)
#pragma once

#include "tools/ComDlg.h"

#include <optional>

class QWidget;
class QsciPrinter;

namespace tavo {

// Qt's font dialog, opened on `initial`; nothing when cancelled. The colour of the
// dialog's effects is not offered, as the editor's text colour is the Color dialog's.
std::optional<FontChoice> ShowFontDialog(QWidget* owner, const FontChoice& initial);

// Qt's print dialog; when a printing device is chosen, prints `text` to it in the font
// of `look`. False when cancelled.
bool ShowPrintDialog(QWidget* owner, const QString& text, const Editor& look);

// Prints `text` to the printer (a paper printer or a PDF file) in the font of `look`,
// black on white, exactly as given: a selection is printed from its first character to its
// last, and each form feed starts a new page.
bool PrintText(QsciPrinter& printer, const QString& text, const Editor& look);

} // namespace tavo
