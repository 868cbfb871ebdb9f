// Plain-text searching shared by the search commands and tavo-text: upper-casing that
// keeps every offset, and Replace All in one pass.
#pragma once

#include <QString>

namespace tavo {

// Each character mapped to its simple (one-to-one) upper case, so that offsets in the
// result are offsets in the text: 'ß' stays 'ß' instead of becoming "SS". A surrogate pair
// maps as one character when its upper case is a pair as well.
QString SimpleUpperCase(const QString& text);

// Every occurrence of find replaced, scanning once from the start, occurrences not
// overlapping. Without matchCase, letters compare through SimpleUpperCase. An empty find
// string replaces nothing. *count receives the number of replacements.
QString ReplacePlainAll(const QString& text, const QString& find, const QString& replacement,
                        bool matchCase, int* count = nullptr);
// How many replacements ReplacePlainAll would make.
qint64 CountPlain(const QString& text, const QString& find, bool matchCase);

} // namespace tavo
