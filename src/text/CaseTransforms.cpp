#include "text/CaseTransforms.h"

#include "core/LeadingNumber.h"
#include "text/Pieces.h"

#include <QList>

#include <algorithm>
#include <bit>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The entries 0 .. count - 1 still left of a list that loses one entry per draw, in their
// first order: a bit per entry, and a Fenwick tree over blocks of 4096 entries counting
// those left in each. Finding the k-th entry left reads the small tree and one block's 64
// words instead of moving the rest of a long list.
class Remaining {
public:
    explicit Remaining(qsizetype count) : m_words(size_t((count + 63) / 64), ~quint64(0)) {
        if (count % 64) m_words.back() = (quint64(1) << (count % 64)) - 1;
        const size_t blocks = (m_words.size() + WordsPerBlock - 1) / WordsPerBlock;
        m_tree.assign(blocks + 1, 0);
        for (size_t w = 0; w < m_words.size(); ++w)
            m_tree[w / WordsPerBlock + 1] += std::popcount(m_words[w]);
        for (size_t i = 1; i <= blocks; ++i) {
            const size_t parent = i + (i & (~i + 1));
            if (parent <= blocks) m_tree[parent] += m_tree[i];
        }
        m_top = 1;
        while (m_top * 2 <= blocks)
            m_top *= 2;
    }

    // Removes the k-th entry left (k from 1) and returns its number.
    qsizetype take(qsizetype k) {
        const size_t blocks = m_tree.size() - 1;
        size_t block = 0;
        for (size_t step = m_top; step > 0; step /= 2) {
            if (block + step <= blocks && m_tree[block + step] < k) {
                block += step;
                k -= m_tree[block];
            }
        }
        size_t w = block * WordsPerBlock;
        for (int bits; k > (bits = std::popcount(m_words[w]));)
            k -= bits, ++w;
        quint64 word = m_words[w];
        for (qsizetype j = 1; j < k; ++j)
            word &= word - 1; // drop the lowest entries before the k-th
        const int bit = std::countr_zero(word);
        m_words[w] &= ~(quint64(1) << bit);
        for (size_t i = block + 1; i <= blocks; i += i & (~i + 1))
            --m_tree[i];
        return qsizetype(w * 64 + size_t(bit));
    }

private:
    static constexpr size_t WordsPerBlock = 64;
    std::vector<quint64> m_words;
    std::vector<qint64> m_tree;
    size_t m_top = 1;
};

// Draws all count positions without replacement the way a list that loses each drawn
// entry would: position k (from 1) of what is left.
std::vector<qsizetype> drawWithoutReplacement(qsizetype count, RandomGenerator& rng) {
    Remaining remaining(count);
    std::vector<qsizetype> order;
    order.reserve(size_t(count));
    for (qsizetype left = count; left > 0; --left) {
        // Half a step up and rounding halves to even: each of 1..left is equally likely; a
        // draw of exactly 0 would round to 0 and takes position 1 instead.
        const double r = rng.next();
        const qsizetype k = std::clamp<qsizetype>(RoundHalfEven(r * double(left) + 0.5), 1, left);
        order.push_back(remaining.take(k));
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

namespace {

// Letters differ from their other case in bit 0x20 alone.
template <CaseChange Change> inline uchar changeAscii(uchar c) {
    if constexpr (Change == CaseChange::Upper) return uchar(c - 'a') < 26 ? uchar(c ^ 0x20) : c;
    if constexpr (Change == CaseChange::Lower) return uchar(c - 'A') < 26 ? uchar(c ^ 0x20) : c;
    return uchar((c | 0x20) - 'a') < 26 ? uchar(c ^ 0x20) : c;
}

// Sixteen bytes at a time while none is 0x80 or above; the rest one by one.
template <CaseChange Change> qsizetype changeAsciiBytes(uchar* p, qsizetype size) {
    qsizetype i = 0;
#ifdef __SSE2__
    // Every byte compared is below 0x80, so the signed byte comparisons order them right.
    const __m128i first = _mm_set1_epi8(Change == CaseChange::Lower ? 'A' - 1 : 'a' - 1);
    const __m128i last = _mm_set1_epi8(Change == CaseChange::Lower ? 'Z' + 1 : 'z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; size - i >= 16; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(p + i);
        const __m128i v = _mm_loadu_si128(at);
        if (_mm_movemask_epi8(v)) break;
        const __m128i folded = Change == CaseChange::Toggle ? _mm_or_si128(v, caseBit) : v;
        const __m128i letter =
            _mm_and_si128(_mm_cmpgt_epi8(folded, first), _mm_cmplt_epi8(folded, last));
        _mm_storeu_si128(at, _mm_xor_si128(v, _mm_and_si128(letter, caseBit)));
    }
#endif
    for (; i < size; ++i) {
        if (p[i] >= 0x80) return i;
        p[i] = changeAscii<Change>(p[i]);
    }
    return size;
}

} // namespace

qsizetype ChangeAsciiCase(char* bytes, qsizetype size, CaseChange change) {
    auto* p = reinterpret_cast<uchar*>(bytes);
    switch (change) {
    case CaseChange::Upper:
        return changeAsciiBytes<CaseChange::Upper>(p, size);
    case CaseChange::Lower:
        return changeAsciiBytes<CaseChange::Lower>(p, size);
    case CaseChange::Toggle:
        break;
    }
    return changeAsciiBytes<CaseChange::Toggle>(p, size);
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
        const std::vector<qsizetype> order = drawWithoutReplacement(text.size(), rng);
        QString out(text.size(), Qt::Uninitialized);
        QChar* d = out.data();
        for (size_t i = 0; i < order.size(); ++i)
            d[i] = text.at(order[i]);
        return out;
    }
    const QList<Unit> units = charactersOf(text);
    const std::vector<qsizetype> order = drawWithoutReplacement(units.size(), rng);
    QString out;
    out.reserve(text.size());
    for (qsizetype i : order)
        out.append(QStringView(text).sliced(units.at(i).start, units.at(i).length));
    return out;
}

QString ReverseText(const QString& text) {
    // One pass from the end: a CR LF pair or a lone CR comes out as CR LF, a surrogate pair
    // stays in order, everything else is one character.
    QString out;
    out.reserve(text.size() + text.count(QLatin1Char('\r')));
    const auto* const d = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = d[i];
        if (c == u'\n' && i > 0 && d[i - 1] == u'\r') {
            out.append(LineBreak);
            --i;
        } else if (c == u'\r') {
            out.append(LineBreak);
        } else if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(d[i - 1])) {
            out.append(QChar(d[i - 1]));
            out.append(QChar(c));
            --i;
        } else {
            out.append(QChar(c));
        }
    }
    return out;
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
