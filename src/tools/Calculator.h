// The pocket calculator behind frmCalculator: the number being typed is kept as text that
// ends with a decimal point until one is typed ("0." at the start), and every button or
// key is one operation on the state below. No widgets; the window forwards its buttons
// and keys here and shows `display`.
#pragma once

#include <QString>

#include <functional>
#include <variant>

namespace tavo {

class Calculator {
public:
    // The running result and the second operand: a number once computed, otherwise the
    // display text they were taken from.
    using Value = std::variant<double, QString>;

    // What a typed character asks of the window that owns the calculator.
    enum class KeyResult { Ignored, Handled, Ok, Cancel };

    Calculator();

    QString display;
    bool HasDecimal = false;
    Value Accumulator = 0.0;
    Value Operand = 0.0;
    int OperandCount = 0;
    // "NONE", "NUMS", "OPS", "NEG", "CE" or "Ops" (after percent; distinct from "OPS").
    QString InputState;
    // " " (none yet), "+", "-", "x", "/", "=" or "%".
    QString PendingOperator;

    // Called with each notice ("Can't divide by zero"); the window shows it in a box.
    std::function<void(const QString&)> showMessage;

    // The state of a freshly loaded calculator (also part of "C").
    void load();

    void digit(int d);
    void decimalPoint();
    // o is one of "/", "+", "x", "-", "=".
    void op(QChar o);
    void percent();
    void clearEntry();
    void clear();
    void backspace();
    // Presses "=" and returns the value of the display: what "OK" inserts.
    double ok();
    // The text Ctrl+C puts on the clipboard.
    QString copyText() const;
    void paste(const QString& text);

    // One typed character, by the character-key table. Enter and Escape are only
    // reported (Ok, Cancel): the owner decides what finishing means.
    KeyResult typeCharacter(QChar c);

    // The display's tooltip: the whole text when it is longer than 10 characters.
    QString toolTip() const;
    // What the display shows of `text` where `fits` finds room: the whole text, or else its
    // most significant part. Digits go from the right end of the fraction first; a whole part
    // that has no room, or a fraction with no significant digit left, turns into the exponent
    // form ("1.2345e+30"), with fewer digits until it fits. Never a number cut at the left.
    static QString ShownText(const QString& text, const std::function<bool(const QString&)>& fits);

    // The numeric value of the leading number of a text (0 when there is none, and when
    // it is too large for a double).
    static double value(const QString& text);
    // The strict conversion: *ok is false when the text is not one number (a trailing
    // decimal point allowed). The result is then the value of its leading number, so a
    // display such as "-" never stops a calculation.
    static double number(const QString& text, bool* ok = nullptr);
    // Up to 15 significant digits, no trailing zeros or decimal point; exponent form for
    // very large and very small numbers. Never "inf" or "nan" (they give "0").
    static QString NumberText(double v);

private:
    QString valueText(const Value& v) const;
    double valueNumber(const Value& v) const;
    void notify(const QString& text);
};

} // namespace tavo
