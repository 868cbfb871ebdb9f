/*
 * Splits a text at its CR LF breaks into pieces and joins pieces back with CR LF, so
 * JoinPieces(SplitPieces(t)) gives t again. A lone CR or a lone LF stays inside its piece.
 */
#include "text/Pieces.h"

namespace tavo {

QList<QStringView> SplitPieceViews(QStringView text) {
    QList<QStringView> pieces;
    // The empty text has no pieces, while a text holding only CR LF has two empty ones.
    if (text.isEmpty()) return pieces;
    qsizetype start = 0;
    qsizetype from = 0;
    // Line feeds are found fast; only those after a CR end a piece.
    for (;;) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
        if (lf < 0) break;
        from = lf + 1;
        // An LF with no CR before it does not end a piece: "a\nb\r\nc" gives "a\nb" and "c".
        if (lf == 0 || text.at(lf - 1) != QLatin1Char('\r') || lf - 1 < start) continue;
        pieces.append(text.sliced(start, lf - 1 - start));
        start = lf + 1;
    }
    // The rest after the last break is always appended, so a text ending in CR LF gets an empty
    // last piece.
    pieces.append(text.sliced(start));
    return pieces;
}

QStringList SplitPieces(const QString& text) {
    const QList<QStringView> views = SplitPieceViews(text);
    QStringList pieces;
    pieces.reserve(views.size());
    for (QStringView v : views)
        pieces.append(v.toString());
    return pieces;
}

namespace {

template <typename List> QString join(const List& pieces) {
    if (pieces.isEmpty()) return QString();
    // One break between each pair of pieces plus every piece length, reserved up front so the
    // appends below do not reallocate.
    qsizetype size = (pieces.size() - 1) * LineBreak.size();
    for (const auto& p : pieces)
        size += p.size();
    QString out;
    out.reserve(size);
    bool first = true;
    for (const auto& p : pieces) {
        if (!first) out.append(LineBreak);
        first = false;
        out.append(p);
    }
    return out;
}

} // namespace

QString JoinPieces(const QStringList& pieces) {
    return join(pieces);
}

QString JoinPieces(const QList<QStringView>& pieces) {
    return join(pieces);
}

} // namespace tavo
