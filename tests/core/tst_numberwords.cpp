// Numbers spelled out in words: the word tables, the group names up to the centillion and
// the search for numbers in a text.
#include "text/NumberWords.h"

#include <QtTest>

using namespace tavo;

namespace {
// Repeats one digit count times; with '0' it gives a run of zeros, used to reach the limits of the
// group names.
QString ones(int count, QChar digit = QLatin1Char('1')) {
    return QString(count, digit);
}
// "1" followed by `zeros` zeros.
QString power(int zeros) {
    return QLatin1Char('1') + QString(zeros, QLatin1Char('0'));
}
} // namespace

// Each pair of slots feeds rows to one NumberWords function, and the rows fix its output to the
// character, spaces included.
class TestNumberWords : public QObject {
    Q_OBJECT
private slots:
    // The table names 1 to 20 and the tens up to 90. Any other value, such as 0, 21, 95, 100 or a
    // negative one, gives an empty string rather than a composed name.
    void smallNumberName_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "One";
        QTest::newRow("13") << 13 << "Thirteen";
        QTest::newRow("19") << 19 << "Nineteen";
        QTest::newRow("20") << 20 << "Twenty";
        QTest::newRow("21") << 21 << "";
        QTest::newRow("30") << 30 << "Thirty";
        QTest::newRow("40 as the table spells it") << 40 << "Fourty";
        QTest::newRow("50") << 50 << "Fifty";
        QTest::newRow("90") << 90 << "Ninety";
        QTest::newRow("95") << 95 << "";
        QTest::newRow("100") << 100 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void smallNumberName() {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(SmallNumberName(value), expected);
    }

