#include "text/NumberWords.h"

#include "search/RegExp.h"

#include <array>

namespace tavo {

namespace {

// Group names 1 to 10; group j stands for 1000 to the power j.
const std::array<const char*, 11> LowGroupNames = {"",
                                                   " Thousand ",
                                                   " Million ",
                                                   " Billion ",
                                                   " Trillion ",
                                                   " Quadrillion ",
                                                   " Quintillion ",
                                                   " Sextillion ",
                                                   " Septillion ",
                                                   " Octillion ",
                                                   " Nonillion "};

// Groups 11 and up: a unit prefix in front of a tens stem.
const std::array<const char*, 10> TensStems = {
    "Decillion ",         "Vigintillion ",    "Trigintillion ",    "Quadragintillion ",
    "Quinquagintillion ", "Sexuagintillion ", "Septuagintillion ", "Octogintillion ",
    "Nonagintillion ",    "Centillion "};
const std::array<const char*, 9> UnitPrefixes = {" Un",  " Duo",    " Tre",  " Quattuor", " Quin",
                                                 " Sex", " Septen", " Octo", " Novem"};

constexpr int GroupCount = MaxNumberWordsDigits / 3; // groups 0 to 101

QString groupName(int j) {
    if (j <= 10) return QString::fromLatin1(LowGroupNames[size_t(j)]);
    const int n = j - 1;
    const int u = n % 10;
    const int t = n / 10;
    const QString stem = QString::fromLatin1(TensStems[size_t(t - 1)]);
    if (u == 0) return QLatin1Char(' ') + stem;
    return QString::fromLatin1(UnitPrefixes[size_t(u - 1)]) + stem.toLower();
}

const QString Hundred = QStringLiteral(" Hundred ");
const QString Point = QStringLiteral(" Point ");

} // namespace

QString SmallNumberName(int value) {
    static const std::array<const char*, 21> Small = {
        "",         "One",     "Two",     "Three",     "Four",     "Five",     "Six",
        "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen",
        "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
    static const std::array<const char*, 7> Tens = {"Thirty",  "Fourty", "Fifty", "Sixty",
                                                    "Seventy", "Eighty", "Ninety"};
    if (value >= 0 && value <= 20) return QString::fromLatin1(Small[size_t(value)]);
    if (value >= 30 && value <= 90 && value % 10 == 0)
        return QString::fromLatin1(Tens[size_t(value / 10 - 3)]);
    return QString();
}

QString DigitsToWords(const QString& digits, bool* ok) {
    if (ok) *ok = true;
    QString s = digits;
    s.remove(QLatin1Char(','));
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            if (ok) *ok = false;
            return QString();
        }
    if (s.size() > MaxNumberWordsDigits) {
        if (ok) *ok = false;
        return QString();
    }
    const qsizetype padding = (3 - s.size() % 3) % 3;
    s = QString(padding, QLatin1Char('0')) + s;
    QString result;
    const int groups = int(s.size() / 3);
    for (int j = 0; j < groups; ++j) {
        const qsizetype at = s.size() - 3 * (j + 1);
        const int h = s[at].unicode() - '0';
        const int t = s[at + 1].unicode() - '0';
        const int u = s[at + 2].unicode() - '0';
        const int v = 10 * t + u;
        QString part;
        if (h != 0) part = SmallNumberName(h) + Hundred;
        const QString small = SmallNumberName(v);
        if (!small.isEmpty()) {
            part += small;
        } else {
            part += SmallNumberName(10 * t);
            const QString unit = SmallNumberName(u);
            if (!unit.isEmpty()) part += QLatin1Char(' ') + unit;
        }
        if (!part.isEmpty()) result = part + groupName(j) + result;
    }
    static_assert(GroupCount == 102);
    return result;
}

QString NumberToWords(const QString& number) {
    if (number.isEmpty()) return QString();
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point < 0) return DigitsToWords(number);
    // The part after the point is read as a whole number: "12.05" and "12.5" read alike.
    return DigitsToWords(number.left(point)) + Point + DigitsToWords(number.mid(point + 1));
}

QString NumbersToWords(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    const QString s = text.mid(first, last - first);

    // Digits, at most one point, at least one digit after it. One per call: a compiled
    // expression keeps its match state, and this may run on a worker thread.
    const RegExp number(QStringLiteral("[0-9]*\\.{0,1}[0-9]+"),
                        RegExpOptions{/*ignoreCase*/ true, /*global*/ false, /*multiline*/ false});
    // The words hold no digits, so a number never reaches into the words before it: the
    // search goes on where the last number ended, and the result is built as it goes.
    QString out;
    out.reserve(s.size());
    int from = 0;
    RegExpMatch match;
    while (number.exec(s, from, &match)) {
        const QString digits = s.mid(match.index, match.length);
        const qsizetype point = digits.indexOf(QLatin1Char('.')); // -1: all of it is whole
        out += QStringView(s).mid(from, match.index - from);
        from = match.index + match.length;
        if (point > MaxNumberWordsDigits || digits.size() - point - 1 > MaxNumberWordsDigits)
            out += digits; // too long for the group names: left as it is
        else
            out += NumberToWords(digits).toLower();
    }
    out += QStringView(s).mid(from);
    return out;
}

} // namespace tavo
