// tavo-text's own behaviour, run on the built binary: help, version, unknown commands and
// the encoding and line-break round trip every command relies on.
#include "TavoText.h"

#include "core/TextFile.h"
#include "search/PlainSearch.h"
#include "text/CaseTransforms.h"
#include "text/LineStripping.h"

#include <QTest>

using namespace tavo;

namespace {

// What a command gives when its whole input is read as a document, changed and written
// back: the output every streamed or byte-wise shortcut has to match.
QByteArray documentWay(const QStringList& args, const QByteArray& input) {
    const LoadedText loaded = TextFile::decode(input);
    const QString& command = args.at(0);
    QString text = loaded.text;
    if (command == QLatin1String("replace-all"))
        text = ReplacePlainAll(text, args.at(1), args.at(2),
                               args.contains(QStringLiteral("--match-case")));
    else if (command == QLatin1String("upper-case"))
        text = UpperCase(text);
    else if (command == QLatin1String("sort-lines"))
        text = SortLines(text);
    return TextFile::encode(text, loaded.format);
}

// tavo-text reads a large input a mebibyte at a time.
constexpr qsizetype Slice = 1 << 20;

QByteArray repeated(char c, qsizetype count) {
    return QByteArray(count, c);
}

// Text as UTF-16 or UTF-32 with its byte-order mark.
QByteArray wide(const QString& text, TextEncoding encoding) {
    return TextFile::encode(text, {encoding, LineBreakStyle::Mixed});
}

} // namespace

