// tavo-text replace-all, run on the built binary.
#include "TavoText.h"

#include <QTest>

// Runs the tavo-text binary's replace-all command through runTavoText with the row's arguments
// after "replace-all" and the row's input bytes, then checks standard output, standard error and
// the exit code.
class TestSearchCommands : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments, the input bytes and the exact output bytes. Without --regex
    // the find text is plain, so "aa" in "aaaaa" matches at 0 and 2 only and leaves the last a,
    // giving "bba".
    void replaceAll_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("plain ignoring case")
            << QStringList{"a", "b"} << QByteArray("aAa\n") << QByteArray("bbb\n");
        QTest::newRow("plain matching case")
            << QStringList{"a", "b", "--match-case"} << QByteArray("aAa\n") << QByteArray("bAb\n");
        QTest::newRow("plain not overlapping")
            << QStringList{"aa", "b"} << QByteArray("aaaaa") << QByteArray("bba");
        QTest::newRow("plain $ taken literally")
            << QStringList{"a", "$1"} << QByteArray("xa") << QByteArray("x$1");
        QTest::newRow("plain deleting")
            << QStringList{"-", ""} << QByteArray("a-b-c") << QByteArray("abc");
        QTest::newRow("CR LF kept")
            << QStringList{"b", "c"} << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nc\r\n");
        // The input's last byte is not valid UTF-8 on its own. With --match-case only the f
        // changes, and that byte comes out unchanged.
        QTest::newRow("Windows-1252 kept") << QStringList{"f", "F", "--match-case"}
                                           << QByteArray("caf\xe9") << QByteArray("caF\xe9");
        // Both two-byte sequences in the input are replaced, so ignoring case reaches non-ASCII
        // letters when the input is UTF-8.
        QTest::newRow("UTF-8 ignoring case")
            << QStringList{"\u00e9", "e"} << QByteArray("\xc3\x89t\xc3\xa9") << QByteArray("ete");
        // Group numbers are shifted by one, and $1 is the whole match. With groups (a)(b), $3 is b
        // and $2 is a, so "ab" becomes "ba".
        QTest::newRow("regex $3$2")
            << QStringList{"(a)(b)", "$3$2", "--regex"} << QByteArray("ab\n") << QByteArray("ba\n");
        QTest::newRow("regex $1 whole match")
            << QStringList{"ab", "[$1]", "--regex"} << QByteArray("xaby") << QByteArray("x[ab]y");
        QTest::newRow("regex ignoring case")
            << QStringList{"a", "b", "--regex"} << QByteArray("aA") << QByteArray("bb");
        QTest::newRow("regex matching case") << QStringList{"a", "b", "--regex", "--match-case"}
                                             << QByteArray("aA") << QByteArray("bA");
        QTest::newRow("regex deleting")
            << QStringList{"\\d", "", "--regex"} << QByteArray("a1b2") << QByteArray("ab");
        // ^ and $ anchor at the start and end of the whole input, not of each line. In "a\na" only
        // the first a takes ^a, and only the last takes a$.
        QTest::newRow("regex ^ at the start only")
            << QStringList{"^a", "b", "--regex"} << QByteArray("a\na") << QByteArray("b\na");
        QTest::newRow("regex $ at the end only")
            << QStringList{"a$", "b", "--regex"} << QByteArray("a\na") << QByteArray("a\nb");
        // $$ gives a literal $ and $& gives the match, so the b becomes "$b".
        QTest::newRow("regex $$ and $&")
            << QStringList{"b", "$$$&", "--regex"} << QByteArray("abc") << QByteArray("a$bc");
        QTest::newRow("no match") << QStringList{"x", "y", "--regex"} << QByteArray("abc\n")
                                  << QByteArray("abc\n");
        // An empty find string is not an error: the exit code is 0 and the input comes back
        // unchanged.
        QTest::newRow("empty find")
            << QStringList{"", "y"} << QByteArray("abc") << QByteArray("abc");
    }
    // Standard error is compared first, so a failing row reports the tool's own message before the
    // exit code or the output.
    void replaceAll() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const TavoTextResult r = runTavoText(QStringList{"replace-all"} + args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Exit code 2 goes with usage and pattern errors, and 1 with a search that hits a limit. The
    // error column is a substring expected in standard error.
    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("no replacement")
            << QStringList{"a"} << QByteArray("a") << 2 << QByteArray("usage");
        QTest::newRow("too many") << QStringList{"a", "b", "c"} << QByteArray("a") << 2
                                  << QByteArray("usage");
        QTest::newRow("bad pattern") << QStringList{"a(", "b", "--regex"} << QByteArray("a") << 2
                                     << QByteArray("missing closing parenthesis");
        // Nested + quantifiers over 30 a's followed by a b can fail only after trying the ways to
        // split the run, so the search stops on its limit.
        QTest::newRow("runaway pattern") << QStringList{"(a+)+$", "x", "--regex"}
                                         << QByteArray(30, 'a') + "b" << 1 << QByteArray("limit");
        // Regression: a slow stretch after a long easy one ran for many seconds unchecked.
        QByteArray easyThenSlow(4'000'000, 'z');
        // The input is 4,000,000 z's, then 2,000 lines of 20 a's and "cb", 23 bytes each. (a+)+b
        // fails slowly on each a run because a c stands between the run and the b.
        for (int i = 0; i < 2'000; ++i)
            easyThenSlow += QByteArray(20, 'a') + "cb\n";
        QTest::newRow("slow after easy text") << QStringList{"(a+)+b", "x", "--regex"}
                                              << easyThenSlow << 1 << QByteArray("time limit");
    }
    // A failure writes nothing to standard output, and QVERIFY2 prints the tool's message if the
    // expected text is missing.
    void failures() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        const TavoTextResult r = runTavoText(QStringList{"replace-all"} + args, input);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(error), r.err.constData());
    }

    // The help text must list the command with its argument order and both options.
    void listedInHelp() {
        const TavoTextResult help = runTavoText({QStringLiteral("--help")});
        QVERIFY(help.out.contains("replace-all FIND REPLACEMENT [--regex] [--match-case]"));
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSearchCommands)
#include "tst_searchcommands.moc"
