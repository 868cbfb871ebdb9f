#include "text/LineStripping.h"

#include "shell/LeadingNumber.h"
#include "text/Pieces.h"

#include <algorithm>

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

QString SortLines(const QString& text) {
    QList<QStringView> pieces = SplitPieceViews(text);
    // Views, not copies: a million lines sort without a million allocations. Equal lines
    // cannot be told apart, so any ordinal sort gives the same text.
    std::sort(pieces.begin(), pieces.end(),
              [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    return JoinPieces(pieces);
}

} // namespace tavo
