// tavo-text pdf, run on the built binary.
#include "PdfChecks.h"
#include "TavoText.h"
#include "pdf/PdfWriter.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tavo;

namespace {
// The file with the creation date taken from `like`, so that two runs compare equal.
QByteArray withDateOf(QByteArray pdf, const QByteArray& like) {
    // Matches the whole date entry: the key, the "D:" prefix and exactly 14 digits in parentheses,
    // for example "/CreationDate (D:20240305140709)". It is static, so it is compiled once for all
    // calls.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:\\d{14}\\)"));
    // Latin-1 turns each byte into one QChar, so offsets found in the string are also byte offsets
    // in the PDF. That is what lets the replace below work on the QByteArray.
    const QRegularExpressionMatch m = date.match(QString::fromLatin1(like));
    const QRegularExpressionMatch own = date.match(QString::fromLatin1(pdf));
    // When either file lacks a date, the file is returned unchanged, so the comparison fails
    // instead of passing by accident. Both dates hold 14 digits, so the swap keeps the length and
    // every cross-reference offset after it still holds.
    if (m.hasMatch() && own.hasMatch())
        pdf.replace(own.capturedStart(), own.capturedLength(), m.captured().toLatin1());
    return pdf;
}
} // namespace

// Runs the built binary's pdf command through runTavoText and checks its exit code, standard
// output and standard error.
class TestPdfCommands : public QObject {
    Q_OBJECT
private slots:
    // The input ends lines with LF and holds UTF-8 bytes for é. The expected file is written from
    // the same text with CR LF ends and é as a QChar. The command must therefore decode UTF-8 and
    // produce the same file as the writer called directly.
    void defaultsMatchTheWriter() {
        const QByteArray input("first line\nsecond (line)\n\ncaf\xc3\xa9\n");
        const TavoTextResult r = runTavoText({QStringLiteral("pdf")}, input);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        PdfOptions options; // Courier, 10 points, 8.5 x 11 inches, no rotation
        const QByteArray expected = PdfWriter::ConvertToPDF(
            QStringLiteral("first line\r\nsecond (line)\r\n\r\ncaf\u00e9\r\n"), options);
        // Equal once the dates agree: the command writes a date of the same form.
        QCOMPARE(withDateOf(r.out, expected), expected);
        // Beyond the byte comparison, the output must also pass the external PDF tools and read
        // back these lines, including the parenthesis and the é.
        TAVO_VERIFY_PDF_WITH_TOOLS(
            r.out, QStringList{"first line", "second (line)", QStringLiteral("caf\u00e9")});
    }

    // Each option lands in its own entry. The 14x11 page gives a 1008 by 792 point media box, at
    // 72 points to the inch. The 12 point size gives a leading of 14.4, which is 1.2 times the
    // size.
    void optionsReachTheFile() {
        const TavoTextResult r = runTavoText(
            {"pdf", "--font", "Times-Roman", "--size", "12", "--rotation", "90", "--page", "14x11",
             "--title", "The (title)", "--author", "Ann", "--subject", "S", "--keywords", "k1 k2"},
            "text\n");
        QCOMPARE(r.exitCode, 0);
        // Each piece is framed by CR on both sides, the writer's line end, so it must match a
        // whole line and not part of a longer one. The title's parentheses appear escaped with
        // backslashes.
        for (const QByteArray& part :
             {QByteArray("\r/BaseFont /Times-Roman\r"), QByteArray("\r/F1 12 Tf\r"),
              QByteArray("\r14.4 TL\r"), QByteArray("\r/Rotate 90\r"),
              QByteArray("\r/MediaBox [ 0 0 1008 792 ]\r"),
              QByteArray("\r/Title (The \\(title\\))\r"), QByteArray("\r/Author (Ann)\r"),
              QByteArray("\r/Subject (S)\r"), QByteArray("\r/Keywords (k1 k2)\r")})
            QVERIFY2(r.out.contains(part), part.constData());
        TAVO_VERIFY_PDF_WITH_TOOLS(r.out, QStringList{"text"});
    }

    // Regression: tabs showed as nothing ("Atabseparatedline") and an information string
    // outside ASCII read wrongly ("Tests \\ •" for "Tests \\ €").
    void tabsAndInformationReadBack() {
        const QString subject = QStringLiteral("Tests \\ \u20ac");
        const TavoTextResult r =
            runTavoText({QStringLiteral("pdf"), QStringLiteral("--subject"), subject,
                         QStringLiteral("--title"), QStringLiteral("caf\u00e9")},
                        "A\ttab\tseparated\tline\n");
        QCOMPARE(r.exitCode, 0);
        // Tabs become spaces up to stops every 8 columns. "A" takes column 0 and 7 spaces fill to
        // 8; "tab" ends at 11 and 5 spaces fill to 16; "separated" ends at 25 and 7 spaces fill to
        // 32.
        QVERIFY(r.out.contains("\rT* (A       tab     separated       line) Tj\r"));
        const PdfToolReport report = inspectWithTools(r.out);
        // Without the tools the test is skipped rather than failed; the byte check above has
        // already run by then.
        if (!report.toolsFound) QSKIP("qpdf, pdftotext and pdfinfo are needed");
        QVERIFY2(report.qpdfClean, qPrintable(report.log));
        // pdftotext takes the wide gaps for gaps between columns: word by word.
        QVERIFY2(containsInOrder(report.textLines, {"A", "tab", "separated", "line"}),
                 qPrintable(report.textLines.join(QLatin1Char('|'))));
        // pdfinfo must give back exactly the strings passed on the command line, including the
        // backslash, the euro sign and the é.
        QCOMPARE(report.info.value(QStringLiteral("Subject")), subject);
        QCOMPARE(report.info.value(QStringLiteral("Title")), QStringLiteral("caf\u00e9"));
    }

