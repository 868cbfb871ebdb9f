// Pieces and the line layout transforms: justify, wrap, un-wrap, insert at a column,
// double spacing and joining lines; how every command that counts columns counts them.
#include "text/HtmlTransforms.h"
#include "text/LineLayout.h"
#include "text/LineStripping.h"
#include "text/Pieces.h"

#include <QtTest>

#include <optional>

using namespace tavo;

// Registers std::optional<int> with the meta-type system so addColumn and QFETCH can carry it in
// the wrapWidthFromAnswer and insertColumnFromAnswer columns.
Q_DECLARE_METATYPE(std::optional<int>)

class TestLineLayout : public QObject {
    Q_OBJECT

private slots:
    // Only CR LF separates pieces: a lone CR or LF stays inside a piece, a final CR LF leaves an
    // empty last piece, and an empty text gives no pieces at all rather than one empty piece.
    void pieces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("empty text has no pieces") << "" << QStringList{};
        QTest::newRow("one line") << "abc" << QStringList{"abc"};
        QTest::newRow("empty remainder") << "a\r\n" << QStringList{"a", ""};
        QTest::newRow("only a break") << "\r\n" << QStringList{"", ""};
        QTest::newRow("empty lines inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("lone CR and LF stay inside") << "a\rb\nc" << QStringList{"a\rb\nc"};
        // Of "\r\r\n" the first CR stays with the line and only the pair that follows splits.
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << QStringList{"a\r", "b"};
        QTest::newRow("LF before CR LF") << "\n\r\n" << QStringList{"\n", ""};
    }
    // JoinPieces must undo SplitPieces exactly, and the view-based split must give as many pieces
    // and rejoin to the same text.
    void pieces() {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitPieces(text), pieces);
        QCOMPARE(JoinPieces(pieces), text);
        const QList<QStringView> views = SplitPieceViews(text);
        QCOMPARE(views.size(), pieces.size());
        QCOMPARE(JoinPieces(views), text);
    }

    void justify_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The widest line sets the width: "bbb" is 3 wide, so "a" gets 3 - 1 = 2 spaces on its
        // left.
        QTest::newRow("right") << int(JustifyRight) << "a\r\nbbb"
                               << "  a\r\nbbb";
        QTest::newRow("center, difference 2") << int(JustifyCenter) << "a\r\nbbb"
                                              << " a\r\nbbb";
        // The centre rows fit half the difference rounded half to even: 1 gives 0.5, so 0; 3 gives
        // 1.5, so 2; 5 gives 2.5, so 2; and 2 gives exactly 1.
        QTest::newRow("center, difference 1 rounds to 0") << int(JustifyCenter) << "a\r\nbb"
                                                          << "a\r\nbb";
        QTest::newRow("center, difference 3 rounds to 2") << int(JustifyCenter) << "a\r\nbbbb"
                                                          << "  a\r\nbbbb";
        QTest::newRow("center, difference 5 rounds to 2") << int(JustifyCenter) << "a\r\nbbbbbb"
                                                          << "  a\r\nbbbbbb";
        // Left justification trims both ends, tabs included, so leading tab indentation is dropped
        // rather than converted.
        QTest::newRow("left trims and drops tab indentation")
            << int(JustifyLeft) << "\t\tabc  \r\n  d"
            << "abc\r\nd";
        // A tab inside a line becomes one space, not spaces up to a tab stop.
        QTest::newRow("tabs inside become spaces") << int(JustifyLeft) << "a\tb"
                                                   << "a b";
        QTest::newRow("mixed tabs and spaces trimmed")
            << int(JustifyRight) << " \t a\tb \t\r\nccccc"
            << "  a b\r\nccccc";
        // Trimming comes before padding, so "  a  " counts as 1 wide against "bb" and gets one
        // space.
        QTest::newRow("right trims before padding") << int(JustifyRight) << "  a  \r\nbb"
                                                    << " a\r\nbb";
        // The empty piece after a final CR LF is not padded, while an empty line between others is
        // padded to the full width, as the next row shows.
        QTest::newRow("empty remainder stays empty") << int(JustifyRight) << "a\r\nbbb\r\n"
                                                     << "  a\r\nbbb\r\n";
        QTest::newRow("empty line inside is padded") << int(JustifyRight) << "a\r\n\r\nbb"
                                                     << " a\r\n  \r\nbb";
        QTest::newRow("blank line becomes empty") << int(JustifyLeft) << "   \r\nx"
                                                  << "\r\nx";
        QTest::newRow("empty") << int(JustifyCenter) << ""
                               << "";
    }
    void justify() {
        QFETCH(int, mode);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(JustifyLines(input, mode), expected);
    }

    void wrapWidthFromAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<int>>("width");
        // Answers below ten are refused, as nine is here.
        QTest::newRow("ten") << "10" << std::optional<int>(10);
        QTest::newRow("nine") << "9" << std::optional<int>();
        // Fractions round half to even: 9.5 gives 10, 10.5 gives 10, 11.5 gives 12.
        QTest::newRow("9.5 rounds up to ten") << "9.5" << std::optional<int>(10);
        QTest::newRow("10.5 rounds to even") << "10.5" << std::optional<int>(10);
        QTest::newRow("11.5 rounds to even") << "11.5" << std::optional<int>(12);
        // Only the leading number of the answer is read, after any leading spaces, and an exponent
        // is accepted.
        QTest::newRow("leading number of a phrase") << " 72 chars" << std::optional<int>(72);
        QTest::newRow("exponent") << "1e2" << std::optional<int>(100);
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("no number") << "wide" << std::optional<int>();
        QTest::newRow("negative") << "-20" << std::optional<int>();
    }
    void wrapWidthFromAnswer() {
        QFETCH(QString, answer);
        QFETCH(std::optional<int>, width);
        QCOMPARE(WrapWidthFromAnswer(answer), width);
        // The refusal text names the same lower limit of ten that the nine and negative rows hit.
        QCOMPARE(WrapWidthRejected(), QString("Value must be greater than or equal to ten."));
    }

    void wrap_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at a space") << 10 << "aaaa bbbb cccc dddd"
                                    << "aaaa bbbb\r\ncccc dddd";
        // With no space to break at, nine characters and a hyphen fill the ten columns and the
        // rest moves to the next line.
        QTest::newRow("hyphen without a space") << 10 << "abcdefghijklmnop"
                                                << "abcdefghi-\r\njklmnop";
        // The space here is the eleventh character; the search for a space does not look past the
        // width, so the hyphen cut is used.
        QTest::newRow("space just past the width is not seen") << 10 << "abcdefghij klm"
                                                               << "abcdefghi-\r\nj klm";
        QTest::newRow("short line unchanged") << 10 << "  short  "
                                              << "  short  ";
        QTest::newRow("exactly the width unchanged") << 10 << "abcdefghij"
                                                     << "abcdefghij";
        QTest::newRow("empty lines kept everywhere") << 10 << "\r\naaaa bbbb cccc\r\n\r\nx\r\n"
                                                     << "\r\naaaa bbbb\r\ncccc\r\n\r\nx\r\n";
        // A line that gets broken loses its leading spaces, while a short line keeps its own, as
        // the next row shows.
        QTest::newRow("leading spaces lost on a broken line") << 10 << "   aaaa bbbb cccc"
                                                              << "aaaa\r\nbbbb cccc";
        // Only one space is used up at the break; the second of a double space starts the
        // continuation line.
        QTest::newRow("continuation keeps further spaces") << 10 << "aaaa bbbb  cccc"
                                                           << "aaaa bbbb\r\n cccc";
        // These four rows fix where the search for a space stops on the left: for width 10 a space
        // at the fourth character is used but one at the third is not, and for width 11 the fifth
        // is used but the fourth is not; a space too far left gives a hyphen cut instead.
        QTest::newRow("width 10 sees a space at 4") << 10 << "abc defghijklmn"
                                                    << "abc\r\ndefghijkl-\r\nmn";
        QTest::newRow("width 10 does not see a space at 3") << 10 << "ab cdefghijklm"
                                                            << "ab cdefgh-\r\nijklm";
        QTest::newRow("width 11 sees a space at 5") << 11 << "abcd efghijklmnop"
                                                    << "abcd\r\nefghijklmn-\r\nop";
        QTest::newRow("width 11 does not see a space at 4") << 11 << "abc defghijklmnop"
                                                            << "abc defghi-\r\njklmnop";
        // Widths below ten are raised to ten, so this gives the same result as width 10.
        QTest::newRow("width below ten taken as ten") << 3 << "aaaa bbbb cccc dddd"
                                                      << "aaaa bbbb\r\ncccc dddd";
        QTest::newRow("long run of spaces") << 10 << "a              b"
                                            << "a\r\n     b";
        QTest::newRow("empty") << 10 << ""
                               << "";
    }
    void wrap() {
        QFETCH(int, width);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(WrapLines(input, width), expected);
    }

    void wrapLinesFitTheWidth() {
        // Whatever the text, no wrapped line is longer than the width.
        QString text;
        // Run lengths cycle from 0 to 12, so runs of 11 and 12 exceed widths 10 and 11 and force
        // hyphen cuts, and each run whose index is a multiple of 7 ends with CR LF instead of a
        // space.
        for (int i = 0; i < 400; ++i)
            text += QString(i % 13, QLatin1Char('x')) + (i % 7 ? " " : "\r\n");
        for (int width : {10, 11, 17, 40}) {
            const QStringList lines = WrapLines(text, width).split("\r\n");
            for (const QString& line : lines)
                QVERIFY2(line.size() <= width, qPrintable(line));
            // Removing spaces, hyphens and line breaks must leave the same characters in the same
            // order: wrapping only adds hyphens and breaks and drops spaces, and the source text
            // has no hyphens of its own.
            QCOMPARE(QString(WrapLines(text, width)).remove(' ').remove('-').remove("\r\n"),
                     QString(text).remove(' ').remove("\r\n"));
        }
    }

    void unwrap_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Lines are joined with nothing between them, an empty line keeps the paragraph break, and
        // a line starting with a space begins a new paragraph.
        QTest::newRow("paragraphs") << "one\r\ntwo\r\n\r\n three"
                                    << "onetwo\r\n\r\n three";
        QTest::newRow("trailing space joins with it") << "one \r\ntwo"
                                                      << "one two";
        QTest::newRow("final break kept") << "a\r\nb\r\n"
                                          << "ab\r\n";
        // An indented first line still gets a line break put before it, as the expected "\r\n ab"
        // shows.
        QTest::newRow("indented first line") << " a\r\nb"
                                             << "\r\n ab";
        // Only a space marks the start of a new paragraph; a line led by a tab is joined to the
        // one before.
        QTest::newRow("tab does not start a line") << "a\r\n\tb"
                                                   << "a\tb";
        QTest::newRow("empty") << ""
                               << "";
    }
    void unwrap() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(UnwrapLines(input), expected);
    }

    void insertColumnFromAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<int>>("column");
        QTest::newRow("three") << "3" << std::optional<int>(3);
        // Rounding is half to even here too; unlike the wrap width, an answer with no number means
        // column 0 and only a result below zero has no position, so -0.4 still rounds to 0.
        QTest::newRow("2.5 rounds to even") << "2.5" << std::optional<int>(2);
        QTest::newRow("3.5 rounds to even") << "3.5" << std::optional<int>(4);
        QTest::newRow("no number is column 0") << "x" << std::optional<int>(0);
        QTest::newRow("negative has no position") << "-1" << std::optional<int>();
        QTest::newRow("-0.4 rounds to 0") << "-0.4" << std::optional<int>(0);
    }
    void insertColumnFromAnswer() {
        QFETCH(QString, answer);
        QFETCH(std::optional<int>, column);
        QCOMPARE(InsertColumnFromAnswer(answer), column);
    }

    void insertAtColumn_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        // Lines shorter than the column are padded with spaces up to it before the insert: "ab"
        // gains one space to reach column 3.
        QTest::newRow("pads short lines") << "ab\r\nabcdef"
                                          << "|" << 3 << "ab |\r\nabc|def";
        QTest::newRow("column 0") << "ab\r\ncd"
                                  << "> " << 0 << "> ab\r\n> cd";
        QTest::newRow("at the end of a line") << "abc"
                                              << "|" << 3 << "abc|";
        // As with justification, the empty piece after a final CR LF gets nothing, while an empty
        // line inside is padded.
        QTest::newRow("empty remainder stays empty") << "ab\r\n"
                                                     << "|" << 1 << "a|b\r\n";
        QTest::newRow("empty line inside is padded") << "a\r\n\r\nb"
                                                     << "|" << 2 << "a |\r\n  |\r\nb |";
        // A negative column leaves the text as it was.
        QTest::newRow("negative column changes nothing") << "ab"
                                                         << "|" << -1 << "ab";
        QTest::newRow("empty") << ""
                               << "|" << 2 << "";
    }
    void insertAtColumn() {
        QFETCH(QString, input);
        QFETCH(QString, insert);
        QFETCH(int, column);
        QFETCH(QString, expected);
        QCOMPARE(InsertAtColumn(input, insert, column), expected);
    }

    // Every command that counts columns or characters counts a surrogate pair (an emoji)
    // as one character and never cuts it in two.
    void surrogatePairIsOneColumn_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // e is a single character stored as a surrogate pair, two UTF-16 units.
        const QString e = QString::fromUtf8("\xf0\x9f\x98\x80");
        // Twelve pairs at width 10: nine pairs plus the hyphen make ten columns, although they
        // take nineteen code units.
        QTest::newRow("wrap, hyphen cut")
            << "wrap 10" << e.repeated(12) << e.repeated(9) + "-\r\n" + e.repeated(3);
        QTest::newRow("wrap, at a space")
            << "wrap 10" << e.repeated(4) + " " + e.repeated(4) + " " + e.repeated(4)
            << e.repeated(4) + " " + e.repeated(4) + "\r\n" + e.repeated(4);
        QTest::newRow("wrap, line of exactly the width")
            << "wrap 10" << e.repeated(10) << e.repeated(10);
        // Column 2 lies after "a" and the pair, so the insert goes before "bc".
        QTest::newRow("insert at column 2") << "insert | 2"
                                            << "a" + e + "bc"
                                            << "a" + e + "|bc";
        // The line holding only the pair is one column wide and needs two spaces to reach column
        // 3.
        QTest::newRow("insert pads after the pair")
            << "insert | 3" << e + "\r\nab" << e + "  |\r\nab |";
        // Columns count from 1 and are inclusive, so stripping column 2 of "a", the pair, "b", "c"
        // removes the whole pair.
        QTest::newRow("strip columns 2 to 2") << "strip 2 2"
                                              << "a" + e + "bc"
                                              << "abc";
        QTest::newRow("strip column 1") << "strip 1 1" << e + e + "x" << e + "x";
        // An end of -1 strips to the end of the line, so columns 2 onward go and one pair is left.
        QTest::newRow("strip to the end") << "strip 2 -1" << e + e + "x" << e;
        QTest::newRow("justify right") << "right" << e + "\r\nab"
                                       << " " + e + "\r\nab";
        QTest::newRow("justify center") << "center" << e + "\r\nabc"
                                        << " " + e + "\r\nabc";
        // A percent escape takes the next two characters, counting the pair as one, so the pair is
        // never split between the escape and the text after it.
        QTest::newRow("URL escape takes the pair and the next character")
            << "url"
            << "%" + e + "x" << QString(QChar(0));
        QTest::newRow("URL escape of a digit and a pair") << "url"
                                                          << "%a" + e + "b"
                                                          << "\nb";
        // A lone surrogate with no partner counts as one column of its own.
        QTest::newRow("lone surrogate is one character")
            << "insert | 1" << QString(QChar(0xd83d)) + "b" << QString(QChar(0xd83d)) + "|b";
    }
    void surrogatePairIsOneColumn() {
        QFETCH(QString, command);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The command is split on spaces into the function to call and its arguments; an unknown
        // command leaves result empty and the row fails.
        const QStringList words = command.split(' ');
        QString result;
        if (words[0] == "wrap")
            result = WrapLines(input, words[1].toInt());
        else if (words[0] == "insert")
            result = InsertAtColumn(input, words[1], words[2].toInt());
        else if (words[0] == "strip")
            result = StripColumns(input, words[1].toInt(), words[2].toInt());
        else if (words[0] == "right")
            result = JustifyLines(input, JustifyRight);
        else if (words[0] == "center")
            result = JustifyLines(input, JustifyCenter);
        else if (words[0] == "url")
            result = UrlDecode(input);
        QCOMPARE(result, expected);
    }

    // The lengths worked out before a result is built (to refuse one too long) are the
    // lengths the results get.
    void resultLengthsKnownBeforehand_data() {
        QTest::addColumn<QString>("input");
        const QString e = QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("lines of every length") << "a\r\n\r\n  abc \t\r\nabcdefgh";
        QTest::newRow("final break") << "ab\r\ncdef\r\n";
        QTest::newRow("pairs") << e + "ab\r\n" + e + e + e;
        QTest::newRow("one line") << "abc";
        QTest::newRow("empty") << "";
    }
    // JustifiedLength and InsertAtColumnLength return qint64, so the sizes are widened to match;
    // each must equal the size of the string the matching transform then builds, for every mode
    // and for columns from -1 to past the line ends.
    void resultLengthsKnownBeforehand() {
        QFETCH(QString, input);
        for (int mode : {JustifyLeft, JustifyRight, JustifyCenter})
            QCOMPARE(JustifiedLength(input, mode), qint64(JustifyLines(input, mode).size()));
        for (int column : {-1, 0, 1, 2, 5, 9})
            QCOMPARE(InsertAtColumnLength(input, "<>", column),
                     qint64(InsertAtColumn(input, "<>", column).size()));
    }

    void spacingAndJoining_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("doubled");
        QTest::addColumn<QString>("joined");
        // Doubling adds a second CR LF after each existing one, a final one included; joining
        // removes every CR LF, and both leave a lone LF or CR alone.
        QTest::newRow("two lines") << "a\r\nb"
                                   << "a\r\n\r\nb"
                                   << "ab";
        QTest::newRow("no break") << "ab"
                                  << "ab"
                                  << "ab";
        QTest::newRow("final break") << "a\r\n"
                                     << "a\r\n\r\n"
                                     << "a";
        QTest::newRow("lone LF and CR untouched") << "a\nb\rc"
                                                  << "a\nb\rc"
                                                  << "a\nb\rc";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void spacingAndJoining() {
        QFETCH(QString, input);
        QFETCH(QString, doubled);
        QFETCH(QString, joined);
        QCOMPARE(DoubleSpacing(input), doubled);
        QCOMPARE(JoinLines(input), joined);
    }
};

QTEST_GUILESS_MAIN(TestLineLayout)
#include "tst_linelayout.moc"
