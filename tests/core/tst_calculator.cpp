// The calculator's state machine, driven by the characters a user types.
#include "tools/Calculator.h"

#include <QtTest>

using namespace tavo;

namespace {
// Types each character; "\b" is Backspace, "c" C and "e" CE.
QStringList typeKeys(Calculator& calc, const QString& keys) {
    // Each text the calculator passes to showMessage while the keys are typed is gathered here, so
    // a test can check messages as well as the display.
    QStringList messages;
    // The lambda holds a reference to this function's local list, so the hook is only valid until
    // the function returns.
    calc.showMessage = [&messages](const QString& text) { messages << text; };
    for (QChar c : keys)
        calc.typeCharacter(c);
    // The hook is cleared before returning so the calculator never calls a lambda whose list is
    // gone. A later typeKeys call installs its own.
    calc.showMessage = nullptr;
    return messages;
}
} // namespace

// The tests drive Calculator through its public fields (display, InputState, PendingOperator,
// OperandCount, HasDecimal), its key methods and its static text helpers. Every test starts from a
// new calculator, so no state carries from one test to the next.
class TestCalculator : public QObject {
    Q_OBJECT
private slots:
    // This fixes the starting point most rows below rely on: "0." shown, state NONE, a blank
    // pending operator, no operands and no decimal flag.
    void freshCalculator() {
        Calculator calc;
        QCOMPARE(calc.display, QStringLiteral("0."));
        QCOMPARE(calc.InputState, QStringLiteral("NONE"));
        QCOMPARE(calc.PendingOperator, QStringLiteral(" "));
        QCOMPARE(calc.OperandCount, 0);
        QVERIFY(!calc.HasDecimal);
    }

