// How a message box's Flags value decides its icon and its buttons, and which result
// code each button caption stands for. Kept free of widgets so the rules can be tested.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

enum class MessageBoxIcon { None, Stop, Question, Exclamation, Information };

struct MessageBoxStyle {
    MessageBoxIcon icon = MessageBoxIcon::None;
    // Captions, first to third; empty for an unknown button set. A button's mnemonic letter
    // follows its '&' ("&Yes"): OK and Cancel have none, Enter and Escape serve for them.
    QStringList buttons;
    int defaultButton = 0; // which button Enter presses and the focus starts on, from 0
};

// Flags = icon value (0, 16, 32, 48, 64) + button-set value (0..5), plus 256 or 512 to
// make the second or third button the default (for questions whose safe answer is not
// the first button).
MessageBoxStyle SplitMessageBoxFlags(int flags);

// A caption as the button shows it: '&' marks dropped, "&&" shown as '&'.
QString MessageBoxCaptionText(const QString& caption);

// By the text the button shows: "OK" 1, "Cancel" 2, "Abort" 3, "Retry" 4, "Ignore" 5,
// "Yes" 6, "No" 7 (exact case); 0 for anything else.
int MessageBoxButtonCode(const QString& caption);

} // namespace tavo