    // Commas are dropped first, and a group of zeros adds no words. Any other character that is
    // not a digit sets ok to false and gives an empty result. Empty and all-zero input succeed
    // with an empty string.
    void digitsToWords_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1234") << "1234"
                              << "One Thousand Two Hundred Thirty Four" << true;
        QTest::newRow("commas removed") << "1,234"
                                        << "One Thousand Two Hundred Thirty Four" << true;
        QTest::newRow("105") << "105"
                             << "One Hundred Five" << true;
        QTest::newRow("110") << "110"
                             << "One Hundred Ten" << true;
        QTest::newRow("999") << "999"
                             << "Nine Hundred Ninety Nine" << true;
        QTest::newRow("2005") << "2005"
                              << "Two Thousand Five" << true;
        // A Hundred with nothing after it keeps its trailing space, and a group name adds its own.
        // That is why 100000 gets two spaces between Hundred and Thousand.
        QTest::newRow("hundred leaves its space") << "100"
                                                  << "One Hundred " << true;
        QTest::newRow("spaces are not tidied") << "100000"
                                               << "One Hundred  Thousand " << true;
        QTest::newRow("zero groups skipped") << "1000001"
                                             << "One Million One" << true;
        QTest::newRow("leading zeros") << "007"
                                       << "Seven" << true;
        QTest::newRow("zero") << "0"
                              << "" << true;
        QTest::newRow("zeros") << "000000"
                               << "" << true;
        QTest::newRow("empty") << ""
                               << "" << true;
        QTest::newRow("letter") << "12a"
                                << "" << false;
        QTest::newRow("point") << "1.5"
                               << "" << false;
        QTest::newRow("space") << " 1"
                               << "" << false;
        // 306 digits is the longest number the group names cover, since its top group is 1000 to
        // the power 101, the Centillion. This row is all zeros, so it succeeds with nothing to
        // say, while the 307-digit row below fails.
        QTest::newRow("306 digits") << ones(306, QLatin1Char('0')) + ""
                                    << "" << true;
        QTest::newRow("307 digits") << ones(307) << "" << false;
    }
    void digitsToWords() {
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so the row passes only if DigitsToWords
        // writes ok itself.
        bool wasOk = !ok;
        QCOMPARE(DigitsToWords(digits, &wasOk), expected);
        QCOMPARE(wasOk, ok);
    }

    // Group j stands for 1000 to the power j.
    void groupNames_data() {
        // power(3 * group) is 1000 to the power group: a One in that group and zeros below it. For
        // example, group 2 gives 1000000, which reads "One Million " with a trailing space.
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "One Thousand ";
        QTest::newRow("2") << 2 << "One Million ";
        QTest::newRow("10") << 10 << "One Nonillion ";
        QTest::newRow("11") << 11 << "One Decillion ";
        QTest::newRow("12") << 12 << "One Undecillion ";
        QTest::newRow("13") << 13 << "One Duodecillion ";
        QTest::newRow("20") << 20 << "One Novemdecillion ";
        QTest::newRow("21") << 21 << "One Vigintillion ";
        QTest::newRow("32") << 32 << "One Untrigintillion ";
        QTest::newRow("57") << 57 << "One Sexquinquagintillion ";
        QTest::newRow("65") << 65 << "One Quattuorsexuagintillion ";
        QTest::newRow("100") << 100 << "One Novemnonagintillion ";
        QTest::newRow("101") << 101 << "One Centillion ";
    }
    void groupNames() {
        QFETCH(int, group);
        QFETCH(QString, expected);
        QCOMPARE(DigitsToWords(power(3 * group)), expected);
    }

    // The parts on either side of the point are each spelled as whole numbers and joined by Point.
    // So the fraction's leading zeros are lost, 12.05 and 12.5 read alike, and an empty or zero
    // part leaves an empty word.
    void numberToWords_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "42"
                               << "Fourty Two";
        QTest::newRow("point") << "3.14"
                               << "Three Point Fourteen";
        QTest::newRow("fraction read as a whole number") << "12.05"
                                                         << "Twelve Point Five";
        QTest::newRow("same as") << "12.5"
                                 << "Twelve Point Five";
        QTest::newRow("no whole part") << ".5"
                                       << " Point Five";
        QTest::newRow("zero fraction") << "10.0"
                                       << "Ten Point ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void numberToWords() {
        QFETCH(QString, number);
        QFETCH(QString, expected);
        QCOMPARE(NumberToWords(number), expected);
    }

    // Each run of digits is replaced by its words in lower case, with no spaces added around it.
    // Only the spaces at both ends of the input are trimmed, and before the numbers are replaced,
    // so spaces the words leave behind stay, as in "one million " or " apples".
    void numbersToWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1234") << "1234"
                              << "one thousand two hundred thirty four";
        QTest::newRow("several") << "21 40 105 110"
                                 << "twenty one fourty one hundred five one hundred ten";
        QTest::newRow("2005") << "2005"
                              << "two thousand five";
        QTest::newRow("million keeps its space") << "1000000"
                                                 << "one million ";
        QTest::newRow("point") << "3.14"
                               << "three point fourteen";
        QTest::newRow("outer spaces go") << "  12 apples  "
                                         << "twelve apples";
        QTest::newRow("only spaces are trimmed") << "\t5 \t"
                                                 << "\tfive \t";
        QTest::newRow("no digits") << "  No digits here. "
                                   << "No digits here.";
        QTest::newRow("glued to letters") << "a2"
                                          << "atwo";
        QTest::newRow("inside words") << "x1y22z"
                                      << "xoneytwenty twoz";
        // The comma ends the number 1, and 000 then spells as nothing, so only the comma is left
        // after "one".
        QTest::newRow("thousands separator splits") << "1,000"
                                                    << "one,";
        QTest::newRow("zero disappears") << "0 apples"
                                         << " apples";
        QTest::newRow("zero fraction") << "10.0"
                                       << "ten point ";
        // A point with no digit after it stays as plain text after the number.
        QTest::newRow("point without digits after") << "5."
                                                    << "five.";
        // A point with digits only after it still starts a number, and the empty whole part leaves
        // the space before "point", so two spaces follow the x.
        QTest::newRow("leading point") << "x .5"
                                       << "x  point five";
        // After 1.2 is read, .3 starts a new number with an empty whole part, and its leading
        // space joins it to the words before.
        QTest::newRow("two points") << "1.2.3"
                                    << "one point two point three";
        QTest::newRow("rest of the text kept") << "Room 101, floor 3"
                                               << "Room one hundred one, floor three";
        // 10^36 has 37 digits: the top group is 12, the Undecillion, and it holds 1.
        QTest::newRow("37 digits") << power(36) << "one undecillion ";
        // 10^97 leaves two digits, 10, in group 32.
        QTest::newRow("98 digits") << power(97) << "ten untrigintillion ";
        // 10^98 puts 100 in group 32: "One Hundred " plus the space before the group name makes
        // the double space.
        QTest::newRow("99 digits") << power(98) << "one hundred  untrigintillion ";
        // 10^305 is at the 306-digit limit: one hundred in group 101.
        QTest::newRow("306 digits") << power(305) << "one hundred  centillion ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void numbersToWords() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NumbersToWords(text), expected);
    }

    // More digits than the group names reach: that number stays as it is and the numbers
    // around it are still spelled out.
    void overlongNumbersStay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A number too long for the group names is copied unchanged, along with its point and the
        // digits on the other side, while the numbers around it are still spelled out.
        QTest::newRow("307 digits") << "1 " + ones(307) + " 2"
                                    << "one " + ones(307) + " two";
        QTest::newRow("307 digits after the point") << "1." + ones(307) + " 3"
                                                    << "1." + ones(307) + " three";
        QTest::newRow("307 digits before the point") << ones(307) + ".5 6" << ones(307) + ".5 six";
        // 9 followed by 305 zeros and 10^305 are both 306 digits, the longest that still converts,
        // one on each side of the point.
        QTest::newRow("306 on both sides converts")
            << "9" + ones(305, QLatin1Char('0')) + "." + power(305)
            << "nine hundred  centillion  point one hundred  centillion ";
        // A thousand digits with nothing around them come back exactly as given.
        QTest::newRow("only an overlong number") << ones(1000) << ones(1000);
    }
    void overlongNumbersStay() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NumbersToWords(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberWords)
#include "tst_numberwords.moc"