    // Each row names extra arguments and one line the output must hold. 8.5x14 inches is 612 by
    // 1008 points, the X of a page size may be upper case, font names match in any case, and size
    // 8 gives a leading of 9.6.
    void pageSizesAndFonts_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("legal") << QStringList{"--page", "8.5x14"}
                               << QByteArray("/MediaBox [ 0 0 612 1008 ]");
        QTest::newRow("upper X") << QStringList{"--page", "8.5X11"}
                                 << QByteArray("/MediaBox [ 0 0 612 792 ]");
        QTest::newRow("arial any case")
            << QStringList{"--font", "arial"} << QByteArray("/BaseFont /Arial");
        QTest::newRow("size 8") << QStringList{"--size", "8"} << QByteArray("9.6 TL");
        QTest::newRow("rotation 270")
            << QStringList{"--rotation", "270"} << QByteArray("/Rotate 270");
    }
    void pageSizesAndFonts() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        const TavoTextResult r = runTavoText(QStringList{"pdf"} + args, "a\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("\r" + expected + "\r"));
    }

    // Each row holds one bad argument list. Helvetica is refused here, though the writer itself
    // maps unknown font names to Times-Roman. Sizes and page sides out of range are refused before
    // anything is written.
    void rejectedValuesWriteNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("font") << QStringList{"--font", "Helvetica"};
        QTest::newRow("size 0") << QStringList{"--size", "0"};
        QTest::newRow("size word") << QStringList{"--size", "ten"};
        QTest::newRow("size too big") << QStringList{"--size", "40000"};
        QTest::newRow("rotation") << QStringList{"--rotation", "45"};
        QTest::newRow("page one side") << QStringList{"--page", "8.5"};
        QTest::newRow("page zero") << QStringList{"--page", "0x11"};
        QTest::newRow("page negative") << QStringList{"--page", "8.5x-11"};
        QTest::newRow("page huge") << QStringList{"--page", "8.5x1000"};
        QTest::newRow("page words") << QStringList{"--page", "AxB"};
        QTest::newRow("missing value") << QStringList{"--title"};
        QTest::newRow("unknown") << QStringList{"--colour", "red"};
    }
    void rejectedValuesWriteNothing() {
        QFETCH(QStringList, args);
        const TavoTextResult r = runTavoText(QStringList{"pdf"} + args, "text\n");
        // Exit code 2, empty standard output and a message starting "pdf: " on standard error: a
        // refused argument must leave no partial file.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith("pdf: "));
    }

    // Greek is written with an embedded font; what no font has, or what needs shaping,
    // becomes "?" and is counted on standard error, and the command still succeeds.
    void charactersOutsideWindows1252_data() {
        // The input bytes are UTF-8. shown is what pdftotext must read back, and err is the exact
        // standard error, which is empty when every character has a font.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("Greek") << QByteArray("\xce\x9a\xce\xb1\xce\xbb\xce\xb7\n")
                               << QStringLiteral("\u039a\u03b1\u03bb\u03b7") << QByteArray();
        QTest::newRow("no font") << QByteArray("a\xcd\xb8\xcd\xb9\n") << QStringLiteral("a??")
                                 << QByteArray("pdf: 2 characters that no installed font has were "
                                               "written as \"?\".\n");
        QTest::newRow("Hebrew") << QByteArray("\xd7\xa9 x\n") << QStringLiteral("? x")
                                << QByteArray("pdf: 1 character of a right-to-left or Indic script "
                                              "was written as \"?\": Tavo's PDF writer cannot lay "
                                              "out these scripts yet.\n");
    }
    void charactersOutsideWindows1252() {
        QFETCH(QByteArray, input);
        QFETCH(QString, shown);
        QFETCH(QByteArray, err);
        // Replaced characters do not make the command fail: the exit code stays 0 and only
        // standard error reports them. The count uses singular or plural wording, as the rows
        // show.
        const TavoTextResult r = runTavoText({QStringLiteral("pdf")}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, err);
        TAVO_VERIFY_PDF_WITH_TOOLS(r.out, QStringList{shown});
    }

    // Only the start of the pdf usage line is checked; it lists the three fonts the command
    // accepts.
    void listedInHelp() {
        const TavoTextResult r = runTavoText({QStringLiteral("--help")});
        QVERIFY(r.out.contains("pdf [--font Courier|Times-Roman|Arial] [--size POINTS]"));
    }
};

// The main runs without a GUI application. A Q_OBJECT class defined in a .cpp file needs its moc
// output included at the end, which the next line does.
QTEST_GUILESS_MAIN(TestPdfCommands)
#include "tst_pdfcommands.moc"
