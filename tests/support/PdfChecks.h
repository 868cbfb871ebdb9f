// Looking into the PDF files Tavo writes: the pieces of the file format, and what the
// independent tools qpdf (structure) and pdftotext (text) make of a file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The byte lines of a file whose lines end with CR (the "stream" lines with CR LF).
QList<QByteArray> pdfLines(const QByteArray& pdf);
// Each page's content stream (from "BT" up to the end of the "ET" line), split at CR.
QList<QList<QByteArray>> contentStreams(const QByteArray& pdf);
// The strings each page shows with "T* (...) Tj", escapes kept as written.
QList<QList<QByteArray>> shownLines(const QByteArray& pdf);
// Object number -> byte offset, from the cross-reference table.
QMap<int, qsizetype> xrefOffsets(const QByteArray& pdf);
// The number after "startxref".
qsizetype startXref(const QByteArray& pdf);

struct PdfToolReport {
    bool toolsFound = false;
    bool qpdfClean = false;      // "qpdf --check" exits 0 without warnings
    QString log;                 // what the tools said, for failure messages
    QStringList textLines;       // pdftotext's non-blank lines, white space simplified
    QMap<QString, QString> info; // pdfinfo's fields as UTF-8: "Subject" -> its text
};

// One row of pdffonts: how a font is written into the file.
struct PdfFontRow {
    QString name; // "ABCDEF+DejaVuSans"
    QString type; // "Type 1", "CID TrueType"
    bool embedded = false;
    bool subset = false;
    bool unicodeMap = false;
};
// pdffonts's rows for the file; nullopt when pdffonts (poppler-utils) is missing.
std::optional<QList<PdfFontRow>> pdfFonts(const QByteArray& pdf);

// Writes the bytes to a temporary file and runs qpdf --check, pdftotext and pdfinfo on it.
PdfToolReport inspectWithTools(const QByteArray& pdf);
// True when every non-blank line of `expected` appears in `actual` in order (runs of
// white space count as one space: pdftotext guesses the gaps from the glyph positions).
bool containsInOrder(const QStringList& actual, const QStringList& expected);

// Skips the test when qpdf or pdftotext is missing; otherwise fails unless the file passes
// qpdf --check and pdftotext gives back the expected lines in order.
#define TAVO_VERIFY_PDF_WITH_TOOLS(pdf, ...)                                                       \
    do {                                                                                           \
        const PdfToolReport report_ = inspectWithTools(pdf);                                       \
        if (!report_.toolsFound)                                                                   \
            QSKIP("qpdf, pdftotext and pdfinfo are needed (packages qpdf and poppler-utils)");     \
        QVERIFY2(report_.qpdfClean, qPrintable(report_.log));                                      \
        QVERIFY2(containsInOrder(report_.textLines, QStringList(__VA_ARGS__)),                     \
                 qPrintable(report_.textLines.join(QLatin1Char('|'))));                            \
    } while (false)
