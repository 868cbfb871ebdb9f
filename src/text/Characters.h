// Counting characters the way the column commands do: a surrogate pair (an emoji, say) is
// one character, as is every other UTF-16 unit, a lone surrogate too.
#pragma once

#include <QStringView>

namespace tavo {

// The number of characters of s.
qsizetype CharacterCount(QStringView s);

// The first `count` characters of s: the UTF-16 units they take and how many there were
// (fewer than count when s is shorter).
struct CharacterSpan {
    qsizetype units = 0;
    qsizetype characters = 0;
};
CharacterSpan FirstCharacters(QStringView s, qsizetype count);

// The UTF-16 units of the character that ends just before unit `end` of s (0 < end).
inline qsizetype UnitsBefore(QStringView s, qsizetype end) {
    return end >= 2 && s.at(end - 1).isLowSurrogate() && s.at(end - 2).isHighSurrogate() ? 2 : 1;
}

} // namespace tavo
