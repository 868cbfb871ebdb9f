// A text's pieces are the parts between its CR LF line breaks. A text with n breaks has
// n + 1 pieces; a text ending with a break has an empty last piece (the empty remainder);
// the empty text has no pieces at all. The line transforms split, work piece by piece and
// join with CR LF again.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavo {

inline constexpr QStringView LineBreak = u"\r\n";

// The pieces of text; none for the empty text.
QStringList SplitPieces(const QString& text);
// The same, as views into text (no copies): for the transforms that only rearrange pieces.
QList<QStringView> SplitPieceViews(QStringView text);

// The pieces joined with CR LF.
QString JoinPieces(const QStringList& pieces);
QString JoinPieces(const QList<QStringView>& pieces);

} // namespace tavo