class TestTavoText : public QObject {
    Q_OBJECT
private slots:
    void versionAndHelp() {
        const TavoTextResult version = runTavoText({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith("tavo-text "));
        const TavoTextResult help = runTavoText({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("pass"));
    }

    // Regression: every synopsis was padded to the longest one, so every line of the list
    // ran to 280 columns and wrapped on any terminal.
    void helpFitsEightyColumns() {
        const TavoTextResult help = runTavoText({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        const QList<QByteArray> lines = help.out.split('\n');
        for (const QByteArray& line : lines)
            QVERIFY2(QString::fromUtf8(line).size() <= 80, line.constData());
        // A synopsis on a line of its own (continued, indented, when it is long), its
        // description indented on the lines below.
        QVERIFY(help.out.contains("\n  pass\n        writes the input unchanged"));
        QVERIFY(help.out.contains("\n  pdf [--font Courier|Times-Roman|Arial] [--size POINTS]\n"
                                  "    [--rotation 0|90|180|270] "));
        QVERIFY(help.out.contains("\n  wrap WIDTH\n        lines broken to at most WIDTH"));
        // Without a command the same text goes to standard error.
        const TavoTextResult bare = runTavoText({});
        QCOMPARE(bare.err, help.out);
    }

    void rejectedCommandsWriteNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("no-such-command")};
        QTest::newRow("no command") << QStringList{};
        // Regression: pass ignored what followed it and exited 0.
        QTest::newRow("pass with an unknown option")
            << QStringList{QStringLiteral("pass"), QStringLiteral("--bogus")};
        QTest::newRow("pass with a word")
            << QStringList{QStringLiteral("pass"), QStringLiteral("x")};
    }
    void rejectedCommandsWriteNothing() {
        QFETCH(QStringList, args);
        const TavoTextResult r = runTavoText(args, "text\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    void passKeepsEncodingAndLineBreaks_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("LF") << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb");
        QTest::newRow("CR") << QByteArray("a\rb\r");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc");
        QTest::newRow("no break") << QByteArray("abc");
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf\xc3\xa9\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("UTF-16 LE CR LF") << wide("a\r\n\u00e9", TextEncoding::Utf16Le);
        QTest::newRow("UTF-16 BE LF") << wide("a\nb\n", TextEncoding::Utf16Be);
        QTest::newRow("UTF-32 LE") << wide("a\rb", TextEncoding::Utf32Le);
        QTest::newRow("UTF-32 BE") << wide("a\r\n", TextEncoding::Utf32Be);
        QTest::newRow("UTF-16 mark only") << QByteArray("\xfe\xff");
        QTest::newRow("UTF-16 odd byte count") << QByteArray("\xff\xfeh\0i", 5);
        QTest::newRow("UTF-16 lone surrogate") << QByteArray("\xff\xfe\x00\xdch\0", 6);
    }
    void passKeepsEncodingAndLineBreaks() {
        QFETCH(QByteArray, input);
        const TavoTextResult r = runTavoText({QStringLiteral("pass")}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, input);
    }

    // Inputs cut awkwardly where tavo-text's slices end, and inputs the shortcuts must
    // leave to the document way.
    void shortcutsMatchTheDocumentWay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        const QStringList foxToCat{"replace-all", "fox", "cat", "--match-case"};
        QTest::newRow("replace across the slice edge")
            << foxToCat << repeated('a', Slice - 1) + "fox\nfox";
        QTest::newRow("replace, CR LF split at the slice edge")
            << foxToCat << repeated('b', Slice - 1) + "\r\nfox";
        QTest::newRow("replace ignoring case, dotless i after the first slice")
            << QStringList{"replace-all", "IX", "y"}
            << repeated('i', Slice + 10) + "x\xc4\xb1x fix";
        QTest::newRow("replace, Windows-1252 after the first slice")
            << QStringList{"replace-all", "FOX", "cat"}
            << repeated('o', Slice + 5) + "fox\xe9\r\nfox";
        QTest::newRow("replace, byte-order mark") << foxToCat
                                                  << QByteArray("\xef\xbb\xbf"
                                                                "fox\r\n");
        QTest::newRow("replace beyond ASCII goes the document way")
            << QStringList{"replace-all", "\u00e9", "e"} << QByteArray("caf\xc3\x89\n");
        QTest::newRow("pass, UTF-8 split at the slice edge")
            << QStringList{"pass"} << repeated('a', Slice - 1) + "\xc3\xa9\r\n";
        QTest::newRow("upper-case, surrogate pair at the slice edge")
            << QStringList{"upper-case"} << repeated('a', Slice - 2) + "\xf0\x90\x90\xa8z";
        QTest::newRow("sort-lines, CR breaks")
            << QStringList{"sort-lines"} << QByteArray("b\ra\rc");
        QTest::newRow("sort-lines, mixed breaks")
            << QStringList{"sort-lines"} << QByteArray("b\r\na\nc\r\n");
        QTest::newRow("sort-lines, UTF-8")
            << QStringList{"sort-lines"} << QByteArray("b\n\xef\xbf\xbd\n\xf0\x9f\x98\x80\na");
        QTest::newRow("sort-lines, Windows-1252")
            << QStringList{"sort-lines"} << QByteArray("b\n\xe9\n\x80\na");
        // UTF-16 and UTF-32 are not read byte by byte: their inputs go the document way.
        QTest::newRow("replace, UTF-16 LE")
            << foxToCat << wide("fox\r\nfox", TextEncoding::Utf16Le);
        QTest::newRow("replace ignoring case, UTF-16 BE")
            << QStringList{"replace-all", "FOX", "cat"} << wide("a fox\n", TextEncoding::Utf16Be);
        QTest::newRow("replace ignoring case, UTF-16 mark after the first slice")
            << QStringList{"replace-all", "I", "y"}
            << repeated('a', Slice + 10) + QByteArray("\xff\xfeI\0\x31\x01", 6);
        QTest::newRow("replace, UTF-16 mark after the first slice")
            << foxToCat << repeated('a', Slice + 3) + wide("fox", TextEncoding::Utf16Le);
        QTest::newRow("upper-case, UTF-32 BE starts with two NULs")
            << QStringList{"upper-case"} << wide("abc\n", TextEncoding::Utf32Be);
        QTest::newRow("upper-case, UTF-32 LE")
            << QStringList{"upper-case"} << wide("abc\r\n\u00e9", TextEncoding::Utf32Le);
        QTest::newRow("upper-case, UTF-16 mark after ASCII")
            << QStringList{"upper-case"} << "abc" + wide("h", TextEncoding::Utf16Le);
        QTest::newRow("upper-case, UTF-16 mark after the first slice")
            << QStringList{"upper-case"} << repeated('a', Slice) + wide("h", TextEncoding::Utf16Be);
        QTest::newRow("upper-case, UTF-16 odd byte count")
            << QStringList{"upper-case"} << QByteArray("\xff\xfeh\0i", 5);
        QTest::newRow("sort-lines, UTF-16 LE")
            << QStringList{"sort-lines"} << wide("b\r\na\r\nc", TextEncoding::Utf16Le);
    }
    // Regression: the UTF-16 mark was read as two Windows-1252 letters and came out
    // upper-cased as 9F DE, the text's NULs kept among the letters.
    void upperCaseKeepsUtf16() {
        const TavoTextResult r =
            runTavoText({QStringLiteral("upper-case")}, QByteArray("\xff\xfeh\0i\0", 6));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray("\xff\xfeH\0I\0", 6));
    }

    // A command that changes the text writes UTF-16 back with its mark and line breaks.
    void changesKeepWideEncodings_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("replace-all, UTF-16 LE CR LF") << QStringList{"replace-all", "fo", "ba"}
                                                      << QByteArray("\xff\xfe"
                                                                    "f\0o\0\r\0\n\0o\0",
                                                                    12)
                                                      << QByteArray("\xff\xfe"
                                                                    "b\0a\0\r\0\n\0o\0",
                                                                    12);
        QTest::newRow("reverse, UTF-16 BE LF")
            << QStringList{"reverse"} << QByteArray("\xfe\xff\0a\0b\0\n\0c", 10)
            << QByteArray("\xfe\xff\0c\0\n\0b\0a", 10);
        QTest::newRow("lower-case, UTF-32 BE")
            << QStringList{"lower-case"} << QByteArray("\0\0\xfe\xff\0\0\0A\0\0\0\r", 12)
            << QByteArray("\0\0\xfe\xff\0\0\0a\0\0\0\r", 12);
    }
    void changesKeepWideEncodings() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const TavoTextResult r = runTavoText(args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    void shortcutsMatchTheDocumentWay() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const TavoTextResult r = runTavoText(args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out == documentWay(args, input));
    }
};

QTEST_GUILESS_MAIN(TestTavoText)
#include "tst_tavotext.moc"
