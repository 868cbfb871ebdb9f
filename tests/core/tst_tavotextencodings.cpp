// tavo-text's --input-encoding, --output-encoding and --line-breaks, run on the built binary
// with commands that stream, that read the whole text and that list lines.
#include "TavoText.h"

#include "core/TextFile.h"

#include <QStringEncoder>
#include <QTest>

using namespace tavo;

namespace {
// Encodes the text with Qt's converter for the named codec, giving the bytes a file in that
// encoding would hold; the rows use it for inputs and expected outputs outside UTF-8.
QByteArray in(const char* codec, const QString& text) {
    QStringEncoder encoder(codec);
    return encoder.encode(text);
}
} // namespace

class TestTavoTextEncodings : public QObject {
    Q_OBJECT
private slots:
    // Without a converter for ISO-8859-2 every row below is skipped instead of failing, since
    // several rows need encodings beyond Qt's built-in ones.
    void initTestCase() {
        if (!TextFile::hasCodec("ISO-8859-2")) QSKIP("Qt without ICU converters");
    }

    // Every command takes the options, the streaming ones too, and reads and writes as they
    // say.
    void optionsConvert_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // Shared by two rows: it is the input of the plain conversion and of the case change, and
        // the case change must write its result back in ISO-8859-2 because no output encoding is
        // given.
        const QByteArray latin2 = in("ISO-8859-2", u"Łódź\nżółw\n"_qs);
        QTest::newRow("pass: ISO-8859-2 to UTF-8")
            << QStringList{"pass", "--input-encoding", "ISO-8859-2", "--output-encoding", "utf-8"}
            << latin2 << QByteArray("\xc5\x81\xc3\xb3\x64\xc5\xba\n\xc5\xbc\xc3\xb3\xc5\x82w\n");
        // Only the line breaks change: LF, a lone CR and CR LF all come out as CR LF, and the
        // ASCII bytes pass through.
        QTest::newRow("pass: line breaks only")
            << QStringList{"pass", "--line-breaks", "crlf"} << QByteArray("a\nb\rc\r\n")
            << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("upper-case streams no more: read as ISO-8859-2")
            << QStringList{"upper-case", "--input-encoding", "iso-8859-2"} << latin2
            << in("ISO-8859-2", u"ŁÓDŹ\nŻÓŁW\n"_qs);
        // The size 10 is given because the expected bytes hold NULs, where a bare literal would
        // stop at the first one; after the big-endian mark come the sorted lines, each ended by a
        // CR.
        QTest::newRow("sort-lines into UTF-16 BE with CR")
            << QStringList{"sort-lines", "--output-encoding", "UTF-16 BE", "--line-breaks", "cr"}
            << QByteArray("b\na\n") << QByteArray("\xfe\xff\0a\0\r\0b\0\r", 10);
        // Only --input-encoding is given, so the result must be written back in Windows-1250.
        QTest::newRow("replace-all keeps the input's encoding")
            << QStringList{"replace-all", "ó", "o", "--input-encoding", "Windows-1250"}
            << in("windows-1250", u"Łódź"_qs) << in("windows-1250", u"Łodź"_qs);
        // --at fixes the moment, so the year printed never changes; the size 12 keeps the NULs of
        // UTF-16 LE after its mark.
        QTest::newRow("a listing in the output encoding")
            << QStringList{"date",    "yyyy", "--at", "2024-01-02T03:04:05", "--output-encoding",
                           "utf-16le"}
            << QByteArray()
            << QByteArray("\xff\xfe"
                          "2\0"
                          "0\0"
                          "2\0"
                          "4\0"
                          "\n\0",
                          12);
        // Input and output encodings differ: the result is read as Shift_JIS and written as
        // EUC-JP, and only the ASCII letters change case.
        QTest::newRow("Shift_JIS through lower-case")
            << QStringList{"lower-case", "--input-encoding", "shift_jis", "--output-encoding",
                           "EUC-JP"}
            << in("Shift_JIS", u"ABC 日本\n"_qs) << in("EUC-JP", u"abc 日本\n"_qs);
    }
    // Standard error is compared first, so a failing row shows the program's own complaint before
    // the exit code.
    void optionsConvert() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const TavoTextResult r = runTavoText(args, input);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }

    // Refusals exit 2, say why on standard error and write nothing.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("a character the output cannot hold")
            << QStringList{"pass", "--output-encoding", "Windows-1252"}
            << QByteArray("one\ntwo \xe2\x86\x92 three\n")
            << u"tavo-text: Windows-1252 cannot hold the character “→” (U+2192) on line 2; "
               u"nothing was written.\n"_qs;
        QTest::newRow("a transform's result the input's encoding cannot hold")
            << QStringList{"special-characters", "--input-encoding", "ISO-8859-2"}
            << QByteArray("a\n(tm)\n")
            << u"tavo-text: ISO-8859-2 cannot hold the character “™” (U+2122) on line 2; "
               u"nothing was written.\n"_qs;
        // With UTF-8 named, a byte that does not fit is refused; no other reading of the input is
        // tried.
        QTest::newRow("input not valid in its encoding")
            << QStringList{"pass", "--input-encoding", "utf-8"} << QByteArray("caf\xe9")
            << "tavo-text: The file is not valid UTF-8.\n";
        // An unknown name is refused whichever option carries it, and the message points to
        // --help.
        QTest::newRow("unknown encoding")
            << QStringList{"pass", "--output-encoding", "klingon-8"} << QByteArray("x")
            << "tavo-text: unknown encoding \"klingon-8\" (see tavo-text --help).\n";
        QTest::newRow("unknown style")
            << QStringList{"pass", "--line-breaks", "lfcr"} << QByteArray("x")
            << "--line-breaks takes crlf, lf or cr.\n";
        QTest::newRow("missing name") << QStringList{"pass", "--input-encoding"} << QByteArray("x")
                                      << "--input-encoding needs an encoding's name.\n";
    }
    // Standard output must be empty besides the exit code being 2, so a refusal leaves no partial
    // result.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const TavoTextResult r = runTavoText(args, input);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        // Compared as decoded text because the messages hold quotation marks outside ASCII; the
        // last two rows show option errors carry no program-name prefix.
        QCOMPARE(QString::fromUtf8(r.err), message);
    }

    void helpNamesTheOptions() {
        const TavoTextResult help = runTavoText({"--help"});
        // Each string must appear in standard output; the trailing comma on the two encoding names
        // requires each to be followed by another entry.
        for (const char* option : {"--input-encoding NAME", "--output-encoding NAME",
                                   "--line-breaks crlf|lf|cr", "ISO-8859-2,", "Shift_JIS,"})
            QVERIFY2(help.out.contains(option), option);
    }
};

QTEST_GUILESS_MAIN(TestTavoTextEncodings)
#include "tst_tavotextencodings.moc"
