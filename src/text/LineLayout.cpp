#include "text/LineLayout.h"

#include "core/LeadingNumber.h"
#include "text/Pieces.h"

#include <algorithm>

namespace tavo {

namespace {

// Leading and trailing spaces removed; other blanks stay.
QStringView trimSpaces(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.sliced(begin, end - begin);
}

} // namespace

QString JustifyLines(const QString& text, int mode) {
    QList<QStringView> pieces = SplitPieceViews(text);
    if (pieces.isEmpty()) return text;
    // Tabs count as spaces, so trimming takes both; those inside become spaces on output.
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype longest = 0;
    for (QStringView& p : pieces) {
        while (!p.isEmpty() && isBlank(p.front()))
            p = p.sliced(1);
        while (!p.isEmpty() && isBlank(p.back()))
            p.chop(1);
        longest = std::max(longest, p.size());
    }
    const bool endsWithBreak = text.endsWith(LineBreak);
    QString out;
    out.reserve(mode == JustifyLeft ? text.size() : text.size() + pieces.size() * longest);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) out.append(LineBreak);
        if (endsWithBreak && i == pieces.size() - 1) break; // the empty remainder stays empty
        const QStringView p = pieces.at(i);
        const qsizetype gap = longest - p.size();
        if (mode == JustifyRight)
            out.append(QString(gap, QLatin1Char(' ')));
        else if (mode == JustifyCenter)
            out.append(QString(RoundHalfEven(double(gap) / 2.0), QLatin1Char(' ')));
        const qsizetype at = out.size();
        out.append(p);
        std::replace(out.begin() + at, out.end(), QChar(u'\t'), QChar(u' '));
    }
    return out;
}

QString WrapWidthRejected() {
    return QStringLiteral("Value must be greater than or equal to ten.");
}

std::optional<int> WrapWidthFromAnswer(const QString& answer) {
    const int width = RoundHalfEven(LeadingNumber(answer));
    if (width < MinimumWrapWidth) return std::nullopt;
    return width;
}

QString WrapLines(const QString& text, int width) {
    width = std::max(width, MinimumWrapWidth);
    const QList<QStringView> pieces = SplitPieceViews(text);
    QString out;
    out.reserve(text.size() + text.size() / width * 3 + 16);
    bool first = true;
    auto emitLine = [&](QStringView line, bool hyphen = false) {
        if (!first) out.append(LineBreak);
        first = false;
        out.append(line);
        if (hyphen) out.append(QLatin1Char('-'));
    };
    for (QStringView p : pieces) {
        // p shrinks from the front as lines are cut off it; a view, so a long line is never
        // copied again and again.
        while (p.size() > width) {
            for (qsizetype j = width; j >= 1; --j) {
                if (p.at(j - 1) == QLatin1Char(' ')) {
                    emitLine(trimSpaces(p.first(j)));
                    p = p.sliced(j);
                    break;
                }
                if (double(width) / 2.0 > double(j)) {
                    emitLine(trimSpaces(p.first(width - 1)), true);
                    p = p.sliced(width - 1);
                    break;
                }
            }
        }
        emitLine(p);
    }
    return out;
}

QString UnwrapLines(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QStringView p : SplitPieceViews(text)) {
        if (p.isEmpty()) {
            out.append(LineBreak);
        } else if (p.front() == QLatin1Char(' ')) {
            out.append(LineBreak);
            out.append(p);
        } else {
            out.append(p);
        }
    }
    return out;
}

std::optional<int> InsertColumnFromAnswer(const QString& answer) {
    const int column = RoundHalfEven(LeadingNumber(answer));
    if (column < 0) return std::nullopt;
    return column;
}

QString InsertAtColumn(const QString& text, const QString& insert, int column) {
    if (column < 0) return text;
    QList<QStringView> pieces = SplitPieceViews(text);
    QString out;
    out.reserve(text.size() + pieces.size() * (insert.size() + 2));
    const bool endsWithBreak = text.endsWith(LineBreak);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) out.append(LineBreak);
        if (endsWithBreak && i == pieces.size() - 1) break; // the empty remainder stays empty
        const QStringView p = pieces.at(i);
        if (p.size() < column) {
            out.append(p);
            out.append(QString(column - p.size(), QLatin1Char(' ')));
            out.append(insert);
        } else {
            out.append(p.first(column));
            out.append(insert);
            out.append(p.sliced(column));
        }
    }
    return out;
}

QString DoubleSpacing(const QString& text) {
    return JoinPieces(SplitPieceViews(text), u"\r\n\r\n");
}

QString JoinLines(const QString& text) {
    return JoinPieces(SplitPieceViews(text), QStringView());
}

} // namespace tavo
