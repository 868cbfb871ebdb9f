// Stripping, compressing and sorting lines.
#include "core/TextFile.h"
#include "text/LineStripping.h"
#include "text/RandomGenerator.h"

#include <QtTest>

#include <optional>
#include <utility>

using namespace tavo;

using ColumnRange = std::optional<std::pair<int, int>>;
Q_DECLARE_METATYPE(ColumnRange)

namespace {

// A plain model of Sort lines: split at CR LF, insertion sort by character code, join.
QString referenceSortLines(const QString& text) {
    // An empty text comes back unchanged, and this also ends the recursion below.
    if (text.isEmpty()) return text;
    // A final break ends the last line and stays at the end.
    if (text.endsWith(QStringLiteral("\r\n")))
        return referenceSortLines(text.chopped(2)) + QStringLiteral("\r\n");
    // Splitting keeps empty pieces, so an empty line inside the text becomes "" and sorts ahead of
    // every other line, while a lone CR or LF stays inside the line that holds it.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // This is an insertion sort by UTF-16 code unit. It is quadratic, which only suits the short
    // random texts it checks against SortLines.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        qsizetype j = i;
        // The strict less-than stops at an equal line, so duplicates keep their order and the loop
        // ends as soon as the earlier line is not greater.
        while (j > 0 && QString::compare(line, lines.at(j - 1), Qt::CaseSensitive) < 0) {
            lines[j] = lines.at(j - 1);
            --j;
        }
        lines[j] = line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Sort lines the document way: decoded, sorted, encoded again.
QByteArray documentSortLines(const QByteArray& bytes) {
    // The format that decode reports is handed to encode, so the sorted text goes back to bytes
    // with the input's own breaks and can be compared byte for byte with SortAsciiLines.
    const LoadedText loaded = TextFile::decode(bytes);
    return TextFile::encode(SortLines(loaded.text), loaded.format);
}

// count lines of random letters from alphabet, each starting with start.
QStringList randomLines(RandomGenerator& rng, int count, const QString& alphabet,
                        const QString& start = QString()) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString line = start;
        // Assuming next() stays within [0, 1), this adds 0 to 8 letters after start, so empty
        // lines turn up whenever start is empty.
        const int length = int(rng.next() * 9);
        for (int k = 0; k < length; ++k)
            line += alphabet.at(int(rng.next() * alphabet.size()));
        lines.append(line);
    }
    return lines;
}

// This uses the same case-sensitive ordinal comparison as referenceSortLines, but with std::sort
// so it stays fast on 150000 lines. Taking the list by value means the caller's list is left as it
// was.
QStringList ordinallySorted(QStringList lines) {
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return lines;
}

} // namespace

