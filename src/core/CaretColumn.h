// The caret's column for the status bar: characters from the start of its line, so that a
// surrogate pair (an emoji) is one column.
//
// The panel is refreshed after every key, and counting from the start of the line each
// time would cost a scan of megabytes per key on a long line. So the count for the place
// asked last is kept with the text it was taken in, and carried over to the next place
// while the text between the line's start and the two places is unchanged: a key costs
// what it moved or changed, and only a new line is counted from its start.
#pragma once

#include "core/TextSnapshot.h"

namespace tavo {

class CaretColumn {
public:
    // The column, from 0, of UTF-16 offset `caret` in `text`, whose line starts at offset
    // `lineStart`.
    int column(const TextSnapshot& text, int lineStart, int caret);

    // Drops what is kept: the next text is another document's, which need not be compared.
    void forget() { *this = CaretColumn(); }

    // How many units the last answer had to look at (for the tests of the carrying over).
    qsizetype lastCost() const { return m_lastCost; }

private:
    // Surrogate pairs whose low half lies in [from, to), not counting one split by lineStart.
    qsizetype pairsIn(const TextSnapshot& text, qsizetype lineStart, qsizetype from, qsizetype to);

    TextSnapshot m_text;
    qsizetype m_lineStart = -1;
    qsizetype m_caret = 0;
    qsizetype m_pairs = 0; // in [m_lineStart, m_caret) of m_text
    qsizetype m_lastCost = 0;
};

} // namespace tavo
