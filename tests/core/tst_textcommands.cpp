// The text transforms as tavo-text commands, run on the built binary: results over LF and
// CR LF input, rejected values, and the word list mask-vulgar reads.
#include "TavoText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes any missing parent folders first; the mkpath result is not checked, so a folder that
// cannot be made shows up as a failed open, and success needs every byte written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Turns each LF into CR LF and expects LF-only input, since an existing CR LF would become CR CR
// LF; the argument is taken by value because replace works in place.
QByteArray crlf(QByteArray lf) {
    return lf.replace("\n", "\r\n");
}

} // namespace

class TestTextCommands : public QObject {
    Q_OBJECT

private:
    // Temporary folder used as the data home for the whole case; QTemporaryDir removes it when the
    // test object is destroyed.
    QTemporaryDir m_data;

private slots:
    void initTestCase() {
        // A data folder of our own: no user list unless a test writes one.
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    }

    void transformsWholeText_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");  // with LF breaks
        QTest::addColumn<QByteArray>("output"); // with LF breaks
        // The two-byte UTF-8 letter changes case along with the ASCII ones; the digit stays.
        QTest::newRow("upper-case") << QStringList{"upper-case"} << QByteArray("ab\xc3\xa9\n1\n")
                                    << QByteArray("AB\xc3\x89\n1\n");
        // The sharp s has no single-character capital and is kept, so the text keeps its length;
        // the literal is split so the e is not read as part of the hex escape.
        QTest::newRow("upper-case keeps sharp s") << QStringList{"upper-case"}
                                                  << QByteArray("stra\xc3\x9f"
                                                                "e")
                                                  << QByteArray("STRA\xc3\x9f"
                                                                "E");
        QTest::newRow("lower-case")
            << QStringList{"lower-case"} << QByteArray("AbC\n") << QByteArray("abc\n");
        // Each word gets a capital first letter and a lower-case rest, so wORLD becomes World, and
        // the second line starts a new word.
        QTest::newRow("proper-case") << QStringList{"proper-case"} << QByteArray("hELLO wORLD\nabc")
                                     << QByteArray("Hello World\nAbc");
        QTest::newRow("toggle-case") << QStringList{"toggle-case"} << QByteArray("Hello, World 1")
                                     << QByteArray("hELLO, wORLD 1");
        QTest::newRow("clown-case counts the CR of a break")
            << QStringList{"clown-case"} << QByteArray("ab\ncd") << QByteArray("Ab\nCd");
        // The whole text is reversed, line order included; the CR LF pass shows a break is kept as
        // one unit and not turned into LF CR.
        QTest::newRow("reverse") << QStringList{"reverse"} << QByteArray("ab\ncd")
                                 << QByteArray("dc\nba");
        // The marks (C) and (Tm) are replaced by their symbols, the mixed-case Tm included; plain
        // words stay.
        QTest::newRow("special-characters")
            << QStringList{"special-characters"} << QByteArray("(C) Acme (Tm)")
            << QByteArray("\xc2\xa9 Acme \xe2\x84\xa2");
        // The tab becomes three spaces after one letter here, unlike strip-tabs below, where each
        // tab becomes a single space.
        QTest::newRow("tabs-to-spaces")
            << QStringList{"tabs-to-spaces"} << QByteArray("a\tb\n") << QByteArray("a   b\n");
        // Leading tabs and spaces and trailing spaces are removed from each line.
        QTest::newRow("justify-left")
            << QStringList{"justify-left"} << QByteArray("\tabc  \n d\n") << QByteArray("abc\nd\n");
        // Lines are padded on the left to the longest line: a gets two spaces to match bbb, and
        // the missing final break stays missing.
        QTest::newRow("justify-right")
            << QStringList{"justify-right"} << QByteArray("a\nbbb") << QByteArray("  a\nbbb");
        // Centering pads half the difference on the left only: (3 - 1) / 2 = 1 space, and nothing
        // is added after.
        QTest::newRow("justify-center")
            << QStringList{"justify-center"} << QByteArray("a\nbbb\n") << QByteArray(" a\nbbb\n");
        // The break falls at the last space that keeps a line within ten columns: "aaaa bbbb" is
        // nine.
        QTest::newRow("wrap") << QStringList{"wrap", "10"} << QByteArray("aaaa bbbb cccc dddd\n")
                              << QByteArray("aaaa bbbb\ncccc dddd\n");
        // A word longer than the width is cut with a hyphen: nine letters and the hyphen fill
        // exactly ten columns.
        QTest::newRow("wrap hyphen")
            << QStringList{"wrap", "10"} << QByteArray("abcdefghijklmnop\n")
            << QByteArray("abcdefghi-\njklmnop\n");
        // The width 9.5 is accepted and splits like width 10, while 9 is rejected in
        // rejectsValues, so a fractional answer is read instead of being refused.
        QTest::newRow("wrap width read like an answer")
            << QStringList{"wrap", "9.5"} << QByteArray("abcdefghij klm\n")
            << QByteArray("abcdefghi-\nj klm\n");
        // Single breaks inside a paragraph are removed without adding a space; the blank line and
        // the leading space of "three" stay.
        QTest::newRow("unwrap") << QStringList{"unwrap"} << QByteArray("one\ntwo\n\n three\n")
                                << QByteArray("onetwo\n\n three\n");
        // Column 3 is after the third character: the short line is padded with a space to reach
        // it, the long one is split there.
        QTest::newRow("insert-at-column")
            << QStringList{"insert-at-column", "|", "3"} << QByteArray("ab\nabcdef\n")
            << QByteArray("ab |\nabc|def\n");
        // A blank line is added between lines but none after the last, which had no break.
        QTest::newRow("double-spacing")
            << QStringList{"double-spacing"} << QByteArray("a\nb") << QByteArray("a\n\nb");
        QTest::newRow("join-lines")
            << QStringList{"join-lines"} << QByteArray("a\nb\nc") << QByteArray("abc");
        // A line of only spaces counts as blank, and the kept last line gains a break.
        QTest::newRow("strip-blank-lines")
            << QStringList{"strip-blank-lines"} << QByteArray("a\n  \n\nb") << QByteArray("a\nb\n");
        // Matching ignores case, so the line holding a capital X is removed too.
        QTest::newRow("strip-lines-containing") << QStringList{"strip-lines-containing", "x"}
                                                << QByteArray("ax\nb\nX") << QByteArray("b\n");
        QTest::newRow("strip-lines-not-containing")
            << QStringList{"strip-lines-not-containing", "x"} << QByteArray("ax\nb\nX")
            << QByteArray("ax\nX");
        // An empty search text matches no line, so nothing is removed.
        QTest::newRow("strip-lines-containing empty text changes nothing")
            << QStringList{"strip-lines-containing", ""} << QByteArray("a\nb\n")
            << QByteArray("a\nb\n");
        // Columns are 1-based and inclusive: 2 to 3 removes bc, and a line shorter than the range
        // keeps what it has.
        QTest::newRow("strip-columns") << QStringList{"strip-columns", "2", "3"}
                                       << QByteArray("abcdef\na\n") << QByteArray("adef\na\n");
        // -1 as the last column means the end of each line.
        QTest::newRow("strip-columns to the end") << QStringList{"strip-columns", "2", "-1"}
                                                  << QByteArray("abcdef\na") << QByteArray("a\na");
        // A last column below the first removes nothing.
        QTest::newRow("strip-columns last below first")
            << QStringList{"strip-columns", "5", "3"} << QByteArray("abcdef\n")
            << QByteArray("abcdef\n");
        QTest::newRow("strip-tabs")
            << QStringList{"strip-tabs"} << QByteArray("a\t\tb") << QByteArray("a  b");
        QTest::newRow("strip-trailing-spaces") << QStringList{"strip-trailing-spaces"}
                                               << QByteArray("a \nb \n") << QByteArray("a\nb\n");
        // The prefix is removed as often as it repeats at the start of a line; the space after it
        // stays.
        QTest::newRow("strip-leading")
            << QStringList{"strip-leading", ">"} << QByteArray(">>> quoted\n> x\n")
            << QByteArray(" quoted\n x\n");
        // Runs of spaces become one space; tabs are not touched.
        QTest::newRow("compress-spaces") << QStringList{"compress-spaces"}
                                         << QByteArray("a    b  c\t\t") << QByteArray("a b c\t\t");
        // Runs of tabs become one tab; spaces are not touched.
        QTest::newRow("compress-tabs")
            << QStringList{"compress-tabs"} << QByteArray("a\t\t\tb  c") << QByteArray("a\tb  c");
        // Lines sort by character code, so B comes before a, and the text still ends without a
        // break, whichever line lands last.
        QTest::newRow("sort-lines")
            << QStringList{"sort-lines"} << QByteArray("b\na\nB") << QByteArray("B\na\nb");
        QTest::newRow("sort-lines keeps the final break at the end")
            << QStringList{"sort-lines"} << QByteArray("b\na\n") << QByteArray("a\nb\n");
        // The empty line sorts first and the line with the non-ASCII letter last.
        QTest::newRow("sort-lines, UTF-8 with a final break")
            << QStringList{"sort-lines"} << QByteArray("\xc3\xa9\nb\n\na\n")
            << QByteArray("\na\nb\n\xc3\xa9\n");
        // An emoji is one character to every command that counts columns.
        const QByteArray e = "\xf0\x9f\x98\x80";
        // Twelve four-byte emoji at width 10: nine of them plus the hyphen fill the first line,
        // and the other three go on the next.
        QTest::newRow("wrap counts an emoji as one")
            << QStringList{"wrap", "10"} << e.repeated(12) + "\n"
            << e.repeated(9) + "-\n" + e.repeated(3) + "\n";
        QTest::newRow("insert-at-column after an emoji")
            << QStringList{"insert-at-column", "|", "2"} << "a" + e + "bc\n"
            << "a" + e + "|bc\n";
        // Column 2 is the emoji alone, so all four of its bytes go.
        QTest::newRow("strip-columns an emoji")
            << QStringList{"strip-columns", "2", "2"} << "a" + e + "bc\n"
            << QByteArray("abc\n");
        // The emoji counts as one column against two for ab, so it gets one space of padding.
        QTest::newRow("justify-right an emoji") << QStringList{"justify-right"} << e + "\nab\n"
                                                << " " + e + "\nab\n";
    }
    // Each row runs twice when its input has a line break: once with LF, then with every LF turned
    // into CR LF.
    void transformsWholeText() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const TavoTextResult lf = runTavoText(args, input);
        QCOMPARE(lf.exitCode, 0);
        QCOMPARE(lf.err, QByteArray());
        QCOMPARE(lf.out, output);
        // Without an LF the CR LF variant would be the same input, so it is skipped.
        if (!input.contains('\n')) return;
        // CR LF input gives CR LF output. An output without any line break was joined.
        const TavoTextResult crLf = runTavoText(args, crlf(input));
        QCOMPARE(crLf.exitCode, 0);
        QCOMPARE(crLf.out, crlf(output));
    }

    // The lone high byte makes the input invalid UTF-8, so it is read as Windows-1252 and the
    // capital is written back as a Windows-1252 byte, with the CR LF kept.
    void keepsWindows1252() {
        const TavoTextResult r = runTavoText({"upper-case"}, "caf\xe9\r\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("CAF\xc9\r\n"));
    }

    // Case changes stream plain ASCII and change the rest as a document: the result is the
    // same as for the whole text, whatever follows a long plain start.
    void caseChangesAfterLongAsciiStart_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QByteArray>("expectedTail");
        QTest::newRow("UTF-8") << "upper-case" << QByteArray("caf\xc3\xa9\n")
                               << QByteArray("CAF\xc3\x89\n");
        QTest::newRow("Windows-1252")
            << "upper-case" << QByteArray("caf\xe9\n") << QByteArray("CAF\xc9\n");
        // The tail ends with a lone UTF-8 lead byte, so the whole input is invalid UTF-8 and every
        // high byte is read as a Windows-1252 character, even the pair that would have been valid.
        QTest::newRow("cut-off UTF-8 is Windows-1252")
            << "lower-case" << QByteArray("\xc3\xa9 \xc3") << QByteArray("\xe3\xa9 \xe3");
        // The literals are split so the a after the escape is not read as part of it; the CR LF
        // and lone CR of the tail must stay as they are after 20,000 LF lines.
        QTest::newRow("CR LF after LF lines") << "toggle-case"
                                              << QByteArray("\xc3\xa9"
                                                            "a\r\nB\rc")
                                              << QByteArray("\xc3\x89"
                                                            "A\r\nb\rC");
        // A tail with no character outside ASCII, for comparison with the rows above.
        QTest::newRow("no character outside ASCII")
            << "upper-case" << QByteArray("tail\n") << QByteArray("TAIL\n");
    }
    void caseChangesAfterLongAsciiStart() {
        QFETCH(QString, command);
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, expectedTail);
        QByteArray head;
        // 20,000 lines of plain ASCII, 368,890 bytes in all, so the tail comes long after the
        // start of the input.
        for (int i = 0; i < 20000; ++i)
            head += "Line " + QByteArray::number(i) + " of Text\n";
        QByteArray expectedHead = head;
        // ASCII letters differ from their other case only by bit 0x20, so flipping it gives the
        // expected head: L (0x4C) becomes l (0x6C).
        for (char& c : expectedHead) {
            const bool lower = c >= 'a' && c <= 'z';
            const bool upper = c >= 'A' && c <= 'Z';
            if ((command == "upper-case" && lower) || (command == "lower-case" && upper) ||
                (command == "toggle-case" && (lower || upper)))
                c ^= 0x20;
        }
        const TavoTextResult r = runTavoText({command}, head + tail);
        QCOMPARE(r.exitCode, 0);
        // Size, start and tail are checked separately, so a mismatch is reported without comparing
        // the whole head in one message.
        QCOMPARE(r.out.size(), expectedHead.size() + expectedTail.size());
        QVERIFY(r.out.startsWith(expectedHead));
        QCOMPARE(r.out.mid(expectedHead.size()), expectedTail);
    }

    void caseChangeReportsLostCharacters() {
        // Micro sign: its capital, Greek Mu, has no Windows-1252 byte.
        const TavoTextResult r = runTavoText({"upper-case"}, "a\xb5\n");
        QCOMPARE(r.exitCode, 0);
        // The character with no byte is written as ? yet the run still exits 0, with a warning on
        // standard error.
        QCOMPARE(r.out, QByteArray("A?\n"));
        QVERIFY(!r.err.isEmpty());
    }

    void emptyInputGivesEmptyOutput_data() {
        QTest::addColumn<QStringList>("args");
        // One row per command name without arguments; the commands that need arguments get valid
        // ones in the rows below.
        for (const char* name :
             {"upper-case", "proper-case", "scramble", "reverse", "justify-center", "unwrap",
              "strip-blank-lines", "sort-lines", "double-spacing", "mask-vulgar"})
            QTest::newRow(name) << QStringList{name};
        QTest::newRow("wrap") << QStringList{"wrap", "10"};
        QTest::newRow("insert-at-column") << QStringList{"insert-at-column", "x", "2"};
        QTest::newRow("strip-columns") << QStringList{"strip-columns", "1", "-1"};
    }
    // Every command, given no bytes, must write no bytes and still exit 0.
    void emptyInputGivesEmptyOutput() {
        QFETCH(QStringList, args);
        const TavoTextResult r = runTavoText(args, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
    }

    void rejectsValues_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        // The width must be at least ten; a value that is not a number gets the same message.
        QTest::newRow("wrap below ten")
            << QStringList{"wrap", "9"}
            << QByteArray("Value must be greater than or equal to ten.");
        QTest::newRow("wrap without a number")
            << QStringList{"wrap", "wide"}
            << QByteArray("Value must be greater than or equal to ten.");
        // Several messages are checked only for the placeholder names from the usage line, which
        // the error must mention.
        QTest::newRow("wrap without width") << QStringList{"wrap"} << QByteArray("WIDTH");
        QTest::newRow("insert-at-column without column")
            << QStringList{"insert-at-column", "x"} << QByteArray("TEXT COLUMN");
        // An empty text to insert is refused, unlike the empty text of strip-lines-containing,
        // which is accepted and changes nothing.
        QTest::newRow("insert-at-column empty text")
            << QStringList{"insert-at-column", "", "2"} << QByteArray("TEXT");
        QTest::newRow("insert-at-column negative column")
            << QStringList{"insert-at-column", "x", "-1"} << QByteArray("COLUMN");
        // Columns count from 1, so 0 is refused.
        QTest::newRow("strip-columns first 0")
            << QStringList{"strip-columns", "0", "3"} << QByteArray("FIRST and LAST");
        QTest::newRow("strip-columns without last")
            << QStringList{"strip-columns", "2"} << QByteArray("FIRST LAST");
        QTest::newRow("strip-leading without prefix")
            << QStringList{"strip-leading"} << QByteArray("PREFIX");
        QTest::newRow("strip-leading empty prefix")
            << QStringList{"strip-leading", ""} << QByteArray("PREFIX");
        QTest::newRow("strip-lines-containing without text")
            << QStringList{"strip-lines-containing"} << QByteArray("TEXT");
        // A command that takes no arguments refuses an extra one.
        QTest::newRow("extra argument")
            << QStringList{"upper-case", "x"} << QByteArray("no arguments");
        QTest::newRow("mask-vulgar --list without file")
            << QStringList{"mask-vulgar", "--list"} << QByteArray("FILE");
        // A list file that cannot be read is refused, and the message names its path.
        QTest::newRow("mask-vulgar missing list")
            << QStringList{"mask-vulgar", "--list", "/no/such/vulgar.txt"}
            << QByteArray("/no/such/vulgar.txt");
    }
    void rejectsValues() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        // The same small input for every row, so only the arguments can cause the refusal.
        const TavoTextResult r = runTavoText(args, "some text\n");
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        // The message only has to contain the fragment; a failure prints the whole of standard
        // error.
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    // A column or a line that would make a result longer than any text Tavo holds is
    // refused before the result is built.
    void rejectsResultsTooLong_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        // One 100,000-character line, then 30,000 empty lines: right justification would pad each
        // empty line to 100,000 columns, three billion characters, and centering half that.
        const QByteArray tall = QByteArray(100000, 'x') + QByteArray("\n").repeated(30000);
        // Padding two lines out to column 2,000,000,000 would make about four billion characters.
        QTest::newRow("insert-at-column 2000000000")
            << QStringList{"insert-at-column", "|", "2000000000"} << QByteArray("ab\ncd\n");
        QTest::newRow("justify-right, one long line among empty ones")
            << QStringList{"justify-right"} << tall;
        QTest::newRow("justify-center, one long line among empty ones")
            << QStringList{"justify-center"} << tall;
    }
    void rejectsResultsTooLong() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const TavoTextResult r = runTavoText(args, input);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        // Only the start of the message is fixed; the figures after it are left free.
        QVERIFY2(r.err.startsWith("The result would be "), r.err.constData());
    }

    // Scramble must give the same bytes on every run, differ from its input, and only rearrange
    // the characters.
    void scrambleIsTheSameOnEveryRun() {
        const QByteArray input = "The quick brown fox\njumps over the lazy dog\n";
        const TavoTextResult first = runTavoText({"scramble"}, input);
        const TavoTextResult second = runTavoText({"scramble"}, input);
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out, second.out);
        QVERIFY(first.out != input);
        // The CR and LF of each break scatter on their own: every LF comes back, and every
        // other character once.
        QCOMPARE(first.out.count('\n'), input.count('\n'));
        // CR is dropped from the result and LF from both before sorting, so equal sorted bytes
        // mean every other character came back exactly once.
        QByteArray a = first.out;
        QByteArray b = input;
        a.replace("\r", "").replace("\n", "");
        b.replace("\n", "");
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(a, b);
    }

    void maskVulgarWithList() {
        QTemporaryDir dir;
        const QString list = dir.filePath("words.txt");
        // Two entries, where class also contains ass.
        QVERIFY(writeFile(list, "ass\nclass\n"));
        const TavoTextResult r =
            runTavoText({"mask-vulgar", "--list", list}, "First Class passes\n");
        QCOMPARE(r.exitCode, 0);
        // Each match becomes one star per letter: Class gives five, the ass inside passes gives
        // three, so matching ignores case and looks inside longer words.
        QCOMPARE(r.out, QByteArray("First ***** p***es\n"));
    }

    void maskVulgarUsesTheDataFolderList() {
        // No list of the user's own: the shipped one.
        const TavoTextResult shipped = runTavoText({"mask-vulgar"}, "Oh shit, a classic.\n");
        QCOMPARE(shipped.exitCode, 0);
        QCOMPARE(shipped.out, QByteArray("Oh ****, a classic.\n"));

        // The user's own list, under the data home set in initTestCase.
        const QString user = QDir(m_data.path()).filePath("Oskarn/Tavo/vulgar.txt");
        QVERIFY(writeFile(user, "classic\n"));
        const TavoTextResult own = runTavoText({"mask-vulgar"}, "Oh shit, a classic.\n");
        // Removed before the checks, so a failing comparison cannot leave the list behind for
        // later tests.
        QFile::remove(user);
        QCOMPARE(own.exitCode, 0);
        // The own list replaces the shipped one: the word masked before is left as it is, and
        // classic is masked.
        QCOMPARE(own.out, QByteArray("Oh shit, a *******.\n"));
    }

    void helpListsEveryCommand() {
        const TavoTextResult help = runTavoText({"--help"});
        QCOMPARE(help.exitCode, 0);
        // Each command must appear with its usage: arguments in capitals, the optional list in
        // brackets.
        for (const char* name : {"upper-case",
                                 "lower-case",
                                 "proper-case",
                                 "toggle-case",
                                 "clown-case",
                                 "scramble",
                                 "reverse",
                                 "special-characters",
                                 "tabs-to-spaces",
                                 "mask-vulgar [--list FILE]",
                                 "justify-left",
                                 "justify-right",
                                 "justify-center",
                                 "wrap WIDTH",
                                 "unwrap",
                                 "insert-at-column TEXT COLUMN",
                                 "double-spacing",
                                 "join-lines",
                                 "strip-blank-lines",
                                 "strip-lines-containing TEXT",
                                 "strip-lines-not-containing TEXT",
                                 "strip-columns FIRST LAST",
                                 "strip-tabs",
                                 "strip-trailing-spaces",
                                 "strip-leading PREFIX",
                                 "compress-spaces",
                                 "compress-tabs",
                                 "sort-lines"})
            QVERIFY2(help.out.contains(name), name);
    }
};

QTEST_GUILESS_MAIN(TestTextCommands)
#include "tst_textcommands.moc"
