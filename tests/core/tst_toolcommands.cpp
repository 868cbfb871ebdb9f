// tavo-text calc and date, run on the built binary.
#include "TavoText.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <QTemporaryDir>
#include <QtTest>

class TestToolCommands : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    // initTestCase runs once before any other test. Setting XDG_CONFIG_HOME here means every later
    // tavo-text run and every Registry created below use the same private folder. m_config lives
    // as long as the test object, so the folder stays in place until the last test ends.
    void initTestCase() {
        // tavo-text and this test read the settings from a configuration folder of their own.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Each row sends its input bytes to calc on stdin, then compares stdout with out and stderr
    // with err. The rows show that no '=' is needed for output: whatever the display holds when
    // input ends is printed. A whole number still being typed keeps its trailing point ("12.",
    // "0."), while a computed result such as "8" has none.
    void calc_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("sum") << QByteArray("5+3=") << QByteArray("8\n") << QByteArray();
        // The line breaks, including "\r\n", are skipped, so this row reads the same as "5+3=".
        QTest::newRow("newlines ignored")
            << QByteArray("5\n+\r\n3\n=\n") << QByteArray("8\n") << QByteArray();
        // Here '%' takes 10 percent of the first operand: 200 × 10 / 100 = 20. That is printed
        // because input ends before any '='.
        QTest::newRow("percent") << QByteArray("200+10%") << QByteArray("20\n") << QByteArray();
        QTest::newRow("typing shows the entry")
            << QByteArray("12.5") << QByteArray("12.5\n") << QByteArray();
        // After a division by zero the display falls back to the dividend "7." and the message
        // goes to stderr. The exit code stays 0, as calc() requires for every row.
        QTest::newRow("divide by zero")
            << QByteArray("7/0=\n") << QByteArray("7.\n") << QByteArray("Can't divide by zero\n");
        // "\b" removes the last digit: 123 becomes 12, still an entry, so it shows as "12.".
        QTest::newRow("backspace") << QByteArray("123\b") << QByteArray("12.\n") << QByteArray();
        // The literal is split in two because "\x1b2" would be read as a single hex escape that
        // swallows the '2'. Escape drops "9+1", so only "2*2=" counts and the result is 4.
        QTest::newRow("escape starts again") << QByteArray("9+1\x1b"
                                                           "2*2=")
                                             << QByteArray("4\n") << QByteArray();
        QTest::newRow("empty input") << QByteArray() << QByteArray("0.\n") << QByteArray();
        // The result is cut to 15 significant digits with the last one rounded: 2/3 gives
        // 0.666666666666667.
        QTest::newRow("fifteen digits")
            << QByteArray("2/3=") << QByteArray("0.666666666666667\n") << QByteArray();
    }
    void calc() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const TavoTextResult r = runTavoText({QStringLiteral("calc")}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
    }

    // "--at" fixes the moment, so the output does not depend on the clock. The rows show that the
    // option may come before or after the format.
    void dateAtMoment_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        const QString at = QStringLiteral("1776-07-04T23:59:59");
        QTest::newRow("default sample")
            << QStringList{"h:Mm:Ss AMPM", "--at", at} << QByteArray("11:59:59 PM\n");
        QTest::newRow("option first")
            << QStringList{"--at", at, "mmm. D, yyyy"} << QByteArray("Jul. 4, 1776\n");
        QTest::newRow("names") << QStringList{"dddd mmmm d", "--at", at}
                               << QByteArray("Thursday July 4\n");
        // The expected "02:30" shows that the moment given to "--at" is printed as written, not
        // moved by a clock change that falls on that day.
        QTest::newRow("summer-time gap is no problem")
            << QStringList{"yyyymmdd Hh:Mm", "--at", "2026-03-29T02:30:00"}
            << QByteArray("20260329 02:30\n");
    }
    void dateAtMoment() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        const TavoTextResult r = runTavoText(QStringList{QStringLiteral("date")} + args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
    }

    void dateNow() {
        // The date is read before the run and compared again after it, so a run that crosses
        // midnight still passes. This works because "yyyy-mm-dd" prints the same text as Qt's ISO
        // date.
        const QDate before = QDate::currentDate();
        const TavoTextResult r =
            runTavoText({QStringLiteral("date"), QStringLiteral("yyyy-mm-dd")});
        QCOMPARE(r.exitCode, 0);
        const QByteArray today = r.out.trimmed();
        QVERIFY(today == before.toString(Qt::ISODate).toUtf8() ||
                today == QDate::currentDate().toString(Qt::ISODate).toUtf8());
    }

    // With no FORMAT argument, date falls back to the stored format, or to the default shown on
    // the first run when none is stored. Writing an empty string brings the default back.
    void dateDefaultFormatFromSettings() {
        const QStringList args{QStringLiteral("date"), QStringLiteral("--at"),
                               QStringLiteral("1776-07-04T23:59:59")};
        TavoTextResult r = runTavoText(args);
        QCOMPARE(r.out, QByteArray("1776/07/04 11:59:59 PM\n"));
        {
            // The Registry sits in its own block so it is gone before tavo-text starts. Only the
            // values written to the configuration folder reach the child process.
            tavo::Registry registry;
            tavo::Settings(registry).write(tavo::Settings::DateTimeFormat,
                                           QStringLiteral("Dd.Mm.yyyy"));
            // sync puts the change into the configuration folder before the next run reads it.
            registry.sync();
        }
        r = runTavoText(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("04.07.1776\n"));
        {
            tavo::Registry registry;
            tavo::Settings(registry).write(tavo::Settings::DateTimeFormat, QString());
            registry.sync();
        }
        r = runTavoText(args);
        QCOMPARE(r.out, QByteArray("1776/07/04 11:59:59 PM\n"));
    }

    // Each row must exit with code 2, print nothing on stdout and give a message on stderr. "--at"
    // needs the "T" form with seconds and a day that exists (2023 has no 29 February), and only
    // one FORMAT is accepted.
    void dateRejects_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("bad moment") << QStringList{"h", "--at", "1776-07-04 23:59"};
        QTest::newRow("no such day") << QStringList{"h", "--at", "2023-02-29T00:00:00"};
        QTest::newRow("missing moment") << QStringList{"h", "--at"};
        QTest::newRow("two formats") << QStringList{"h", "m"};
    }
    void dateRejects() {
        QFETCH(QStringList, args);
        const TavoTextResult r = runTavoText(QStringList{QStringLiteral("date")} + args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    void listedInHelp() {
        const TavoTextResult r = runTavoText({QStringLiteral("--help")});
        QVERIFY(r.out.contains("calc"));
        QVERIFY(r.out.contains("date [FORMAT]"));
    }
};

QTEST_GUILESS_MAIN(TestToolCommands)
#include "tst_toolcommands.moc"
