// Stored numbers are read the way a number literal is read from the start of a text:
// blanks are ignored, reading stops at the first character that cannot continue the
// number, and a text without a leading number has the value 0.
#pragma once

#include <QString>

namespace tavo {

// Optional sign, digits, optional full stop with digits, optional exponent.
// *found tells whether any digit was read.
double LeadingNumber(const QString& text, bool* found = nullptr);

// Nearest whole number, halves to the even neighbour, clamped to the int range.
int RoundHalfEven(double value);

} // namespace tavo
