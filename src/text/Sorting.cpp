#include "text/Sorting.h"

#include <algorithm>

namespace tavo {

namespace {

// The range clipped to the list; empty when there is nothing to sort.
bool clip(const QStringList& array, qsizetype& low, qsizetype& high) {
    low = std::max<qsizetype>(low, 0);
    high = std::min<qsizetype>(high, array.size() - 1);
    return low < high;
}

} // namespace

void SortByLength(QStringList& array, qsizetype low, qsizetype high) {
    if (!clip(array, low, high)) return;
    // Stable, so a list sorts the same way every time.
    std::stable_sort(array.begin() + low, array.begin() + high + 1,
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
}

void SortStrings(QStringList& array, qsizetype low, qsizetype high) {
    if (!clip(array, low, high)) return;
    // Equal texts cannot be told apart, so any sort gives the same ordinal result.
    std::sort(array.begin() + low, array.begin() + high + 1,
              [](const QString& a, const QString& b) {
                  return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
              });
}

} // namespace tavo
