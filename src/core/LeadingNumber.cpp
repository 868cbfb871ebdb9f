#include "core/LeadingNumber.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace tavo {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

double LeadingNumber(const QString& text, bool* found) {
    // Collect the accepted characters without blanks, then convert them with Qt's
    // locale-independent reader (the C library's would follow the user's decimal point).
    QByteArray literal;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    auto readDigits = [&] {
        int count = 0;
        for (skipBlanks(); i < n && isDigit(text.at(i)); skipBlanks()) {
            literal += char(text.at(i).unicode());
            ++i;
            ++count;
        }
        return count;
    };

    skipBlanks();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        literal += char(text.at(i).unicode());
        ++i;
    }
    int digits = readDigits();
    if (i < n && text.at(i) == QLatin1Char('.')) {
        literal += '.';
        ++i;
        digits += readDigits();
    }
    if (found) *found = digits > 0;
    if (digits == 0) return 0;

    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        const qsizetype mark = i;
        const qsizetype literalMark = literal.size();
        literal += 'e';
        ++i;
        skipBlanks();
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            literal += char(text.at(i).unicode());
            ++i;
        }
        if (readDigits() == 0) {
            // "1e" or "1e+" : the exponent is not part of the number.
            i = mark;
            literal.truncate(literalMark);
        }
    }
    return literal.toDouble();
}

int RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // The default floating-point rounding mode rounds halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

} // namespace tavo
