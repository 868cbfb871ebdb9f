// Printing to a PDF file through the editor control: the pages a range chosen in the print
// dialog gives, across form-feed sections.
#include "app/ComDlgFrontEnds.h"
#include "core/MemoryEditor.h"

#include "PdfChecks.h"

#include <QFile>
#include <QTemporaryDir>
#include <Qsci/qsciprinter.h>
#include <QtTest>

using namespace tavo;

namespace {

// Prints `text` into a PDF file, pages `from` to `to` (0 for all); the file's bytes.
QByteArray printed(const QString& text, int from = 0, int to = 0) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    QsciPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    MemoryEditor look;
    if (!PrintText(printer, text, look)) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pageCount(const PdfToolReport& report) {
    return report.info.value(QStringLiteral("Pages")).toInt();
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    // Regression: the range counted the pages of each form-feed section on its own, and every
    // section began with a new page: pages 2 to 3 of "one", "TWO", "three" came out as a
    // blank page and the second page of nothing.
    void rangeCountsThroughTheWholeText() {
        const QString text = QStringLiteral("one\r\n\f\r\nTWO\r\n\f\r\nthree\r\n");
        const PdfToolReport all = inspectWithTools(printed(text));
        if (!all.toolsFound) QSKIP("pdfinfo and pdftotext are needed (package poppler-utils)");
        QCOMPARE(pageCount(all), 3);
        QCOMPARE(all.textLines, QStringList({"one", "TWO", "three"}));

        const PdfToolReport range = inspectWithTools(printed(text, 2, 3));
        QCOMPARE(pageCount(range), 2);
        QCOMPARE(range.textLines, QStringList({"TWO", "three"}));

        // A long first section of several pages, then a short one: its page is the last.
        QString lines;
        for (int i = 1; i <= 300; ++i)
            lines += QStringLiteral("line %1\r\n").arg(i);
        const QString longText = lines + QStringLiteral("\f\r\nEND\r\n");
        const int pages = pageCount(inspectWithTools(printed(longText)));
        QVERIFY2(pages > 2, qPrintable(QString::number(pages)));
        const PdfToolReport last = inspectWithTools(printed(longText, pages, pages));
        QCOMPARE(pageCount(last), 1);
        QCOMPARE(last.textLines, QStringList({"END"}));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