    // Each row gives the keys typed into a fresh calculator, the display expected after the last
    // key and every message shown on the way. A typed whole number keeps a trailing point ("5."),
    // while a computed result is shown without one ("8").
    void keys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList divZero{QStringLiteral("Can't divide by zero")};
        QTest::newRow("sum") << "5+3="
                             << "8" << none;
        QTest::newRow("leading minus") << "-5+3="
                                       << "-2" << none;
        // After an operator, a minus starts a negative operand instead of replacing the operator,
        // so the sum is 5 - (-3) = 8.
        QTest::newRow("minus after operator") << "5--3="
                                              << "8" << none;
        // An operand that is only a sign so far reads "-0".
        QTest::newRow("negative operand shown") << "5--"
                                                << "-0" << none;
        // After =, an operator continues from the result: 5 + 3 = 8, then 8 - 2 = 6.
        QTest::newRow("minus after equals chains") << "5+3=-2="
                                                   << "6" << none;
        // With an operation pending, % takes that percentage of the first operand: 10% of 200 =
        // 20.
        QTest::newRow("percent of first operand") << "200+10%"
                                                  << "20" << none;
        // With nothing pending, % divides by 100: 50 gives 0.5.
        QTest::newRow("percent alone") << "50%"
                                       << "0.5" << none;
        // When no second operand is typed, the first one serves as the percentage: 50% of 50 = 25.
        QTest::newRow("operand as percentage") << "50+%"
                                               << "25" << none;
        // Division by zero shows the message and leaves the first operand on display as typed
        // ("7.").
        QTest::newRow("divide by zero") << "7/0="
                                        << "7." << divZero;
        QTest::newRow("zero by zero") << "0/0="
                                      << "0." << divZero;
        // After the refused division the operation goes on from 7: 7 + 1 = 8, and the message
        // appears only once.
        QTest::newRow("after divide by zero goes on") << "7/0=+1="
                                                      << "8" << divZero;
        // Leading zeros are dropped, so "005" reads "5.".
        QTest::newRow("leading zeros") << "005"
                                       << "5." << none;
        // Each Backspace removes one character. Removing the last fraction digit keeps the point
        // ("3."), and removing the last whole digit falls back to "0.".
        QTest::newRow("backspace 1") << "3.14\b"
                                     << "3.1" << none;
        QTest::newRow("backspace 2") << "3.14\b\b"
                                     << "3." << none;
        QTest::newRow("backspace 3") << "3.14\b\b\b"
                                     << "0." << none;
        QTest::newRow("backspace negative") << "-5\b"
                                            << "0." << none;
        QTest::newRow("backspace whole") << "123\b"
                                         << "12." << none;
        // Backspace on the result 144 makes it an editable typed number and drops one digit,
        // giving "14.".
        QTest::newRow("backspace result") << "12*12=\b"
                                          << "14." << none;
        // e (CE) clears only the entry being typed, so the pending + survives: 5 + 4 = 9.
        QTest::newRow("CE keeps the operation") << "5+e4="
                                                << "9" << none;
        // Only lower-case c and e act as clear keys. The upper-case letters fall under ignored
        // characters.
        QTest::newRow("upper-case C ignored") << "12C"
                                              << "12." << none;
        QTest::newRow("upper-case E ignored") << "12E"
                                              << "12." << none;
        QTest::newRow("C clears") << "12+3c"
                                  << "0." << none;
        QTest::newRow("C then sum") << "12+3c1+1="
                                    << "2" << none;
        QTest::newRow("star multiplies") << "6*7="
                                         << "42" << none;
        // A space acts as the equals key.
        QTest::newRow("space is equals") << "6*7 "
                                         << "42" << none;
        // A result is shown with at most 15 significant digits.
        QTest::newRow("division") << "1/3="
                                  << "0.333333333333333" << none;
        QTest::newRow("decimal point") << "1.5+1.25="
                                       << "2.75" << none;
        QTest::newRow("point starts 0.") << ".5"
                                         << "0.5" << none;
        QTest::newRow("negative point") << "-.5"
                                        << "-0.5" << none;
        // Operators are applied left to right, with no precedence: (2 + 3) * 4 = 20.
        QTest::newRow("chain") << "2+3*4="
                               << "20" << none;
        // A digit typed after a result starts a new number instead of extending the result.
        QTest::newRow("digit after result") << "2+3=7"
                                            << "7." << none;
        QTest::newRow("other characters ignored") << "2x+a3="
                                                  << "5" << none;
        QTest::newRow("twenty") << "4*5="
                                << "20" << none;
        QTest::newRow("one tenth") << "1/10="
                                   << "0.1" << none;
        // -0 * 5 gives minus zero, which is shown as "0".
        QTest::newRow("no minus zero") << "-0*5="
                                       << "0" << none;
        // 99999999 cubed is 999999970000000299999999. At 15 significant digits this is
        // 9.99999970000000e+23, and dropping the trailing zeros leaves "9.9999997e+23".
        QTest::newRow("large: exponent form") << "99999999*99999999*99999999="
                                              << "9.9999997e+23" << none;
        QTest::newRow("small: exponent form") << "1/1000000/1000000="
                                              << "1e-12" << none;
    }
    // Messages are compared before the display, so a wrong message list fails first.
    void keys() {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QStringList, messages);
        Calculator calc;
        QCOMPARE(typeKeys(calc, keys), messages);
        QCOMPARE(calc.display, display);
    }

    // typeCharacter reports how each key was taken. Carriage return (13) yields Ok, Escape (27)
    // yields Cancel, an unknown letter yields Ignored and a digit yields Handled.
    void typedCharacterResults() {
        Calculator calc;
        QCOMPARE(calc.typeCharacter(QChar(13)), Calculator::KeyResult::Ok);
        QCOMPARE(calc.typeCharacter(QChar(27)), Calculator::KeyResult::Cancel);
        QCOMPARE(calc.typeCharacter(QLatin1Char('q')), Calculator::KeyResult::Ignored);
        QCOMPARE(calc.typeCharacter(QLatin1Char('7')), Calculator::KeyResult::Handled);
    }

    // ok() works like =: it returns the result and leaves state OPS with "=" pending. A following
    // operator continues from the result, and a digit starts anew.
    void okPressesEqualsAndKeepsTheResult() {
        Calculator calc;
        typeKeys(calc, QStringLiteral("5+3"));
        QCOMPARE(calc.ok(), 8.0);
        QCOMPARE(Calculator::NumberText(8.0), QStringLiteral("8"));
        QCOMPARE(calc.InputState, QStringLiteral("OPS"));
        QCOMPARE(calc.PendingOperator, QStringLiteral("="));
        // The next opening continues from the result.
        typeKeys(calc, QStringLiteral("+2="));
        QCOMPARE(calc.display, QStringLiteral("10"));
        typeKeys(calc, QStringLiteral("4"));
        QCOMPARE(calc.display, QStringLiteral("4."));
    }

    // With only one number typed, ok() returns that number.
    void okWithOnlyANumber() {
        Calculator calc;
        typeKeys(calc, QStringLiteral("5"));
        QCOMPARE(calc.ok(), 5.0);
    }

    // Each row pastes clipboard text into a fresh calculator, types the keys in "after" and checks
    // the display. Only a leading number is taken, after blanks. Text with no number, or a number
    // too large for a double, leaves "0.".
    void paste_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("display");
        QTest::newRow("trailing letters") << "12abc"
                                          << ""
                                          << "12.";
        // The pasted "1.50" keeps its point, so the 7 lands in the fraction and the display reads
        // "1.57".
        QTest::newRow("keeps decimal flag") << "1.50"
                                            << "7"
                                            << "1.57";
        QTest::newRow("no number") << "abc"
                                   << ""
                                   << "0.";
        QTest::newRow("blanks skipped") << "  42 "
                                        << ""
                                        << "42.";
        QTest::newRow("whole then digit") << "12"
                                          << "3"
                                          << "123.";
        QTest::newRow("too large") << "1e999"
                                   << ""
                                   << "0.";
        QTest::newRow("then operator") << "2.5"
                                       << "*2="
                                       << "5";
    }
    // A paste always leaves state NUMS, even when no number was found in the text.
    void paste() {
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QFETCH(QString, display);
        Calculator calc;
        calc.paste(clipboard);
        QCOMPARE(calc.InputState, QStringLiteral("NUMS"));
        typeKeys(calc, after);
        QCOMPARE(calc.display, display);
    }

    // "3.0" used to show as "3" with the decimal flag set, so a 7 typed next gave 37.
    void pasteOfWholeNumberWithPointKeepsThePoint() {
        Calculator calc;
        calc.paste(QStringLiteral("3.0"));
        QCOMPARE(calc.display, QStringLiteral("3."));
        typeKeys(calc, QStringLiteral("7"));
        QCOMPARE(calc.display, QStringLiteral("3.7"));
    }

    // copyText gives the display without a trailing point, and "0" for a fresh calculator. A typed
    // number too long for a double is copied as its typed digits.
    void copyText_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("copied");
        QTest::newRow("trailing point dropped") << "5"
                                                << "5";
        QTest::newRow("fraction") << "1.25"
                                  << "1.25";
        QTest::newRow("result") << "6*7="
                                << "42";
        QTest::newRow("negative") << "-3"
                                  << "-3";
        QTest::newRow("fresh") << ""
                               << "0";
        // Regression: a typed number too large for a double was copied as 0.
        QTest::newRow("too large for a double")
            << QString(400, QLatin1Char('9')) << QString(400, QLatin1Char('9'));
    }
    void copyText() {
        QFETCH(QString, keys);
        QFETCH(QString, copied);
        Calculator calc;
        typeKeys(calc, keys);
        QCOMPARE(calc.copyText(), copied);
    }

    // The tooltip stays empty while the display has 10 characters ("123456789."). Once an eleventh
    // character is added, the tooltip holds the full text.
    void toolTipOnlyForLongDisplays() {
        Calculator calc;
        typeKeys(calc, QStringLiteral("123456789"));
        QCOMPARE(calc.display.size(), 10);
        QCOMPARE(calc.toolTip(), QString());
        typeKeys(calc, QStringLiteral("0"));
        QCOMPARE(calc.toolTip(), QStringLiteral("1234567890."));
    }

    // Regression: a display too long for its field lost its left end, so
    // 1.23456789012346e+30 read "56789012346e+30". It keeps the most significant part.
    void shownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room"); // characters
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << "1234567890." << 11 << "1234567890.";
        // Exponent form keeps the exponent whole and shortens the mantissa from the right. Out of
        // 15 characters, "e+30" takes 4 and "1.234567890" takes 11.
        QTest::newRow("exponent form") << "1.23456789012346e+30" << 15 << "1.234567890e+30";
        QTest::newRow("negative exponent form") << "-1.23456789012346e-30" << 10 << "-1.234e-30";
        // When only one mantissa digit fits, the point goes too.
        QTest::newRow("only the exponent's digit") << "1.5e+300" << 6 << "1e+300";
        QTest::newRow("fraction gives way") << "3.14159265358979" << 8 << "3.141592";
        // A whole part too long for the room is rewritten in exponent form instead of being cut:
        // 123456789012345678901 becomes 1.23456789...e+20, trimmed to 14 characters.
        QTest::newRow("typed, whole part too long")
            << "123456789012345678901." << 14 << "1.23456789e+20";
        QTest::newRow("negative, whole part too long") << "-98765432109876." << 10 << "-9.876e+13";
        // A long run of leading zeros is also turned into exponent form, so that the significant
        // digits 1234567 can still show.
        QTest::newRow("small fraction keeps its digits")
            << "0.000000000001234567" << 12 << "1.234567e-12";
        QTest::newRow("trailing zeros of the exponent form go")
            << "100000000000000000000." << 8 << "1e+20";
        // With no significant digit to save, plain zeros are just cut down to the room.
        QTest::newRow("zeros") << "0.000000000000000" << 6 << "0.0000";
    }
    // QTEST compares with the "shown" column, and every result must also fit the room.
    void shownText() {
        QFETCH(QString, text);
        QFETCH(int, room);
        const QString shown =
            Calculator::ShownText(text, [room](const QString& s) { return s.size() <= room; });
        QTEST(shown, "shown");
        QVERIFY(shown.size() <= room);
    }

    // value() returns the leading number of a text, or 0 when there is none or it is infinite.
    // number() also reports through ok whether the whole text is a valid number. Display forms
    // such as "7." and "1e+20." count as whole numbers.
    void conversions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("strict");
        QTest::newRow("display form") << "7." << 7.0 << true;
        QTest::newRow("negative zero display") << "-0" << 0.0 << true;
        QTest::newRow("fraction") << "-0.25" << -0.25 << true;
        QTest::newRow("exponent with point") << "1e+20." << 1e20 << true;
        QTest::newRow("leading letters") << "abc" << 0.0 << false;
        QTest::newRow("trailing letters") << "12abc" << 12.0 << false;
        QTest::newRow("lone minus") << "-" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("infinite") << "1e999" << 0.0 << false;
    }
    void conversions() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, strict);
        QCOMPARE(Calculator::value(text), value);
        // ok starts at the opposite of the expected flag, so the check proves that number() writes
        // it.
        bool ok = !strict;
        QCOMPARE(Calculator::number(text, &ok), value);
        QCOMPARE(ok, strict);
    }

    // NumberText uses up to 15 significant digits and exponent form beyond them. 0.1 + 0.2 rounds
    // to "0.3", and minus zero, infinity and NaN all read "0".
    void numberText_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("twenty") << 20.0 << "20";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("beyond 15 digits") << 1234567890123456789.0 << "1.23456789012346e+18";
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
        QTest::newRow("tiny") << 1e-7 << "1e-07";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("infinity") << qInf() << "0";
        QTest::newRow("NaN") << qQNaN() << "0";
    }
    void numberText() {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(Calculator::NumberText(number), text);
    }

    // A product beyond the range of a double used to show "inf".
    void overflowIsRefusedLikeDivisionByZero() {
        Calculator calc;
        calc.paste(QStringLiteral("1e300"));
        const QStringList messages = typeKeys(calc, QStringLiteral("*"));
        QVERIFY(messages.isEmpty());
        calc.paste(QStringLiteral("1e300"));
        QCOMPARE(typeKeys(calc, QStringLiteral("=")), QStringList{QStringLiteral("Overflow")});
        QVERIFY(!calc.display.contains(QLatin1String("inf")));
        QCOMPARE(Calculator::value(calc.display), 1e300);
    }

    // Regression: the leading number of a display was read as a double, and a number of
    // 309 digits or more (too large for one) was read as 0: typing its next digit threw the
    // digits before it away, and a calculation went on with 0 without a word.
    void numbersTooLargeForADouble_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("messages");
        const QString nines(309, QLatin1Char('9'));
        const QStringList none;
        const QStringList overflow{QStringLiteral("Overflow")};
        QTest::newRow("308 nines and a digit")
            << nines.left(308) + "7" << nines.left(308) + "7." << none;
        QTest::newRow("309 nines and a digit") << nines + "7" << nines + "7." << none;
        QTest::newRow("and another") << nines + "78" << nines + "78." << none;
        QTest::newRow("with a fraction") << nines + "7.5" << nines + "7.5" << none;
        QTest::newRow("backspace takes one digit") << nines + "78\b" << nines + "7." << none;
        // With the first operand refused, the following +1= leaves "1" on display.
        QTest::newRow("first operand refused, then a sum") << nines + "+1="
                                                           << "1" << overflow;
        QTest::newRow("second operand refused") << "2+" + nines + "="
                                                << "2." << overflow;
        // After the refused second operand, the calculation goes on from 2: 2 + 3 = 5.
        QTest::newRow("the calculation goes on") << "2+" + nines + "=+3="
                                                 << "5" << overflow;
        QTest::newRow("percent refused") << nines + "%" << nines + "." << overflow;
        // A 1 followed by 308 zeros still fits in a double, so the sum goes through and shows
        // "1e+308".
        QTest::newRow("largest typed number that fits")
            << "1" + QString(308, QLatin1Char('0')) + "+0="
            << "1e+308" << none;
        // "-.5" shows "-0.5". Backspace leaves "-0.", and the 3 replaces the zero but keeps the
        // sign, giving "-3.".
        QTest::newRow("the minus of -0. stays") << "-.5\b3"
                                                << "-3." << none;
    }
    void numbersTooLargeForADouble() {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QStringList, messages);
        Calculator calc;
        QCOMPARE(typeKeys(calc, keys), messages);
        QCOMPARE(calc.display, display);
    }

    // Regression: Backspace on a result in exponent form chopped the exponent
    // ("9.9999997e+2."), and on a result with a fraction it left a second point ("0.2.")
    // or dropped the point for good; digits typed after a pasted exponent form went into
    // the exponent.
    void editingAShownNumber_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        const QString big = QStringLiteral("99999999*99999999*99999999=");
        QTest::newRow("exponent result: Backspace clears") << "" << big + "\b"
                                                           << "0.";
        QTest::newRow("twice") << "" << big + "\b\b"
                               << "0.";
        QTest::newRow("and the calculation goes on") << "" << big + "\b+5*2="
                                                     << "10";
        QTest::newRow("small exponent result") << ""
                                               << "1/1000000/1000000=\b"
                                               << "0.";
        // 1/4 = 0.25, and Backspace leaves "0.2". A second Backspace leaves "0.".
        QTest::newRow("fraction result") << ""
                                         << "1/4=\b"
                                         << "0.2";
        QTest::newRow("fraction result to a whole") << ""
                                                    << "1/4=\b\b"
                                                    << "0.";
        // 4 * 2.5 = 10, shown "10"; Backspace turns it into the typed form "1.". Then 5, a point
        // and 3 give "15.3".
        QTest::newRow("whole result after a typed fraction") << ""
                                                             << "4*2.5=\b"
                                                             << "1.";
        QTest::newRow("then a digit, a point and a digit") << ""
                                                           << "4*2.5=\b5.3"
                                                           << "15.3";
        QTest::newRow("negative result") << ""
                                         << "2-25=\b"
                                         << "-2.";
        // Backspace after a point typed last removes the point, so the 4 extends the whole part:
        // "34.".
        QTest::newRow("point typed last goes first") << ""
                                                     << "3.\b4"
                                                     << "34.";
        // After a paste in exponent form, a digit or a point starts a new number instead of going
        // into the exponent.
        QTest::newRow("pasted exponent form: a digit starts anew") << "1e300"
                                                                   << "5"
                                                                   << "5.";
        QTest::newRow("pasted exponent form: a point starts anew") << "1.5e300"
                                                                   << ".5"
                                                                   << "0.5";
        QTest::newRow("pasted exponent form: Backspace clears") << "1.5e300"
                                                                << "\b"
                                                                << "0.";
    }
    // Every row here expects no message at all.
    void editingAShownNumber() {
        QFETCH(QString, pasted);
        QFETCH(QString, keys);
        QFETCH(QString, display);
        Calculator calc;
        if (!pasted.isEmpty()) calc.paste(pasted);
        QCOMPARE(typeKeys(calc, keys), QStringList());
        QCOMPARE(calc.display, display);
    }

    // Backspace on "0" left by erasing "0." used to empty the display.
    void backspaceNeverEmptiesTheDisplay() {
        // Repeated Backspace never goes below "0.". The later sequences check that the display is
        // never empty and that a sum still works afterwards: 2 + 1 = 3.
        Calculator calc;
        typeKeys(calc, QStringLiteral(".\b\b\b"));
        QCOMPARE(calc.display, QStringLiteral("0."));
        typeKeys(calc, QStringLiteral("-.\b\b\b4="));
        QVERIFY(!calc.display.isEmpty());
        typeKeys(calc, QStringLiteral("c.\b\b2+1="));
        QCOMPARE(calc.display, QStringLiteral("3"));
    }

    // After CE the state is CE, while the pending + and the one stored operand stay. Only the
    // display resets to "0.".
    void clearEntryKeepsTheOperation() {
        Calculator calc;
        typeKeys(calc, QStringLiteral("5+7e"));
        QCOMPARE(calc.InputState, QStringLiteral("CE"));
        QCOMPARE(calc.PendingOperator, QStringLiteral("+"));
        QCOMPARE(calc.OperandCount, 1);
        QCOMPARE(calc.display, QStringLiteral("0."));
    }

    // Calling percent() directly on 50 behaves like pressing %. The state becomes OPS with "="
    // pending, and HasDecimal is set for the result 0.5.
    void percentStates() {
        Calculator calc;
        typeKeys(calc, QStringLiteral("50"));
        calc.percent();
        QCOMPARE(calc.PendingOperator, QStringLiteral("="));
        QCOMPARE(calc.InputState, QStringLiteral("OPS"));
        QVERIFY(calc.HasDecimal);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
