// The HTML, numbers-to-words, readability and keyphrase commands of tavo-text, run on the
// built binary.
#include "TavoText.h"

#include <QtTest>

class TestDocumentCliCommands : public QObject {
    Q_OBJECT
private slots:
    void helpListsTheCommands() {
        // Runs the built binary with these arguments. The result's exit code, standard output and
        // standard error are compared below.
        const TavoTextResult r = runTavoText({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        // "encode KEYPHRASE" and "decode KEYPHRASE" also check that the usage shows the argument.
        for (const char* name : {"strip-html", "compress-html", "numbers-to-words", "readability",
                                 "encode KEYPHRASE", "decode KEYPHRASE"})
            QVERIFY2(r.out.contains(name), name);
    }

    // Each row gives the arguments, the bytes fed to standard input, and the exact bytes expected
    // on standard output and standard error. An empty errors value means nothing may be written
    // there.
    void transforms_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("errors");
        QTest::newRow("strip-html")
            << QStringList{"strip-html"} << QByteArray("<p>Hello&nbsp;<b>World</b></p>\n")
            << QByteArray("Hello ;World") << QByteArray();
        // <br> and <HR> match in either case. Both become LF, and HR also becomes a line of
        // underscores. The input's final line break does not reach the output.
        QTest::newRow("strip-html line breaks in LF style")
            << QStringList{"strip-html"} << QByteArray("a<br>b<HR>c\n")
            << QByteArray("a\nb\n__________\nc") << QByteArray();
        // The 33-byte input becomes the 12 bytes "<p><b>x</b> ": 12 / 33 is about 36.4%, reported
        // as 36. The notice goes to standard error with LF line ends.
        QTest::newRow("compress-html tells the size")
            << QStringList{"compress-html"}
            << QByteArray("<p>\r\n\r\n  <b>x</b>\t<!-- note -->\r\n") << QByteArray("<p><b>x</b> ")
            << QByteArray("HTML compressed to 36%\nof it's original size.\n");
        // The 3-byte "<p>" comes out as 4 bytes. Output that did not shrink produces no notice.
        QTest::newRow("compress-html that did not shrink is silent")
            << QStringList{"compress-html"} << QByteArray("<p>") << QByteArray("<p> ")
            << QByteArray();
        // Leading spaces are trimmed, and the final LF survives.
        QTest::newRow("numbers-to-words")
            << QStringList{"numbers-to-words"} << QByteArray("  I have 21 apples and 3.5 pears\n")
            << QByteArray("I have twenty one apples and three point five pears\n") << QByteArray();
        // The non-ASCII byte comes back as the same single byte, and the CRLF at the end is kept
        // after an added space.
        QTest::newRow("numbers-to-words keeps Windows-1252")
            << QStringList{"numbers-to-words"} << QByteArray("caf\xe9 1000\r\n")
            << QByteArray("caf\xe9 one thousand \r\n") << QByteArray();
        // Only the report lines go to standard output, with LF line ends. Nothing is written to
        // standard error.
        QTest::newRow("readability prints only the report")
            << QStringList{"readability"} << QByteArray("The cat sat.\n")
            << QByteArray("Grade Level:.........1\n"
                          "Words:...............3\n"
                          "Sentences:...........1\n"
                          "Syllables:...........3\n")
            << QByteArray();
        // The CRLF input encodes to a single line. Decoding that line gives LF where the input had
        // CRLF.
        QTest::newRow("encode") << QStringList{"encode", "key"}
                                << QByteArray("Hello, World!\r\nLine 2")
                                << QByteArray("SjKwtd+1NCqC,c12a tsD+7") << QByteArray();
        QTest::newRow("decode") << QStringList{"decode", "key"}
                                << QByteArray("SjKwtd+1NCqC,c12a tsD+7")
                                << QByteArray("Hello, World!\nLine 2") << QByteArray();
    }
    // Every row must exit with 0 and match both streams byte for byte.
    void transforms() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, errors);
        const TavoTextResult r = runTavoText(args, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
        QCOMPARE(r.err, errors);
    }

    // Regression: a "}CR{" in the text came back as a line break, characters outside the
    // cipher's alphabet as tabs, and lone line breaks were lost.
    void encodeDecodeRoundTrip_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("marker in the text") << QByteArray("one\ntwo}CR{\n\tthree ~\n") << true;
        QTest::newRow("UTF-8 accents and quotes")
            << QByteArray("caf\xc3\xa9 na\xc3\xafve \xe2\x80\x9cq\xe2\x80\x9d\n") << true;
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 na\xefve\n") << true;
        QTest::newRow("mixed line breaks") << QByteArray("a\r\nb\nc\rd") << false;
    }
    // The keyphrase contains a space. The decoded output must equal the input exactly, line breaks
    // and non-ASCII bytes included.
    void encodeDecodeRoundTrip() {
        QFETCH(QByteArray, text);
        QFETCH(bool, oneLine);
        const TavoTextResult encoded = runTavoText({"encode", "Tavo 1"}, text);
        QCOMPARE(encoded.exitCode, 0);
        // Only rows marked oneLine require ciphertext with no CR or LF. The mixed line breaks row
        // is checked by its round trip alone.
        if (oneLine) QVERIFY(!encoded.out.contains('\n') && !encoded.out.contains('\r'));
        const TavoTextResult decoded = runTavoText({"decode", "Tavo 1"}, encoded.out);
        QCOMPARE(decoded.exitCode, 0);
        QCOMPARE(decoded.out, text);
    }

    // Rows cover a keyphrase that is missing, empty or doubled, and an argument given to a command
    // that takes none.
    void rejectedArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("encode without keyphrase") << QStringList{"encode"};
        QTest::newRow("decode with an empty keyphrase") << QStringList{"decode", ""};
        QTest::newRow("encode with two words") << QStringList{"encode", "a", "b"};
        QTest::newRow("strip-html with an argument") << QStringList{"strip-html", "x"};
        QTest::newRow("compress-html with an argument") << QStringList{"compress-html", "x"};
        QTest::newRow("numbers-to-words with an argument") << QStringList{"numbers-to-words", "x"};
        QTest::newRow("readability with an argument") << QStringList{"readability", "x"};
    }
    // Input is supplied in every row, so the failure comes from the arguments. Usage errors exit
    // with 2, write nothing to standard output and explain on standard error.
    void rejectedArguments() {
        QFETCH(QStringList, args);
        const TavoTextResult r = runTavoText(args, "text 1\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDocumentCliCommands)
#include "tst_documentclicommands.moc"
