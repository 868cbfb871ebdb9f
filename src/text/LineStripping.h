// The transforms that strip or condense parts of lines, and Sort lines. Each works on the
// pieces of its text (see Pieces.h).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>

namespace tavo {

// Drops every line that is empty or holds only spaces (a tab is not blank) and ends every
// surviving line with CR LF.
QString StripBlankLines(const QString& text);

// Every run of c shrinks to one c. A c that is not exactly one character changes nothing.
QString CollapseRuns(const QString& text, const QString& c);

// Which lines FilterLines keeps.
enum class KeepLines { WithoutContent, WithContent };
// Keeps the lines that do (or do not) contain content, ignoring letter case. Lone CRs
// are dropped and the output uses CR LF; an empty content or text changes nothing.
QString FilterLines(const QString& text, const QString& content, KeepLines keep);

// Ending column that cuts to the end of every line.
inline constexpr int ColumnsToLineEnd = -1;
// The columns two answers ask for (leading numbers rounded halves to even), or nothing
// when either is 0, which ends Strip Columns without a change.
std::optional<std::pair<int, int>> StripColumnsFromAnswers(const QString& first,
                                                           const QString& last);
// Cuts columns first to last (from 1, inclusive; last -1 to the end; characters, so a
// surrogate pair is one) from every line.
// A first below 0 or a last below first (other than -1) changes nothing.
QString StripColumns(const QString& text, int first, int last);

// Every tab becomes one space.
QString StripTabs(const QString& text);
// Every line loses its trailing spaces; tabs stay.
QString StripTrailingSpaces(const QString& text);
// Every line loses prefix from its start as often as it starts with it (letter case
// counts). An empty prefix changes nothing.
QString StripLeadingText(const QString& text, const QString& prefix);

// All lines sorted ordinally by character code. A final line break ends the last line and
// stays at the end; it is not an empty line to sort.
QString SortLines(const QString& text);

// SortLines on the bytes of a plain ASCII file (see TextFile::isPlainAscii): the bytes that
// decoding them, SortLines and encoding again give, without decoding. The lines are split
// at the file's own line breaks (with mixed breaks at CR LF only) and joined with them.
QByteArray SortAsciiLines(QByteArrayView bytes);

} // namespace tavo
