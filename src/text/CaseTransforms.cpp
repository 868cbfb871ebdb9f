#include "text/CaseTransforms.h"

#include "shell/LeadingNumber.h"

#include <QList>

#include <algorithm>

namespace tavo {

namespace {

char32_t upper(char32_t c) {
    return QChar::toUpper(c);
}

char32_t lower(char32_t c) {
    return QChar::toLower(c);
}

// Calls map(code point, index) for every character of text (a surrogate pair is one
// character) and stores what it returns in place. A mapping that would change the number
// of UTF-16 units is not applied, so offsets never move.
template <typename Map> QString mapCharacters(const QString& text, Map map) {
    QString out = text;
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = out.size();
    qsizetype index = 0;
    for (qsizetype i = 0; i < n; ++i, ++index) {
        const char16_t c = d[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            const char32_t mapped = map(QChar::surrogateToUcs4(c, d[i + 1]), index);
            if (QChar::requiresSurrogates(mapped)) {
                d[i] = QChar::highSurrogate(mapped);
                d[i + 1] = QChar::lowSurrogate(mapped);
            }
            ++i;
            continue;
        }
        const char32_t mapped = map(char32_t(c), index);
        if (!QChar::requiresSurrogates(mapped)) d[i] = char16_t(mapped);
    }
    return out;
}

// Upper or lower case of a whole text. Blocks of plain ASCII, by far the most common
// text, are mapped without table look-ups in a loop the compiler can vectorise.
template <bool ToUpper> QString mapWholeCase(const QString& text) {
    QString out = text;
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = out.size();
    constexpr char16_t from = ToUpper ? u'a' : u'A';
    constexpr qsizetype Block = 64;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = std::min(n, i + Block);
        char16_t any = 0;
        for (qsizetype j = i; j < end; ++j)
            any |= d[j];
        if (any < 0x80) {
            for (qsizetype j = i; j < end; ++j) {
                const char16_t c = d[j];
                d[j] = char16_t(c - from) < 26 ? char16_t(c ^ 0x20) : c;
            }
            i = end;
            continue;
        }
        for (; i < end; ++i) {
            const char16_t c = d[i];
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
                const char32_t u = QChar::surrogateToUcs4(c, d[i + 1]);
                const char32_t m = ToUpper ? upper(u) : lower(u);
                if (QChar::requiresSurrogates(m)) {
                    d[i] = QChar::highSurrogate(m);
                    d[i + 1] = QChar::lowSurrogate(m);
                }
                ++i; // may step one past end: the next block starts after the pair
                continue;
            }
            const char32_t m = ToUpper ? upper(c) : lower(c);
            if (!QChar::requiresSurrogates(m)) d[i] = char16_t(m);
        }
    }
    return out;
}

bool separatesWords(char32_t c) {
    return c == 0 || (c >= 9 && c <= 13) || c == 32;
}

// The characters of text as (start, length) in UTF-16 units; a surrogate pair is one.
struct Unit {
    qsizetype start;
    qsizetype length;
};

bool hasSurrogatePairs(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) return true;
    return false;
}

QList<Unit> charactersOf(const QString& text) {
    QList<Unit> units;
    units.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            units.append({i, 2});
            ++i;
        } else {
            units.append({i, 1});
        }
    }
    return units;
}

// Draws count positions without replacement the way a list that loses each drawn entry
// would: position k (from 1) of what is left. A Fenwick tree over the entries still left
// finds the k-th of them in logarithmic time instead of moving the rest of the list.
QList<qsizetype> drawWithoutReplacement(qsizetype count, RandomGenerator& rng) {
    QList<qsizetype> tree(count + 1, 0);
    for (qsizetype i = 1; i <= count; ++i) {
        tree[i] += 1;
        const qsizetype parent = i + (i & -i);
        if (parent <= count) tree[parent] += tree[i];
    }
    qsizetype top = 1;
    while (top * 2 <= count)
        top *= 2;
    QList<qsizetype> order;
    order.reserve(count);
    for (qsizetype left = count; left > 0; --left) {
        // Half a step up and rounding halves to even: each of 1..left is equally likely; a
        // draw of exactly 0 would round to 0 and takes position 1 instead.
        const double r = rng.next();
        qsizetype k = RoundHalfEven(r * double(left) + 0.5);
        k = std::clamp<qsizetype>(k, 1, left);
        qsizetype pos = 0;
        for (qsizetype step = top; step > 0; step /= 2) {
            if (pos + step <= count && tree[pos + step] < k) {
                pos += step;
                k -= tree[pos];
            }
        }
        const qsizetype found = pos + 1; // 1-based entry
        order.append(found - 1);
        for (qsizetype i = found; i <= count; i += i & -i)
            tree[i] -= 1;
    }
    return order;
}

} // namespace

QString UpperCase(const QString& text) {
    return mapWholeCase<true>(text);
}

QString LowerCase(const QString& text) {
    return mapWholeCase<false>(text);
}

QString ProperCase(const QString& text) {
    bool wordStart = true;
    return mapCharacters(text, [&](char32_t c, qsizetype) {
        if (separatesWords(c)) {
            wordStart = true;
            return c;
        }
        const bool first = wordStart;
        wordStart = false;
        return first ? upper(c) : lower(c);
    });
}

QString ToggleCase(const QString& text) {
    return mapCharacters(text,
                         [](char32_t c, qsizetype) { return c == upper(c) ? lower(c) : upper(c); });
}

QString ClownCase(const QString& text) {
    // Index 0 is position 1, an odd position.
    return mapCharacters(
        text, [](char32_t c, qsizetype index) { return index % 2 == 0 ? upper(c) : lower(c); });
}

QString ScrambleText(const QString& text, RandomGenerator& rng) {
    if (text.isEmpty()) return text;
    // A surrogate pair moves as one character, so the result stays valid text.
    if (!hasSurrogatePairs(text)) {
        const QList<qsizetype> order = drawWithoutReplacement(text.size(), rng);
        QString out(text.size(), Qt::Uninitialized);
        QChar* d = out.data();
        for (qsizetype i = 0; i < order.size(); ++i)
            d[i] = text.at(order.at(i));
        return out;
    }
    const QList<Unit> units = charactersOf(text);
    const QList<qsizetype> order = drawWithoutReplacement(units.size(), rng);
    QString out;
    out.reserve(text.size());
    for (qsizetype i : order)
        out.append(QStringView(text).sliced(units.at(i).start, units.at(i).length));
    return out;
}

QString ReverseText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    std::reverse(t.begin(), t.end());
    // Reversing turned every surrogate pair around; put each back in order.
    QChar* d = t.data();
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (d[i].isLowSurrogate() && d[i + 1].isHighSurrogate()) {
            std::swap(d[i], d[i + 1]);
            ++i;
        }
    }
    t.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    return t;
}

QString SpecialCharacters(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("(c)"), QStringLiteral("\u00A9"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("(r)"), QStringLiteral("\u00AE"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("(tm)"), QStringLiteral("\u2122"), Qt::CaseInsensitive);
    return t;
}

QString TabsToSpaces(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\t'), QStringLiteral("   "));
    return t;
}

} // namespace tavo
