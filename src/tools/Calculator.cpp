#include "tools/Calculator.h"

#include "core/LeadingNumber.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace tavo {

namespace {
const QString DivideByZero = QStringLiteral("Can't divide by zero");
// A result beyond the range of a double would show as "inf"; it is refused instead,
// the same way as a division by zero.
const QString Overflow = QStringLiteral("Overflow");

// A typed number too large for a double: it shows as typed, but cannot take part in a
// calculation. (Read as a leading number it would be 0.)
bool overflows(const QString& text) {
    static const QRegularExpression leading(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() && std::isinf(match.captured().trimmed().toDouble());
}

// "0", "-0" or nothing before the decimal point: the next digit replaces it.
bool isZero(QStringView head) {
    if (head.startsWith(QLatin1Char('-'))) head = head.sliced(1);
    for (QChar c : head)
        if (c != QLatin1Char('0')) return false;
    return true;
}

// A result or a pasted number in exponent form: typing does not continue it.
bool inExponentForm(const QString& display) {
    return display.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}
} // namespace

Calculator::Calculator() {
    load();
}

void Calculator::load() {
    HasDecimal = false;
    OperandCount = 0;
    InputState = QStringLiteral("NONE");
    PendingOperator = QStringLiteral(" ");
    display = QStringLiteral("0.");
}

double Calculator::value(const QString& text) {
    const double v = LeadingNumber(text);
    return std::isfinite(v) ? v : 0.0;
}

double Calculator::number(const QString& text, bool* ok) {
    static const QRegularExpression strict(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+\\.?)?\\s*$"));
    if (ok) {
        *ok = false;
        if (strict.match(text).hasMatch()) {
            QString literal = text.trimmed();
            if (literal.endsWith(QLatin1Char('.')) &&
                literal.contains(QLatin1Char('e'), Qt::CaseInsensitive))
                literal.chop(1);
            const double v = literal.toDouble(ok); // false when out of range
            *ok = *ok && std::isfinite(v);
        }
    }
    return value(text);
}

QString Calculator::NumberText(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    if (v == 0) v = 0; // no "-0"
    return QString::number(v, 'g', 15);
}

QString Calculator::ShownText(const QString& text,
                              const std::function<bool(const QString&)>& fits) {
    if (fits(text)) return text;
    QString mantissa = text;
    QString sign;
    if (mantissa.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        mantissa.remove(0, 1);
    }
    QString exponent;
    int exponentValue = 0;
    if (const qsizetype e = mantissa.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive); e >= 0) {
        exponent = mantissa.mid(e);
        exponentValue = exponent.mid(1).toInt();
        mantissa.truncate(e);
    }
    const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? mantissa : mantissa.left(dot);
    const QString fraction = dot < 0 ? QString() : mantissa.mid(dot + 1);
    const auto firstNonZero = [](const QString& digits) {
        for (qsizetype i = 0; i < digits.size(); ++i)
            if (digits[i] != u'0') return i;
        return qsizetype(-1);
    };

    // The whole part as it is, with as much of the fraction as there is room for, while that
    // still shows a significant digit.
    const bool wholeIsZero = firstNonZero(whole) < 0;
    const qsizetype significant = wholeIsZero ? firstNonZero(fraction) : -1;
    for (qsizetype keep = fraction.size() - 1; keep >= 0; --keep) {
        if (wholeIsZero && significant >= 0 && keep <= significant) break;
        const QString shown = sign + whole +
                              (keep > 0 ? QLatin1Char('.') + fraction.left(keep) : QString()) +
                              exponent;
        if (fits(shown)) return shown;
    }

