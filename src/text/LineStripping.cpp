#include "text/LineStripping.h"

#include "shell/LeadingNumber.h"
#include "text/Pieces.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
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
        out.append(p.first(std::min<qsizetype>(std::max(first - 1, 0), p.size())));
        if (last < p.size()) out.append(p.sliced(last));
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

// A line to sort: its first UTF-16 units packed into one number order lines the same way
// ordinal comparison does as far as they reach (a shorter line pads with 0 and is then a
// prefix of any longer line with the same key), so only lines whose keys tie are compared
// further. A text whose units all fit in 8 bits packs eight of them, any other four. Start and
// length are offsets into the text; 32 bits of them keep the entry at 16 bytes for any text below 4
// G units.
template <typename Pos> struct SortLine {
    quint64 key;
    Pos start;
    Pos length;
};

// Sorts all lines of a non-empty text; large inputs sort in two halves at once on machines
// with a second core.
template <typename Pos, int UnitBits> QString sortLines(QStringView all) {
    static constexpr int KeyUnits = 64 / UnitBits;
    const char16_t* const base = all.utf16();
    std::vector<SortLine<Pos>> lines;
    lines.reserve(size_t(std::count(base, base + all.size(), u'\n')) + 1);
    auto add = [&](qsizetype start, qsizetype length) {
        quint64 key = 0;
        for (qsizetype i = 0; i < KeyUnits; ++i)
            key = (key << UnitBits) | (i < length ? base[start + i] : 0u);
        lines.push_back({key, Pos(start), Pos(length)});
    };
    qsizetype start = 0;
    for (qsizetype from = 0;;) {
        const qsizetype lf = all.indexOf(QLatin1Char('\n'), from);
        if (lf < 0) break;
        from = lf + 1;
        if (lf == 0 || base[lf - 1] != u'\r') continue;
        add(start, lf - 1 - start);
        start = lf + 1;
    }
    add(start, all.size() - start);

    // A function object, so that the sort inlines it.
    const auto less = [base](const SortLine<Pos>& a, const SortLine<Pos>& b) {
        if (a.key != b.key) return a.key < b.key;
        // Equal keys: the units the keys hold are equal too. Lines are mostly short, so a
        // plain loop beats a library call here.
        const Pos common = std::min(a.length, b.length);
        const char16_t* const x = base + a.start;
        const char16_t* const y = base + b.start;
        for (Pos i = std::min<Pos>(common, Pos(KeyUnits)); i < common; ++i)
            if (x[i] != y[i]) return x[i] < y[i];
        return a.length < b.length;
    };
    constexpr size_t ParallelFrom = 100000;
    if (lines.size() < ParallelFrom || std::thread::hardware_concurrency() < 2) {
        std::sort(lines.begin(), lines.end(), less);
    } else {
        const auto middle = lines.begin() + std::ptrdiff_t(lines.size() / 2);
        std::thread firstHalf([&] { std::sort(lines.begin(), middle, less); });
        std::sort(middle, lines.end(), less);
        firstHalf.join();
        std::inplace_merge(lines.begin(), middle, lines.end(), less);
    }

    // The join writes straight into the result: it has the text's own length.
    QString out(all.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            *o++ = u'\r';
            *o++ = u'\n';
        }
        std::memcpy(o, base + lines[i].start, size_t(lines[i].length) * sizeof(char16_t));
        o += lines[i].length;
    }
    return out;
}

} // namespace

QString SortLines(const QString& text) {
    // Views, not copies: no line is copied until the join. Equal lines cannot be told
    // apart, so any ordinal sort gives the same text.
    if (text.isEmpty()) return text;
    const bool narrow =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (quint64(text.size()) <= std::numeric_limits<quint32>::max())
        return narrow ? sortLines<quint32, 8>(text) : sortLines<quint32, 16>(text);
    return narrow ? sortLines<quint64, 8>(text) : sortLines<quint64, 16>(text);
}

} // namespace tavo
