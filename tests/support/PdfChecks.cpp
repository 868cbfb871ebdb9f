/*
 * Picks apart the PDF files Tavo writes and has outside tools judge them. The byte helpers work on
 * the raw file: lines split at CR, the content streams between "stream" and "endstream", the
 * strings shown with Tj, and the cross-reference table with its startxref offset. inspectWithTools
 * and pdfFonts write the bytes to a temporary file and parse what qpdf, pdftotext, pdfinfo and
 * pdffonts print, each run through runTool. containsInOrder then matches pdftotext's lines against
 * what a test expects.
 */
#include "PdfChecks.h"

#include "core/TextFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

QList<QByteArray> pdfLines(const QByteArray& pdf) {
    // Turning "stream" CR LF into "stream" CR lets one split at CR work; otherwise the line after
    // each stream keyword would start with a stray LF.
    QByteArray text = pdf;
    text.replace("stream\r\n", "stream\r");
    QList<QByteArray> lines = text.split('\r');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QList<QList<QByteArray>> contentStreams(const QByteArray& pdf) {
    QList<QList<QByteArray>> streams;
    qsizetype from = 0;
    // Each match skips the 8 bytes of "stream" CR LF. The next search starts at the matching
    // "endstream", so streams are taken one after another.
    while ((from = pdf.indexOf("stream\r\n", from)) >= 0) {
        from += 8;
        const qsizetype end = pdf.indexOf("endstream", from);
        if (end < 0) break;
        QList<QByteArray> lines = pdf.mid(from, end - from).split('\r');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        streams.append(lines);
        from = end;
    }
    return streams;
}

QList<QList<QByteArray>> shownLines(const QByteArray& pdf) {
    QList<QList<QByteArray>> pages;
    for (const QList<QByteArray>& stream : contentStreams(pdf)) {
        QList<QByteArray> shown;
        for (const QByteArray& line : stream)
            if (line.startsWith("T* (") && line.endsWith(") Tj"))
                shown.append(line.mid(4).chopped(4));
        pages.append(shown);
    }
    return pages;
}

QMap<int, qsizetype> xrefOffsets(const QByteArray& pdf) {
    QMap<int, qsizetype> offsets;
    // The last table is taken. The 6 bytes skipped are CR, "xref" and CR, which leaves the
    // subsection header, e.g. "0 6" for objects 0 to 5.
    const qsizetype table = pdf.lastIndexOf("\rxref\r");
    if (table < 0) return offsets;
    qsizetype p = table + 6;
    const qsizetype headerEnd = pdf.indexOf('\r', p);
    const QList<QByteArray> header = pdf.mid(p, headerEnd - p).split(' ');
    const int first = header.value(0).toInt();
    const int count = header.value(1).toInt();
    p = headerEnd + 1;
    // Cross-reference entries are fixed 20-byte records: a 10-digit offset, a generation number,
    // and at byte 17 'n' for objects in use or 'f' for free ones. Only 'n' entries are kept, keyed
    // by first + i.
    for (int i = 0; i < count; ++i, p += 20) {
        const QByteArray entry = pdf.mid(p, 20);
        if (entry.mid(17, 1) == "n") offsets.insert(first + i, entry.left(10).toLongLong());
    }
    return offsets;
}

qsizetype startXref(const QByteArray& pdf) {
    const qsizetype at = pdf.lastIndexOf("startxref\r");
    // -1 when the keyword is missing. Otherwise the 10 bytes of "startxref" and CR are skipped and
    // the digits up to the next CR are read.
    if (at < 0) return -1;
    const qsizetype from = at + 10;
    return pdf.mid(from, pdf.indexOf('\r', from) - from).toLongLong();
}

namespace {
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

ToolRun runTool(const QString& program, const QStringList& args) {
    QProcess process;
    // Merged channels put stderr into out as well, so the log shows the tools' error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ToolRun run;
    // exitCode stays -1 when the tool does not start within 10 s, runs past 120 s, or crashes.
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAll();
    return run;
}
} // namespace

PdfToolReport inspectWithTools(const QByteArray& pdf) {
    PdfToolReport report;
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // All three tools are needed. If any is missing, toolsFound stays false and the caller skips
    // the test.
    if (qpdf.isEmpty() || pdftotext.isEmpty() || pdfinfo.isEmpty()) return report;
    report.toolsFound = true;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("check.pdf"));
    if (!tavo::TextFile::writeBytes(path, pdf).ok) {
        report.log = QStringLiteral("could not write ") + path;
        return report;
    }
    const ToolRun check = runTool(qpdf, {QStringLiteral("--check"), path});
    report.log = QString::fromUtf8(check.out);
    // A clean check needs all three: exit code 0, no "WARNING" anywhere in the output, and qpdf's
    // success sentence.
    report.qpdfClean = check.exitCode == 0 && !check.out.contains("WARNING") &&
                       check.out.contains("No syntax or stream encoding errors");

    const ToolRun text = runTool(
        pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A failed pdftotext or pdfinfo run also clears qpdfClean, so the single flag covers every
    // tool.
    if (text.exitCode != 0) {
        report.qpdfClean = false;
        report.log += QStringLiteral("\npdftotext failed: ") + QString::fromUtf8(text.out);
    }
    // Splitting at form feed as well as CR and LF separates the pages pdftotext outputs.
    // simplified() collapses inner white space, and blank lines are dropped.
    const QStringList lines =
        QString::fromUtf8(text.out).split(QRegularExpression(QStringLiteral("[\r\n\f]")));
    for (const QString& line : lines) {
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty()) report.textLines.append(trimmed);
    }

    const ToolRun info = runTool(pdfinfo, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (info.exitCode != 0) {
        report.qpdfClean = false;
        report.log += QStringLiteral("\npdfinfo failed: ") + QString::fromUtf8(info.out);
    }
    for (const QString& line : QString::fromUtf8(info.out).split(QLatin1Char('\n'))) {
        // "Subject:        text": the value starts after the colon and the padding.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Lines without a colon, or starting with one, are skipped. The first colon ends the key,
        // so later colons stay in the value.
        if (colon <= 0) continue;
        qsizetype value = colon + 1;
        while (value < line.size() && line.at(value) == QLatin1Char(' '))
            ++value;
        report.info.insert(line.left(colon), line.mid(value));
    }
    return report;
}

std::optional<QList<PdfFontRow>> pdfFonts(const QByteArray& pdf) {
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    // nullopt means the tool is missing. A failed write gives an empty list instead.
    if (pdffonts.isEmpty()) return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
    if (!tavo::TextFile::writeBytes(path, pdf).ok) return QList<PdfFontRow>();
    const ToolRun run = runTool(pdffonts, {path});
    // name  type  encoding  emb sub uni  object ID: the three answers stand before the
    // object number, and the type may hold a space ("CID TrueType").
    static const QRegularExpression row(QStringLiteral(
        "^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    QList<PdfFontRow> rows;
    for (const QString& line : QString::fromUtf8(run.out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) continue;
        // The lazy type group lets "CID TrueType" keep its space. Group 3, the encoding, is not
        // used; groups 4 to 6 become the three flags. Header and rule lines have no yes/no columns
        // and never match.
        rows.append({m.captured(1), m.captured(2), m.captured(4) == QLatin1String("yes"),
                     m.captured(5) == QLatin1String("yes"), m.captured(6) == QLatin1String("yes")});
    }
    return rows;
}

bool containsInOrder(const QStringList& actual, const QStringList& expected) {
    qsizetype at = 0;
    for (const QString& line : expected) {
        const QString wanted = line.simplified();
        if (wanted.isEmpty()) continue;
        // The search only moves forward. With actual [a, b, c], expected [a, c] holds, but [c, a]
        // fails because "a" would have to come after index 2. Expected lines are simplified, but
        // actual lines are compared as they stand.
        while (at < actual.size() && actual.at(at) != wanted)
            ++at;
        if (at == actual.size()) return false;
        ++at;
    }
    return true;
}
