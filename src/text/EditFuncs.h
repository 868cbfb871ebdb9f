// The small pure rules behind the Edit menu and the Tab key: widening a selection to whole
// lines, re-indenting a block, normalising text that comes from outside, and which Edit
// items are enabled.
#pragma once

#include <QString>

namespace tavo {

struct TextRange {
    int start = 0;
    int length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The selection widened to start at the start of the line holding its start and to end
// after the line break of the line holding its end. A selection ending at the start of a
// line does not take in that line. In the last line without a line break the end lies 2
// past the text: the editor clamps it.
TextRange WholeLinesRange(const QString& text, int selStart, int selLength);

// Every line of the block but an empty remainder gets one tab more (increase) or loses up
// to six leading spaces, else one leading tab (decrease).
QString IndentLines(const QString& block, bool increase);

// Text from the clipboard or a file: a UTF-16 byte-order mark read byte by byte is dropped
// with every NUL after it, and LF-only line breaks become CR LF.
QString DecodeFileText(const QString& text);

// Program text as other programs of the desktop read it from the clipboard: CR LF breaks
// become LF; a lone CR or LF (a file kept with mixed breaks) stays as it is.
QString DesktopClipboardText(const QString& text);

// Which Edit items are enabled when the menu opens.
struct EditMenuState {
    bool cut = true;
    bool copy = true;
    bool paste = true;
    friend bool operator==(const EditMenuState&, const EditMenuState&) = default;
};
EditMenuState EditMenuStateFor(bool clipboardHasText, int selLength);

} // namespace tavo
