// tavo-text's own behaviour, run on the built binary: help, version, unknown commands and
// the encoding and line-break round trip every command relies on.
#include "TavoText.h"

#include <QTest>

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

    void rejectedCommandsWriteNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("no-such-command")};
        QTest::newRow("no command") << QStringList{};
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
    }
    void passKeepsEncodingAndLineBreaks() {
        QFETCH(QByteArray, input);
        const TavoTextResult r = runTavoText({QStringLiteral("pass")}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, input);
    }
};

QTEST_GUILESS_MAIN(TestTavoText)
#include "tst_tavotext.moc"
