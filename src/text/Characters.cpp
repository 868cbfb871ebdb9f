/*
 * Counts the characters of UTF-16 text, where a high surrogate directly followed by a low one
 * counts once, and measures the leading characters in units.
 */
#include "text/Characters.h"

namespace tavo {

namespace {
bool pairAt(QStringView s, qsizetype i) {
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
}
} // namespace

qsizetype CharacterCount(QStringView s) {
    qsizetype pairs = 0;
    // Each pair found skips its low half. For example, "a" plus an emoji is three units and one
    // pair, which gives 2.
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (pairAt(s, i)) {
            ++pairs;
            ++i;
        }
    return s.size() - pairs;
}

CharacterSpan FirstCharacters(QStringView s, qsizetype count) {
    CharacterSpan span;
    while (span.characters < count && span.units < s.size()) {
        span.units += pairAt(s, span.units) ? 2 : 1;
        ++span.characters;
    }
    return span;
}

} // namespace tavo
