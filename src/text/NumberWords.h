// Numbers written in digits, spelled out in English words with the short scale of named
// powers of one thousand, up to the centillion (102 groups of three digits).
#pragma once

#include <QString>

namespace tavo {

// The most digits on one side of a point that the group names can spell out.
constexpr int MaxNumberWordsDigits = 306;

// The prompt for a caller whose "number" holds something other than digits and commas.
inline const QString WholeNumberPrompt = QStringLiteral("Please enter a whole number");

// Every number in the text spelled out in lower case, after removing the text's leading
// and trailing spaces. A number with more than MaxNumberWordsDigits digits before or after
// its point is left as it is.
QString NumbersToWords(const QString& text);

// Digits with at most one point, in title case: "12.5" gives "Twelve Point Five".
QString NumberToWords(const QString& number);

// A whole number (commas allowed) in title case; empty for zeros only. Anything but digits
// and commas (the caller may show WholeNumberPrompt), or more than MaxNumberWordsDigits
// digits, gives the empty string and sets *ok to false.
QString DigitsToWords(const QString& digits, bool* ok = nullptr);

// "One" .. "Twenty", "Thirty", "Fourty" .. "Ninety"; empty for every other value.
QString SmallNumberName(int value);

} // namespace tavo