    // The exponent form of the same digits.
    QString digits = whole + fraction;
    const qsizetype lead = firstNonZero(digits);
    if (lead < 0) return sign + QStringLiteral("0");
    const int power = int(whole.size() - 1 - lead) + exponentValue;
    digits = digits.mid(lead);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const QString powerText = QStringLiteral("e%1%2")
                                  .arg(power < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                  .arg(std::abs(power), 2, 10, QLatin1Char('0'));
    QString shown;
    for (qsizetype keep = digits.size() - 1; keep >= 0; --keep) {
        shown = sign + digits[0] + (keep > 0 ? QLatin1Char('.') + digits.mid(1, keep) : QString()) +
                powerText;
        if (fits(shown)) return shown;
    }
    return shown; // the shortest form, even where nothing fits
}

QString Calculator::valueText(const Value& v) const {
    if (const double* n = std::get_if<double>(&v)) return NumberText(*n);
    return std::get<QString>(v);
}

double Calculator::valueNumber(const Value& v) const {
    if (const double* n = std::get_if<double>(&v)) return *n;
    return number(std::get<QString>(v));
}

void Calculator::notify(const QString& text) {
    if (showMessage) showMessage(text);
}

void Calculator::digit(int d) {
    if (InputState != QLatin1String("NUMS") || inExponentForm(display)) {
        display = QStringLiteral(".");
        HasDecimal = false;
    }
    const QString digitText = QString::number(d);
    if (HasDecimal) {
        display += digitText;
    } else {
        // Told by its text, not its value: a number too large for a double is not zero.
        const QString head = display.left(display.indexOf(QLatin1Char('.')));
        if (!isZero(head))
            display = head + digitText + QLatin1Char('.');
        else if (head.startsWith(QLatin1Char('-')))
            display = QLatin1Char('-') + digitText + QLatin1Char('.');
        else
            display = digitText + QLatin1Char('.');
    }
    if (InputState == QLatin1String("NEG")) display.prepend(QLatin1Char('-'));
    InputState = QStringLiteral("NUMS");
}

void Calculator::decimalPoint() {
    if (InputState == QLatin1String("NEG"))
        display = QStringLiteral("-0.");
    else if (InputState != QLatin1String("NUMS") || inExponentForm(display))
        display = QStringLiteral("0.");
    HasDecimal = true;
    InputState = QStringLiteral("NUMS");
}

void Calculator::op(QChar o) {
    const QString pressed = display;
    if (InputState == QLatin1String("NUMS")) ++OperandCount;
    switch (OperandCount) {
    case 0:
        if (o == QLatin1Char('-') && InputState != QLatin1String("NEG")) {
            display.prepend(QLatin1Char('-'));
            InputState = QStringLiteral("NEG");
        }
        break;
    case 1:
        if (InputState == QLatin1String("NUMS") && overflows(display)) {
            // Refused like a result that overflows: nothing has been calculated yet.
            notify(Overflow);
            Accumulator = 0.0;
            display = valueText(Accumulator);
        } else {
            Accumulator = display;
        }
        if (PendingOperator != QLatin1String("=") && o == QLatin1Char('-') &&
            InputState != QLatin1String("NUMS")) {
            display = QStringLiteral("-0");
            InputState = QStringLiteral("NEG");
        }
        break;
    default: {
        Operand = pressed;
        const double a = valueNumber(Accumulator);
        const double b = valueNumber(Operand);
        const QString p = PendingOperator.toLower();
        bool refused = false;
        double result = a;
        if (overflows(pressed)) {
            notify(Overflow);
            refused = true;
        } else if (p == QLatin1String("+")) {
            result = a + b;
        } else if (p == QLatin1String("-")) {
            result = a - b;
        } else if (p == QLatin1String("x") || p == QLatin1String("%")) {
            result = a * b;
        } else if (p == QLatin1String("/")) {
            // 0 / 0 lands here as well: no NaN reaches the display.
            if (b == 0) {
                notify(DivideByZero);
                refused = true;
            } else {
                result = a / b;
            }
        } else if (p == QLatin1String("=")) {
            result = b;
        }
        if (!refused && !std::isfinite(result)) {
            notify(Overflow);
            refused = true;
        }
        if (!refused && p != QLatin1String(" ")) Accumulator = result;
        display = valueText(Accumulator);
        OperandCount = 1;
        break;
    }
    }
    if (InputState == QLatin1String("NEG")) return;
    InputState = QStringLiteral("OPS");
    PendingOperator = QString(o);
}

void Calculator::percent() {
    const double result = number(display) / 100;
    if (overflows(display) || !std::isfinite(result)) {
        notify(Overflow);
        return;
    }
    display = NumberText(result);
    InputState = QStringLiteral("Ops");
    PendingOperator = QStringLiteral("%");
    ++OperandCount;
    HasDecimal = true;
    op(QLatin1Char('='));
}

void Calculator::clearEntry() {
    HasDecimal = false;
    display = QStringLiteral("0.");
    InputState = QStringLiteral("CE");
}

void Calculator::clear() {
    Accumulator = 0.0;
    Operand = 0.0;
    display = QStringLiteral("0.");
    load();
}

void Calculator::backspace() {
    if (inExponentForm(display)) {
        // Its last digit is part of the exponent: there is no digit to take back.
        display = QStringLiteral("0.");
        HasDecimal = false;
    } else {
        if (InputState != QLatin1String("NUMS")) {
            // A result ("144", "0.25", "-0"): edit it in the form of a typed number.
            if (!display.contains(QLatin1Char('.'))) display += QLatin1Char('.');
            HasDecimal = !display.endsWith(QLatin1Char('.'));
        }
        if (HasDecimal) {
            // "3." with the point just typed loses the point; "3.14" its last digit.
            if (!display.endsWith(QLatin1Char('.'))) display.chop(1);
            HasDecimal = !display.endsWith(QLatin1Char('.'));
        } else {
            // "123." loses the digit before its point.
            QString head = display.left(display.indexOf(QLatin1Char('.')));
            head.chop(1);
            display = isZero(head) ? QStringLiteral("0.") : head + QLatin1Char('.');
        }
    }
    InputState = QStringLiteral("NUMS");
}

double Calculator::ok() {
    op(QLatin1Char('='));
    return value(display);
}

QString Calculator::copyText() const {
    // A typed number too large for a double is copied as it shows.
    if (overflows(display)) {
        QString shown = display;
        if (shown.endsWith(QLatin1Char('.'))) shown.chop(1);
        return shown;
    }
    return NumberText(value(display));
}

void Calculator::paste(const QString& text) {
    QString shown = NumberText(value(text));
    if (!text.contains(QLatin1Char('.'))) {
        HasDecimal = false;
        display = shown + QLatin1Char('.');
    } else {
        HasDecimal = true;
        // "3.0" is shown as "3." so that a digit typed next follows the decimal point.
        if (!shown.contains(QLatin1Char('.')) && !shown.contains(QLatin1Char('e')))
            shown += QLatin1Char('.');
        display = shown;
    }
    InputState = QStringLiteral("NUMS");
}

Calculator::KeyResult Calculator::typeCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        digit(u - u'0');
        return KeyResult::Handled;
    }
    switch (u) {
    case u'.':
        decimalPoint();
        break;
    case u'+':
    case u'-':
    case u'/':
        op(c);
        break;
    case u'*':
        op(QLatin1Char('x'));
        break;
    case u'=':
    case u' ':
        op(QLatin1Char('='));
        break;
    case u'%':
        percent();
        break;
    case u'c':
        clear();
        break;
    case u'e':
        clearEntry();
        break;
    case 8:
        backspace();
        break;
    case 13:
        return KeyResult::Ok;
    case 27:
        return KeyResult::Cancel;
    default:
        return KeyResult::Ignored;
    }
    return KeyResult::Handled;
}

QString Calculator::toolTip() const {
    return display.size() > 10 ? display : QString();
}

} // namespace tavo
