// The PDF writer on any text and page set-up: every cross-reference entry points at its
// object, startxref at the table, and each content stream is as long as its /Length says.
// One output in 512 (the first of every replay too) is also checked by qpdf --check.
#include "FuzzInput.h"
#include "PdfChecks.h"
#include "pdf/PdfWriter.h"

#include <QRegularExpression>

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    PdfOptions options;
    static const char* const fonts[] = {"Courier", "Times-Roman", "Arial"};
    options.sFontName = QLatin1String(fonts[in.byte() % 3]);
    options.FontPointSize = in.byte() % 48;
    options.Rotation = 90 * (in.byte() % 4);
    options.sPageWidth = 0.5f + float(in.number(4000)) / 100.0f;
    options.sPageHeight = 0.5f + float(in.number(4000)) / 100.0f;
    options.sTitle = in.text();
    options.sSubject = in.text();
    options.creationDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QString text = in.text().left(1 << 16);

    const QByteArray pdf = PdfWriter::ConvertToPDF(text, options);
    FUZZ_CHECK(pdf.startsWith("%PDF-"), "a PDF header");
    const QMap<int, qsizetype> offsets = xrefOffsets(pdf);
    FUZZ_CHECK(!offsets.isEmpty(), "a cross-reference table");
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
        const QByteArray object = QByteArray::number(it.key()) + " 0 obj";
        FUZZ_CHECK(it.value() >= 0 && pdf.mid(it.value(), object.size()) == object,
                   "each xref offset points at its object");
    }
    const qsizetype xref = startXref(pdf);
    FUZZ_CHECK(xref >= 0 && pdf.mid(xref, 4) == "xref", "startxref points at the table");

    // Each stream's length is an object of its own ("/Length N 0 R"): the bytes from the line
    // after "stream" up to "endstream" are exactly that many.
    static const QRegularExpression stream(QStringLiteral("/Length (\\d+) 0 R\r>>\rstream\r\n"));
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = stream.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedEnd(0);
        const qsizetype end = latin.indexOf(QLatin1String("endstream"), start);
        FUZZ_CHECK(end >= 0, "every stream ends");
        const int lengthObject = m.captured(1).toInt();
        FUZZ_CHECK(offsets.contains(lengthObject), "the length object is in the table");
        const qsizetype at = offsets.value(lengthObject);
        const qsizetype lineStart = latin.indexOf(u'\r', at) + 1;
        const qsizetype lineEnd = latin.indexOf(u'\r', lineStart);
        FUZZ_CHECK(latin.mid(lineStart, lineEnd - lineStart).toLongLong() == end - start,
                   "a stream is as long as its length object says");
    }

    static int sample = 0;
    if (sample++ % 512 == 0) {
        const PdfToolReport report = inspectWithTools(pdf);
        if (!report.toolsFound) return 0;
        if (!report.qpdfClean) std::fprintf(stderr, "%s\n", qPrintable(report.log));
        FUZZ_CHECK(report.qpdfClean, "qpdf --check finds nothing to say");
    }
    return 0;
}
