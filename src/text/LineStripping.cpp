#include "text/LineStripping.h"

#include "core/LeadingNumber.h"
#include "core/TextFile.h"
#include "text/Characters.h"
#include "text/Pieces.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

namespace tavo {

namespace {

bool isBlank(QStringView piece) {
    return std::all_of(piece.begin(), piece.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

QString replaced(const QString& text, QChar from, QChar to) {
    QString t = text;
    t.replace(from, to);
    return t;
}

} // namespace

QString StripBlankLines(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QStringView p : SplitPieceViews(text)) {
        if (isBlank(p)) continue;
        out.append(p);
        out.append(LineBreak);
    }
    return out;
}

QString CollapseRuns(const QString& text, const QString& c) {
    if (c.size() != 1 || text.isEmpty()) return text;
    const QChar run = c.front();
    QString out;
    out.reserve(text.size());
    QChar last;
    bool any = false;
    for (QChar ch : text) {
        if (any && ch == run && last == run) continue;
        out.append(ch);
        last = ch;
        any = true;
    }
    return out;
}

QString FilterLines(const QString& text, const QString& content, KeepLines keep) {
    if (content.isEmpty() || text.isEmpty()) return text;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QList<QStringView> pieces = QStringView(plain).split(QLatin1Char('\n'));
    QString out;
    out.reserve(plain.size() + pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView p = pieces.at(i);
        const bool has = p.contains(content, Qt::CaseInsensitive);
        if (has != (keep == KeepLines::WithContent)) continue;
        out.append(p);
        if (i < pieces.size() - 1) out.append(LineBreak);
    }
    return out;
}

std::optional<std::pair<int, int>> StripColumnsFromAnswers(const QString& first,
                                                           const QString& last) {
    const int from = RoundHalfEven(LeadingNumber(first));
    if (from == 0) return std::nullopt;
    const int to = RoundHalfEven(LeadingNumber(last));
    if (to == 0) return std::nullopt;
    return std::make_pair(from, to);
}

QString StripColumns(const QString& text, int first, int last) {
    if (last == ColumnsToLineEnd) last = 999999999;
    if (first < 0 || last < first) return text;
    const QList<QStringView> pieces = SplitPieceViews(text);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView p = pieces.at(i);
        if (i > 0) out.append(LineBreak);
        // Columns count characters: a surrogate pair is one.
        out.append(p.first(FirstCharacters(p, std::max(first - 1, 0)).units));
        const CharacterSpan cut = FirstCharacters(p, last);
        if (cut.characters == last) out.append(p.sliced(cut.units));
    }
    return out;
}

QString StripTabs(const QString& text) {
    return replaced(text, QLatin1Char('\t'), QLatin1Char(' '));
}

QString StripTrailingSpaces(const QString& text) {
    QList<QStringView> pieces = SplitPieceViews(text);
    for (QStringView& p : pieces) {
        qsizetype end = p.size();
        while (end > 0 && p.at(end - 1) == QLatin1Char(' '))
            --end;
        p = p.first(end);
    }
    return JoinPieces(pieces);
}

QString StripLeadingText(const QString& text, const QString& prefix) {
    // An empty prefix is found at the start of every line for ever.
    if (prefix.isEmpty()) return text;
    QList<QStringView> pieces = SplitPieceViews(text);
    for (QStringView& p : pieces) {
        while (p.startsWith(prefix, Qt::CaseSensitive))
            p = p.sliced(prefix.size());
    }
    return JoinPieces(pieces);
}

namespace {

// What ends the lines sortLinesInto sorts. With CrLf a lone CR or LF belongs to its line.
enum class LineEnd { CrLf, Lf, Cr };

// A line to sort: its first units packed into one number order lines the same way ordinal
// comparison does as far as they reach (a shorter line pads with 0 and is then a prefix of
// any longer line with the same key), so only lines whose keys tie are compared further. A
// text whose units all fit in 8 bits packs eight of them, any other four. Start and length
// are offsets into the text; 32 bits of them keep the entry at 16 bytes for any text below
// 4 G units.
template <typename Pos> struct SortLine {
    quint64 key;
    Pos start;
    Pos length;
};

// The first c from p on, or end.
const char* findUnit(const char* p, const char* end, char c) {
    const void* hit = std::memchr(p, c, size_t(end - p));
    return hit ? static_cast<const char*>(hit) : end;
}

const char16_t* findUnit(const char16_t* p, const char16_t* end, char16_t c) {
    const qsizetype i = QStringView(p, end - p).indexOf(QChar(c));
    return i < 0 ? end : p + i;
}

// Calls f(start, length) for every line of base[0, size), the empty remainder too. With
// CrLf a lone CR or LF belongs to its line.
template <typename Unit, typename F>
void forEachLine(const Unit* base, qsizetype size, LineEnd lineEnd, F f) {
    const Unit* const end = base + size;
    const Unit stop = lineEnd == LineEnd::Cr ? Unit('\r') : Unit('\n');
    const qsizetype pair = lineEnd == LineEnd::CrLf ? 1 : 0;
    qsizetype start = 0;
    for (const Unit* p = base; (p = findUnit(p, end, stop)) < end; ++p) {
        const qsizetype at = p - base;
        if (pair && (at == 0 || base[at - 1] != Unit('\r'))) continue;
        f(start, at - pair - start);
        start = at + 1;
    }
    f(start, size - start);
}

// Sorts the lines of a non-empty text into out, which has the text's own length. Large
// texts sort on two cores: the lines are first dealt into buckets by their first 16 bits,
// and each core sorts and joins about half of the buckets straight into its part of out.
// When one bucket holds most lines the halves are sorted at once and merged instead.
template <typename Unit, typename Pos, int UnitBits>
void sortLinesInto(const Unit* base, qsizetype size, LineEnd lineEnd, Unit* out) {
    using Code = std::make_unsigned_t<Unit>;
    static constexpr int KeyUnits = 64 / UnitBits;
    const auto keyOf = [base](qsizetype start, qsizetype length) {
        quint64 key = 0;
        for (qsizetype i = 0; i < KeyUnits; ++i)
            key = (key << UnitBits) | (i < length ? quint64(Code(base[start + i])) : 0u);
        return key;
    };
    // A function object, so that the sort inlines it.
    const auto less = [base](const SortLine<Pos>& a, const SortLine<Pos>& b) {
        if (a.key != b.key) return a.key < b.key;
        // Equal keys: the units the keys hold are equal too. Lines are mostly short, so a
        // plain loop beats a library call here.
        const Pos common = std::min(a.length, b.length);
        const Unit* const x = base + a.start;
        const Unit* const y = base + b.start;
        for (Pos i = std::min<Pos>(common, Pos(KeyUnits)); i < common; ++i)
            if (x[i] != y[i]) return Code(x[i]) < Code(y[i]);
        return a.length < b.length;
    };
    const Unit breakUnits[2] = {lineEnd == LineEnd::Lf ? Unit('\n') : Unit('\r'), Unit('\n')};
    const qsizetype breakSize = lineEnd == LineEnd::CrLf ? 2 : 1;
    const Unit stop = lineEnd == LineEnd::Cr ? Unit('\r') : Unit('\n');
    const size_t most = size_t(std::count(base, base + size, stop)) + 1;

    std::vector<SortLine<Pos>> lines;
    // Writes lines [from, to) to out from `at` on, a break after each but the last line.
    // The lines lie all over the text by now: asking for them a few ahead hides the wait.
    const auto join = [&](size_t from, size_t to, qsizetype at) {
        Unit* o = out + at;
        constexpr size_t Ahead = 16;
        for (size_t i = from; i < to; ++i) {
            if (i + Ahead < to) __builtin_prefetch(base + lines[i + Ahead].start);
            std::memcpy(o, base + lines[i].start, size_t(lines[i].length) * sizeof(Unit));
            o += lines[i].length;
            if (i + 1 < lines.size()) {
                std::memcpy(o, breakUnits, size_t(breakSize) * sizeof(Unit));
                o += breakSize;
            }
        }
    };

    constexpr size_t ParallelFrom = 100000;
    if (most < ParallelFrom || std::thread::hardware_concurrency() < 2) {
        lines.reserve(most);
        forEachLine(base, size, lineEnd, [&](qsizetype start, qsizetype length) {
            lines.push_back({keyOf(start, length), Pos(start), Pos(length)});
        });
        std::sort(lines.begin(), lines.end(), less);
        join(0, lines.size(), 0);
        return;
    }

    // Bucket b holds the lines whose keys start with the 16 bits b: a counting pass, then
    // the lines dealt out in that order.
    constexpr size_t Buckets = 1 << 16;
    const auto bucketOf = [](quint64 key) { return size_t(key >> 48); };
    std::vector<size_t> first(Buckets + 1, 0);
    std::vector<qsizetype> units(Buckets + 1, 0); // units of the lines before each bucket
    forEachLine(base, size, lineEnd, [&](qsizetype start, qsizetype length) {
        const size_t b = bucketOf(keyOf(start, length));
        ++first[b + 1];
        units[b + 1] += length;
    });
    for (size_t b = 0; b < Buckets; ++b) {
        first[b + 1] += first[b];
        units[b + 1] += units[b];
    }
    lines.resize(first[Buckets]);
    {
        std::vector<size_t> next(first.begin(), first.end() - 1);
        forEachLine(base, size, lineEnd, [&](qsizetype start, qsizetype length) {
            const quint64 key = keyOf(start, length);
            lines[next[bucketOf(key)]++] = {key, Pos(start), Pos(length)};
        });
    }
    const size_t count = lines.size();
    // The first part ends at the bucket edge nearest the middle line.
    size_t middle = 0;
    while (first[middle] < count / 2)
        ++middle;
    if (first[middle] > count - count / 4 && middle > 0) --middle;
    const bool balanced = first[middle] >= count / 4 && first[middle] <= count - count / 4;
    if (!balanced) {
        const auto half = lines.begin() + std::ptrdiff_t(count / 2);
        std::thread firstHalf([&] { std::sort(lines.begin(), half, less); });
        std::sort(half, lines.end(), less);
        firstHalf.join();
        std::inplace_merge(lines.begin(), half, lines.end(), less);
        join(0, count, 0);
        return;
    }
    const auto sortAndJoin = [&](size_t fromBucket, size_t toBucket) {
        for (size_t b = fromBucket; b < toBucket; ++b)
            std::sort(lines.begin() + std::ptrdiff_t(first[b]),
                      lines.begin() + std::ptrdiff_t(first[b + 1]), less);
        join(first[fromBucket], first[toBucket],
             units[fromBucket] + qsizetype(first[fromBucket]) * breakSize);
    };
    std::thread firstPart([&] { sortAndJoin(0, middle); });
    sortAndJoin(middle, Buckets);
    firstPart.join();
}

} // namespace

QString SortLines(const QString& text) {
    // Views, not copies: no line is copied until the join. Equal lines cannot be told
    // apart, so any ordinal sort gives the same text.
    if (text.isEmpty()) return text;
    const bool narrow =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    const auto* base = reinterpret_cast<const char16_t*>(text.utf16());
    QString out(text.size(), Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    // A final break ends the last line; it stays at the end.
    const qsizetype size = text.size() - (text.endsWith(LineBreak) ? LineBreak.size() : 0);
    std::copy(base + size, base + text.size(), o + size);
    if (quint64(size) <= std::numeric_limits<quint32>::max()) {
        if (narrow)
            sortLinesInto<char16_t, quint32, 8>(base, size, LineEnd::CrLf, o);
        else
            sortLinesInto<char16_t, quint32, 16>(base, size, LineEnd::CrLf, o);
    } else if (narrow) {
        sortLinesInto<char16_t, quint64, 8>(base, size, LineEnd::CrLf, o);
    } else {
        sortLinesInto<char16_t, quint64, 16>(base, size, LineEnd::CrLf, o);
    }
    return out;
}

QByteArray SortAsciiLines(QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    // Decoding makes every break of a one-kind style CR LF and keeps a mixed text's own;
    // ASCII sorts the same by byte as by character.
    LineEnd lineEnd = LineEnd::CrLf;
    switch (TextFile::lineBreakStyle(bytes)) {
    case LineBreakStyle::Lf:
        lineEnd = LineEnd::Lf;
        break;
    case LineBreakStyle::Cr:
        lineEnd = LineEnd::Cr;
        break;
    case LineBreakStyle::None:
    case LineBreakStyle::CrLf:
    case LineBreakStyle::Mixed:
        break;
    }
    // A final break ends the last line; it stays at the end.
    const QByteArrayView finalBreak = lineEnd == LineEnd::CrLf ? QByteArrayView("\r\n")
                                      : lineEnd == LineEnd::Lf ? QByteArrayView("\n")
                                                               : QByteArrayView("\r");
    const qsizetype size = bytes.size() - (bytes.endsWith(finalBreak) ? finalBreak.size() : 0);
    QByteArray out(bytes.size(), Qt::Uninitialized);
    std::copy(bytes.data() + size, bytes.data() + bytes.size(), out.data() + size);
    if (quint64(size) <= std::numeric_limits<quint32>::max())
        sortLinesInto<char, quint32, 8>(bytes.data(), size, lineEnd, out.data());
    else
        sortLinesInto<char, quint64, 8>(bytes.data(), size, lineEnd, out.data());
    return out;
}

} // namespace tavo
