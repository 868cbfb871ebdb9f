/*
 * Line layout transforms that each split the text into pieces at its line breaks, work on those
 * views and rebuild the result with line breaks. A text ending in a break has an empty last piece,
 * which the justify and insert transforms keep empty. JustifiedLength and InsertAtColumnLength
 * give the result's length without building it: the first shares planJustify with JustifyLines,
 * the second repeats InsertAtColumn's padding arithmetic, so a change to either builder must be
 * mirrored there. The answer parsers turn a typed number into a width or column.
 */
#include "text/LineLayout.h"

#include "core/LeadingNumber.h"
#include "text/Characters.h"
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

// The trimmed lines of a text to justify, the longest one's characters and the result's
// length, worked out before anything is built.
struct JustifyPlan {
    QList<QStringView> pieces;
    QList<qsizetype> gaps; // spaces before each line
    qint64 length = 0;
};

JustifyPlan planJustify(const QString& text, int mode) {
    JustifyPlan plan;
    plan.pieces = SplitPieceViews(text);
    if (plan.pieces.isEmpty()) return plan;
    // Tabs count as spaces, so trimming takes both; those inside become spaces on output.
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // The empty remainder stays empty and takes no padding.
    const qsizetype lines = plan.pieces.size() - (text.endsWith(LineBreak) ? 1 : 0);
    QList<qsizetype> characters(plan.pieces.size(), 0);
    qsizetype longest = 0;
    for (qsizetype i = 0; i < plan.pieces.size(); ++i) {
        QStringView& p = plan.pieces[i];
        while (!p.isEmpty() && isBlank(p.front()))
            p = p.sliced(1);
        while (!p.isEmpty() && isBlank(p.back()))
            p.chop(1);
        characters[i] = CharacterCount(p);
        if (i < lines) longest = std::max(longest, characters.at(i));
    }
    plan.gaps.fill(0, plan.pieces.size());
    // One break between each pair of pieces, then each real line's trimmed units plus its padding;
    // turning inner tabs into spaces keeps the count, one unit each.
    plan.length = qint64(plan.pieces.size() - 1) * LineBreak.size();
    for (qsizetype i = 0; i < lines; ++i) {
        const qsizetype gap = longest - characters.at(i);
        if (mode == JustifyRight)
            plan.gaps[i] = gap;
        else if (mode == JustifyCenter)
            plan.gaps[i] = RoundHalfEven(double(gap) / 2.0);
        plan.length += plan.pieces.at(i).size() + plan.gaps.at(i);
    }
    return plan;
}

} // namespace

qint64 JustifiedLength(const QString& text, int mode) {
    return planJustify(text, mode).length;
}

QString JustifyLines(const QString& text, int mode) {
    if (text.isEmpty()) return text;
    const JustifyPlan plan = planJustify(text, mode);
    const bool endsWithBreak = text.endsWith(LineBreak);
    QString out;
    out.reserve(plan.length);
    for (qsizetype i = 0; i < plan.pieces.size(); ++i) {
        if (i > 0) out.append(LineBreak);
        // With a final break, the break before the empty remainder is already written, so the
        // result ends with a break too.
        if (endsWithBreak && i == plan.pieces.size() - 1) break;
        out.append(QString(plan.gaps.at(i), QLatin1Char(' ')));
        const qsizetype at = out.size();
        out.append(plan.pieces.at(i));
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
        // copied again and again. Widths and positions count characters, so a surrogate
        // pair is never cut in two.
        for (;;) {
            const CharacterSpan line = FirstCharacters(p, width);
            if (line.units == p.size()) break;
            // From the width down: cut after the rightmost space that is not too far left.
            qsizetype end = line.units;
            // The units before the width-th character: a hyphen cut keeps width - 1 characters, so
            // the hyphen brings the line to width.
            const qsizetype hyphenAt = end - UnitsBefore(p, end);
            // end starts after character width and steps back one character per turn, each tested
            // for a space before the width / 2 check; for width 10 the characters 10 down to 4 are
            // tried, and with no space among them the line is cut after 9 characters with a
            // hyphen.
            for (qsizetype j = width; j >= 1; --j) {
                if (p.at(end - 1) == QLatin1Char(' ')) {
                    // The space ends this line and is trimmed away; the rest starts just after it.
                    emitLine(trimSpaces(p.first(end)));
                    p = p.sliced(end);
                    break;
                }
                if (double(width) / 2.0 > double(j)) {
                    emitLine(trimSpaces(p.first(hyphenAt)), true);
                    p = p.sliced(hyphenAt);
                    break;
                }
                end -= UnitsBefore(p, end);
            }
        }
        // The part that fits is emitted untrimmed, as are lines that never needed a cut.
        emitLine(p);
    }
    return out;
}

QString UnwrapLines(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QStringView p : SplitPieceViews(text)) {
        // Each empty piece adds one break and a piece starting with a space adds a break before
        // itself, so the pieces "ab", "cd", "", " ef" become "abcd", a break, a break, then " ef".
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

qint64 InsertAtColumnLength(const QString& text, const QString& insert, int column) {
    if (column < 0) return text.size();
    const QList<QStringView> pieces = SplitPieceViews(text);
    const qsizetype lines = pieces.size() - (text.endsWith(LineBreak) ? 1 : 0);
    qint64 length = text.size();
    for (qsizetype i = 0; i < lines; ++i) {
        const QStringView p = pieces.at(i);
        // Each real line gains its padding, column minus the characters it has up to column, plus
        // the insert: line "abc" at column 5 with insert "X" gains 2 + 1 units.
        length += column - FirstCharacters(p, column).characters + insert.size();
    }
    return length;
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
        // Characters, not units, so the insert never falls inside a surrogate pair; a line shorter
        // than column gives all its units.
        const CharacterSpan before = FirstCharacters(p, column);
        out.append(p.first(before.units));
        if (before.characters < column)
            out.append(QString(column - before.characters, QLatin1Char(' ')));
        out.append(insert);
        out.append(p.sliced(before.units));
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