class TestLineStripping : public QObject {
    Q_OBJECT

private slots:
    // The rows show that StripBlankLines drops lines that are empty or hold only spaces, keeps a
    // line with a tab, and ends each surviving line with CR LF. For example, "a\r\n  \r\n\r\nb"
    // keeps a and b and gives "a\r\nb\r\n".
    void stripBlankLines_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank and empty lines go") << "a\r\n  \r\n\r\nb"
                                                  << "a\r\nb\r\n";
        QTest::newRow("one line gains a break") << "abc"
                                                << "abc\r\n";
        QTest::newRow("a tab is not blank") << "\t\r\n \r\nx"
                                            << "\t\r\nx\r\n";
        // When no line survives, the result is empty, with no break at all.
        QTest::newRow("only blank lines") << "  \r\n\r\n "
                                          << "";
        QTest::newRow("final break kept once") << "a\r\n"
                                               << "a\r\n";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripBlankLines() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(StripBlankLines(input), expected);
    }

    // CollapseRuns shrinks each run of the given character to one copy. It acts only when c is
    // exactly one character: both "  " and "" leave the text as it was.
    void collapseRuns_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaces") << "a    b  c"
                                << " "
                                << "a b c";
        QTest::newRow("tabs leave spaces alone") << "a\t\t\tb    c"
                                                 << "\t"
                                                 << "a\tb    c";
        QTest::newRow("runs at both ends") << "  a  "
                                           << " "
                                           << " a ";
        // The tab splits the spaces into runs of one each, so nothing shrinks.
        QTest::newRow("run split by another character") << "a \t b"
                                                        << " "
                                                        << "a \t b";
        QTest::newRow("two characters change nothing") << "a    b"
                                                       << "  "
                                                       << "a    b";
        QTest::newRow("no character changes nothing") << "a    b"
                                                      << ""
                                                      << "a    b";
        QTest::newRow("empty") << ""
                               << " "
                               << "";
    }
    void collapseRuns() {
        QFETCH(QString, input);
        QFETCH(QString, c);
        QFETCH(QString, expected);
        QCOMPARE(CollapseRuns(input, c), expected);
    }

    // In the first two rows "X" counts as containing "x", so matching ignores letter case.
    // Stripping with "x" from "ax\r\nb\r\nX" leaves "b\r\n", and keeping with "x" leaves
    // "ax\r\nX". Each kept line carries the break that followed it in the input.
    void filterLines_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("keepWith");
        QTest::addColumn<QString>("expected");
        QTest::newRow("strip containing") << "ax\r\nb\r\nX"
                                          << "x" << false << "b\r\n";
        QTest::newRow("strip not containing") << "ax\r\nb\r\nX"
                                              << "x" << true << "ax\r\nX";
        QTest::newRow("last line kept without a break") << "a\r\nb"
                                                        << "x" << false << "a\r\nb";
        QTest::newRow("final break kept") << "a\r\nb\r\n"
                                          << "x" << false << "a\r\nb\r\n";
        // A lone CR is removed from a kept line, whereas a lone LF ends a line just as CR LF does.
        // So "ax\nb" loses "ax\n" and keeps "b" with no break.
        QTest::newRow("lone CR disappears") << "a\rb\r\nx"
                                            << "x" << false << "ab\r\n";
        QTest::newRow("lone LF splits") << "ax\nb"
                                        << "x" << false << "b";
        // An empty content returns the input untouched, and a lone CR survives with it.
        QTest::newRow("empty content changes nothing") << "a\rb"
                                                       << "" << false << "a\rb";
        QTest::newRow("nothing survives") << "x\r\nx"
                                          << "x" << false << "";
        QTest::newRow("empty") << ""
                               << "x" << true << "";
    }
    void filterLines() {
        QFETCH(QString, input);
        QFETCH(QString, content);
        QFETCH(bool, keepWith);
        QFETCH(QString, expected);
        QCOMPARE(FilterLines(input, content,
                             keepWith ? KeepLines::WithContent : KeepLines::WithoutContent),
                 expected);
    }

    // Answers become a column pair after rounding half to even, so 2.5 gives 2 and 3.5 gives 4. A
    // last of -1 is kept to mean "to the end". An empty first, or a last that rounds to 0, gives
    // no range. A negative first passes through for StripColumns to refuse.
    void stripColumnsFromAnswers_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<ColumnRange>("range");
        QTest::newRow("two and three") << "2"
                                       << "3" << ColumnRange({2, 3});
        QTest::newRow("to the end") << "2"
                                    << "-1" << ColumnRange({2, -1});
        QTest::newRow("halves to even") << "2.5"
                                        << "3.5" << ColumnRange({2, 4});
        QTest::newRow("first empty") << ""
                                     << "3" << ColumnRange();
        QTest::newRow("last 0") << "1"
                                << "0.4" << ColumnRange();
        QTest::newRow("negative kept for the transform") << "-2"
                                                         << "3" << ColumnRange({-2, 3});
    }
    void stripColumnsFromAnswers() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(ColumnRange, range);
        QCOMPARE(StripColumnsFromAnswers(first, last), range);
    }

    // Columns are 1-based and inclusive: "abcdef" with 2 to 3 loses "bc" and becomes "adef". A
    // last of -1 cuts from first to the end of each line. A last below first, or a first below 0,
    // leaves the text alone.
    void stripColumns_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two to three") << "abcdef\r\na" << 2 << 3 << "adef\r\na";
        QTest::newRow("to the end") << "abcdef\r\na" << 2 << -1 << "a\r\na";
        QTest::newRow("last below first") << "abcdef" << 5 << 3 << "abcdef";
        QTest::newRow("first below 0") << "abcdef" << -1 << 3 << "abcdef";
        QTest::newRow("one column") << "abc" << 2 << 2 << "ac";
        // A line shorter than first is kept whole, while a longer line loses what falls inside the
        // range: "abcd" with 3 to 4 becomes "ab".
        QTest::newRow("lines shorter than first unchanged") << "ab\r\nabcd" << 3 << 4 << "ab\r\nab";
        QTest::newRow("final break kept") << "abc\r\n" << 1 << 1 << "bc\r\n";
        QTest::newRow("empty") << "" << 1 << 2 << "";
    }
    void stripColumns() {
        QFETCH(QString, input);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, expected);
        QCOMPARE(StripColumns(input, first, last), expected);
    }

    // The which column picks the function: "tabs" runs StripTabs and any other value runs
    // StripTrailingSpaces. StripTabs turns each tab into one space. StripTrailingSpaces removes
    // only spaces at line ends, stops at a tab, keeps leading spaces, and drops a last line made
    // only of spaces, so "a\t \r\n  " gives "a\t\r\n".
    void strips_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tabs to one space") << "tabs"
                                           << "a\t\tb"
                                           << "a  b";
        QTest::newRow("trailing spaces, one line") << "trailing"
                                                   << "ab  "
                                                   << "ab";
        QTest::newRow("trailing spaces, final break") << "trailing"
                                                      << "a \r\nb \r\n"
                                                      << "a\r\nb\r\n";
        QTest::newRow("trailing tabs stay") << "trailing"
                                            << "a\t \r\n  "
                                            << "a\t\r\n";
        QTest::newRow("leading spaces stay") << "trailing"
                                             << "  a  "
                                             << "  a";
    }
    void strips() {
        QFETCH(QString, which);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(which == "tabs" ? StripTabs(input) : StripTrailingSpaces(input), expected);
    }

    // The prefix is removed again and again from the start of each line, so ">>> quoted" loses all
    // three markers and "> > x" with "> " loses both. A prefix later in a line stays, and "Re: "
    // does not match "re: ".
    void stripLeadingText_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote markers") << ">>> quoted"
                                       << ">"
                                       << " quoted";
        QTest::newRow("one line") << ">> hi"
                                  << ">"
                                  << " hi";
        QTest::newRow("longer prefix") << "> > x"
                                       << "> "
                                       << "x";
        QTest::newRow("every line") << ">a\r\n>>b\r\nc>\r\n"
                                    << ">"
                                    << "a\r\nb\r\nc>\r\n";
        QTest::newRow("letter case counts") << "Re: re: x"
                                            << "re: "
                                            << "Re: re: x";
    }
    void stripLeadingText() {
        QFETCH(QString, input);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        QCOMPARE(StripLeadingText(input, prefix), expected);
    }

    // An empty prefix is at the start of every line; stripping it must end at once.
    void stripLeadingEmptyPrefixEnds() {
        // The text must come back exactly as given.
        QCOMPARE(StripLeadingText(QStringLiteral("a\r\nb"), QString()), QStringLiteral("a\r\nb"));
    }

    // Order is by UTF-16 code unit: capitals come before lower case, a line comes before any
    // longer line it begins, and é (0xE9) sorts after '~' and 'z'. A final CR LF ends the last
    // line rather than sorting as an empty line.
    void sortLines_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capitals first") << "b\r\na\r\nB"
                                        << "B\r\na\r\nb";
        QTest::newRow("final break stays at the end") << "b\r\na\r\n"
                                                      << "a\r\nb\r\n";
        QTest::newRow("one line") << "abc"
                                  << "abc";
        QTest::newRow("duplicates") << "b\r\na\r\nb\r\na"
                                    << "a\r\na\r\nb\r\nb";
        QTest::newRow("prefix before longer") << "ab\r\na"
                                              << "a\r\nab";
        // Every line shares "abcdefgh", so order is decided only past that start. The bare line
        // comes first, then 'a' before 'j', then the line whose next unit is ÿ or €, since both
        // codes exceed any letter.
        QTest::newRow("long common starts")
            << "abcdefghij\r\nabcdefghia\r\nabcdefgh\r\nabcdefgh\u00ff"
            << "abcdefgh\r\nabcdefghia\r\nabcdefghij\r\nabcdefgh\u00ff";
        QTest::newRow("long common starts, wide")
            << "abcdefghij\r\nabcdefghia\r\nabcdefgh\r\nabcd\u20ac"
            << "abcdefgh\r\nabcdefghia\r\nabcdefghij\r\nabcd\u20ac";
        // "ab" sorts before "ab" followed by NUL, so a shorter line comes first even when the
        // longer one continues with code 0.
        QTest::newRow("NUL against a shorter line")
            << QString("ab") + QChar(0) + "\r\nab" << QString("ab\r\nab") + QChar(0);
        QTest::newRow("by character code") << "\u00e9\r\nz\r\n~"
                                           << "z\r\n~\r\n\u00e9";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sortLines() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(SortLines(input), expected);
    }

    // Large texts sort in two halves at once; the result is the same ordinal order.
    void sortLinesLargeText() {
        RandomGenerator rng;
        QStringList lines;
        // These are 150000 lines of up to six units drawn from six symbols, so the text is full of
        // duplicates and empty lines that SortLines must order exactly as std::sort does.
        for (int i = 0; i < 150000; ++i) {
            QString line;
            const int length = int(rng.next() * 7);
            for (int k = 0; k < length; ++k)
                line += QChar(u"aAbB\u00e9 "[int(rng.next() * 6)]);
            lines.append(line);
        }
        const QString text = lines.join(QStringLiteral("\r\n"));
        // The list is sorted only after text was joined, so text keeps the random order and the
        // join below is the expected result.
        std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseSensitive) < 0;
        });
        QCOMPARE(SortLines(text), lines.join(QStringLiteral("\r\n")));
    }

    // Large texts sort in buckets on two cores unless most lines share their start; wide
    // texts key on 16-bit units.
    void sortLinesLargeTextsOfEveryShape_data() {
        // "narrow" reaches only 0xE9 while "wide" reaches 0xFFFF. The two start rows give every
        // line the same beginning, one of them above 0xFF.
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<QString>("start");
        QTest::newRow("narrow") << "aAbB\u00e9 z~"
                                << "";
        QTest::newRow("wide") << "aA\u0100\u20ac\uffff "
                              << "";
        QTest::newRow("one shared start") << "ab"
                                          << "xx";
        QTest::newRow("one shared wide start") << "ab"
                                               << "\u20ac";
    }
    void sortLinesLargeTextsOfEveryShape() {
        QFETCH(QString, alphabet);
        QFETCH(QString, start);
        RandomGenerator rng;
        // randomLines builds the same shape for every row, and only the alphabet and the shared
        // start change.
        const QStringList lines = randomLines(rng, 150000, alphabet, start);
        QCOMPARE(SortLines(lines.join(QStringLiteral("\r\n"))),
                 ordinallySorted(lines).join(QStringLiteral("\r\n")));
    }

    // A final line break ends the last line: it is not an empty line that sorts to the top,
    // and it stays at the end. Empty lines inside still sort first.
    void sortKeepsTheFinalBreak_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // Each break kind keeps its own bytes: LF text comes back with LF and CR text with CR.
        QTest::newRow("CR LF") << QByteArray("b\r\na\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF") << QByteArray("c\nb\na\n") << QByteArray("a\nb\nc\n");
        QTest::newRow("CR") << QByteArray("b\ra\r") << QByteArray("a\rb\r");
        // The lines of "b\n\na\n" are "b", "" and "a", and the final LF is the break. They sort to
        // "", "a", "b" and the break is added back, giving "\na\nb\n".
        QTest::newRow("empty line inside sorts first")
            << QByteArray("b\n\na\n") << QByteArray("\na\nb\n");
        // The last CR LF is the break, and the one before it ends an empty line, which sorts to
        // the top.
        QTest::newRow("two final breaks: one empty line")
            << QByteArray("b\r\na\r\n\r\n") << QByteArray("\r\na\r\nb\r\n");
        QTest::newRow("only a break") << QByteArray("\n") << QByteArray("\n");
        QTest::newRow("UTF-8") << QByteArray("\xc3\xa9\nb\na\n") << QByteArray("a\nb\n\xc3\xa9\n");
        // With CR LF present, the lines are "c\na" and "b" and the lone LF stays inside the first.
        // Since 'b' < 'c', the result is "b\r\nc\na\r\n".
        QTest::newRow("mixed: a final CR LF is the break")
            << QByteArray("c\na\r\nb\r\n") << QByteArray("b\r\nc\na\r\n");
        // Here the text ends in a lone LF, so "a\n" is a line with no final break. It sorts before
        // "b", giving "a\n\r\nb".
        QTest::newRow("mixed: a final lone LF is part of the line")
            << QByteArray("b\r\na\n") << QByteArray("a\n\r\nb");
        QTest::newRow("no final break sorts as before")
            << QByteArray("b\na\n") + QByteArray("c") << QByteArray("a\nb\nc");
    }
    void sortKeepsTheFinalBreak() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(documentSortLines(input), expected);
        // SortAsciiLines is only checked on plain ASCII input, so the UTF-8 row runs only the
        // decode and encode way.
        if (TextFile::isPlainAscii(input)) QCOMPARE(SortAsciiLines(input), expected);
    }

    void sortAsciiLines_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // SortAsciiLines works on bytes and must match the decoded way byte for byte on every row.
        QTest::newRow("LF") << QByteArray("b\na\nc\n") << QByteArray("a\nb\nc\n");
        QTest::newRow("CR") << QByteArray("b\ra\r") << QByteArray("a\rb\r");
        QTest::newRow("CR LF") << QByteArray("b\r\na") << QByteArray("a\r\nb");
        // CR LF is the break here, so the lines are "c", "b\na" and "a\rz". They sort to "a\rz",
        // "b\na", "c".
        QTest::newRow("mixed: lone breaks stay in their lines")
            << QByteArray("c\r\nb\na\r\na\rz") << QByteArray("a\rz\r\nb\na\r\nc");
        // The CR before CR LF belongs to the line "b\r", which then sorts after "a".
        QTest::newRow("CR before CR LF") << QByteArray("b\r\r\na") << QByteArray("a\r\nb\r");
        QTest::newRow("no break") << QByteArray("cab") << QByteArray("cab");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // Two LFs hold one empty line plus the final break, so sorting changes nothing.
        QTest::newRow("only breaks") << QByteArray("\n\n") << QByteArray("\n\n");
    }
    void sortAsciiLines() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(documentSortLines(input), expected);
        QCOMPARE(SortAsciiLines(input), expected);
    }

    // Random ASCII with every kind of break, small and large, against the document way.
    void sortAsciiLinesMatchesDocumentSort() {
        RandomGenerator rng;
        static const char* const pieces[] = {"a", "A", "b", " ", "\t", "~", "\r", "\n", "\r\n"};
        for (int run = 0; run < 500; ++run) {
            // Texts without breaks, with one kind only (CR, LF, CR LF) and with all kinds.
            const int style = run % 5;
            QByteArray text;
            // Each text has up to 59 pieces, so break runs, empty lines and texts with no break at
            // all all turn up.
            const int length = int(rng.next() * 60);
            for (int i = 0; i < length; ++i) {
                // Only style 4 draws from all nine pieces. The other styles draw from the first
                // seven, where index 6, the CR, is remapped below.
                int piece = int(rng.next() * (style == 4 ? 9 : 7));
                // Style 0 turns index 6 into "a", so its text has no break. Styles 1, 2 and 3 turn
                // it into index 6, 7 or 8, that is CR, LF or CR LF. Style 4 keeps the CR and also
                // draws LF and CR LF directly.
                if (piece == 6) piece = style == 0 ? 0 : style < 4 ? 5 + style : piece;
                text += pieces[piece];
            }
            QCOMPARE(SortAsciiLines(text), documentSortLines(text));
        }
        // The large texts use one break kind each, at 150000 lines, to test the sizes that may
        // take a different path in SortAsciiLines.
        for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
            const QStringList lines = randomLines(rng, 150000, QStringLiteral("aAbB ~"));
            // The alphabet is plain ASCII, so toLatin1 keeps each character as one byte.
            const QByteArray text = lines.join(QLatin1String(lineBreak)).toLatin1();
            QCOMPARE(SortAsciiLines(text), documentSortLines(text));
        }
    }

    void sortLinesMatchesReference() {
        RandomGenerator rng;
        // Texts with a unit above 0xFF and texts without one are sorted by different keys.
        static const QString narrow = QStringLiteral("aAbB \t\u00e9z\r\n");
        static const QString wide = QStringLiteral("aAbB \u0100\u20ac\uffffz\r\n");
        for (int run = 0; run < 300; ++run) {
            // Odd runs use the wide alphabet and even runs the narrow one. Both alphabets hold CR
            // and LF, so random texts mix CR LF, lone CR, lone LF and breaks at the end.
            const QString& alphabet = run % 2 ? wide : narrow;
            QString text;
            const int length = int(rng.next() * 60);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(rng.next() * alphabet.size()));
            QCOMPARE(SortLines(text), referenceSortLines(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestLineStripping)
#include "tst_linestripping.moc"
