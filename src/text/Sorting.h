// The two in-place sorts of the program, ascending over array[low .. high] (inclusive).
// Neither is stable.
#pragma once

#include <QStringList>

namespace tavo {

// By length, shortest first; the order among entries of equal length is not fixed.
void SortByLength(QStringList& array, qsizetype low, qsizetype high);
// Ordinal, by character code: 'B' sorts before 'a'.
void SortStrings(QStringList& array, qsizetype low, qsizetype high);

} // namespace tavo
