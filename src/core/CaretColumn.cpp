#include "core/CaretColumn.h"

#include <algorithm>

namespace tavo {

qsizetype CaretColumn::pairsIn(const TextSnapshot& text, qsizetype lineStart, qsizetype from,
                               qsizetype to) {
    from = std::max(from, lineStart + 1);
    if (from >= to) return 0;
    // The unit before `from` too: it tells whether a low half there ends a pair.
    const QString units = text.mid(from - 1, to - from + 1);
    m_lastCost += units.size();
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < units.size(); ++i) {
        if (units[i].isLowSurrogate() && units[i - 1].isHighSurrogate()) ++pairs;
    }
    return pairs;
}

int CaretColumn::column(const TextSnapshot& text, int lineStart, int caret) {
    m_lastCost = 0;
    const qsizetype start = std::clamp<qsizetype>(lineStart, 0, text.size());
    const qsizetype at = std::clamp<qsizetype>(caret, start, text.size());
    qsizetype pairs = -1;
    // Near the start of the line counting afresh is cheaper than comparing the texts (which
    // costs little while they share their memory, as an edited text does with the one before,
    // but may cost a scan when they do not: a text written anew puts the caret at 0).
    constexpr qsizetype Near = 256;
    if (start == m_lineStart && at - start > Near) {
        // The units both texts share at their start, and with them the count up to `keep`.
        const TextSnapshot::Difference d = TextSnapshot::difference(m_text, text);
        const qsizetype same = d.isEmpty() ? text.size() : d.start;
        const qsizetype keep = std::min(m_caret, same);
        const qsizetype steps = (m_caret - keep) + std::abs(at - keep);
        if (keep >= start && steps < at - start) {
            pairs = m_pairs - pairsIn(m_text, start, keep, m_caret);
            pairs += at >= keep ? pairsIn(text, start, keep, at) : -pairsIn(text, start, at, keep);
        }
    }
    if (pairs < 0) pairs = pairsIn(text, start, start, at);
    m_text = text;
    m_lineStart = start;
    m_caret = at;
    m_pairs = pairs;
    return int(at - start - pairs);
}

} // namespace tavo
