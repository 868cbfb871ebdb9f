// The transforms that lay lines out: justification, wrapping and un-wrapping, inserting a
// text at a column, double spacing and joining lines. Each works on the pieces of its text
// (see Pieces.h); the empty text stays empty. Widths and columns count characters: a
// surrogate pair is one.
#pragma once

#include <QString>

#include <optional>

namespace tavo {

enum JustifyMode { JustifyRight = 1, JustifyLeft = 2, JustifyCenter = 3 };

// Tabs become spaces and every line is trimmed of spaces; right and center then pad each
// line with spaces to line up with the longest line (center rounds half the difference
// to even).
QString JustifyLines(const QString& text, int mode);
// The length JustifyLines' result will have, worked out without building it.
qint64 JustifiedLength(const QString& text, int mode);

// The smallest line length Wrap accepts.
inline constexpr int MinimumWrapWidth = 10;
// What Wrap says to a width below the minimum.
QString WrapWidthRejected();
// The width an answer asks for (its leading number, rounded halves to even), or nothing
// when that is below MinimumWrapWidth (also for an empty answer).
std::optional<int> WrapWidthFromAnswer(const QString& answer);
// Breaks every line longer than width at its rightmost space among the positions width
// down to just above width / 2, or else after width - 1 characters with a hyphen. A width
// below the minimum is taken as the minimum.
QString WrapLines(const QString& text, int width);

// Joins lines into paragraphs: an empty line or a line starting with a space begins a new
// line; every other line is run onto the one before it with nothing in between.
QString UnwrapLines(const QString& text);

// The column (counted from 0) an answer asks for: its leading number, rounded halves to
// even; nothing for a negative column, which has no position to insert at.
std::optional<int> InsertColumnFromAnswer(const QString& answer);
// Puts insert after the first column characters of every line, padding shorter lines
// with spaces; the empty remainder stays empty. A negative column changes nothing.
QString InsertAtColumn(const QString& text, const QString& insert, int column);
// The length InsertAtColumn's result will have, worked out without building it.
qint64 InsertAtColumnLength(const QString& text, const QString& insert, int column);

// Every CR LF doubled.
QString DoubleSpacing(const QString& text);
// Every CR LF removed.
QString JoinLines(const QString& text);

} // namespace tavo
