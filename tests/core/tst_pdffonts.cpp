// The PDF writer beyond Windows-1252: characters written with subsets of installed fonts,
// embedded as Type 0 fonts with Unicode maps, and what becomes "?" and is counted. Every
// file is checked with qpdf, pdftotext and pdffonts; samples whose script no installed font
// has are skipped.
#include "PdfChecks.h"
#include "core/Progress.h"
#include "pdf/PdfFontFinder.h"
#include "pdf/PdfFontSet.h"
#include "pdf/PdfWriter.h"

#include <QtTest>

using namespace tavo;

namespace {

// Sets a constant date and creator so that every run writes the same bytes. Size and page stay at
// the PdfOptions defaults, which the wrap test relies on through its 86 columns and the "/F1 10
// Tf" it counts.
PdfOptions options(const QString& font = QStringLiteral("Courier")) {
    PdfOptions o;
    o.sFontName = font;
    o.creationDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    o.creator = QStringLiteral("Tavo v1.6.2");
    return o;
}

// Whether the installed fonts hold every character of text outside Windows-1252.
bool fontsHold(const QString& text, const QString& font) {
    // Only characters with no Windows-1252 byte (WinAnsiByte below zero) need a font of their own;
    // the rest go through the standard font.
    std::vector<char32_t> wanted;
    for (const char32_t c : text.toUcs4())
        if (PdfFontSet::WinAnsiByte(c) < 0) wanted.push_back(c);
    // Sorting and removing duplicates makes wanted hold each character once, so the held count
    // below is compared with the number of distinct characters.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    size_t held = 0;
    // FamilyFor turns the PDF font name into a generic family (monospace, serif or sans-serif, as
    // fontFamilies checks). Assign then spreads the wanted characters over installed fonts of that
    // family.
    for (const PdfFontAssignment& a : PdfFontFinder::Assign(PdfFontFinder::FamilyFor(font), wanted))
        held += a.codePoints.size();
    // True only when the assignments cover as many characters as were wanted. A text with nothing
    // outside Windows-1252 gives 0 of 0 and counts as held.
    return held == wanted.size();
}

// The page content streams only (the font files and Unicode maps are streams too).
QList<QList<QByteArray>> pageStreams(const QByteArray& pdf) {
    QList<QList<QByteArray>> pages;
    for (const QList<QByteArray>& stream : contentStreams(pdf))
        if (stream.value(0) == "BT") pages.append(stream);
    return pages;
}

} // namespace

// Tests the writer on text the standard font cannot show: embedded font subsets, reading them back
// with the tools, and the "?" counts kept in PdfReport.
class TestPdfFonts : public QObject {
    Q_OBJECT
private slots:
    // One row per script, each paired with one of the three fonts. A CR LF inside a text gives
    // more than one expected line, and the form feed row puts its second line on a new page.
    void scriptsReadBack_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // pdftotext's lines
        QTest::newRow("Greek") << "Courier" << QStringLiteral("Καλημέρα κόσμε, ΩΨ")
                               << QStringList{QStringLiteral("Καλημέρα κόσμε, ΩΨ")};
        QTest::newRow("Cyrillic") << "Times-Roman"
                                  << QStringLiteral("Съешь же ещё этих мягких булок\r\nЁлка")
                                  << QStringList{QStringLiteral("Съешь же ещё этих мягких булок"),
                                                 QStringLiteral("Ёлка")};
        QTest::newRow("Polish") << "Arial" << QStringLiteral("Zażółć gęślą jaźń, Łódź")
                                << QStringList{QStringLiteral("Zażółć gęślą jaźń, Łódź")};
        QTest::newRow("Czech") << "Courier"
                               << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")
                               << QStringList{
                                      QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")};
        QTest::newRow("Turkish") << "Times-Roman"
                                 << QStringLiteral(
                                        "Pijamalı hasta yağız şoföre İstanbul'da çabucak güvendi")
                                 << QStringList{QStringLiteral(
                                        "Pijamalı hasta yağız şoföre İstanbul'da çabucak güvendi")};
        QTest::newRow("Vietnamese")
            << "Arial" << QStringLiteral("Tiếng Việt có dấu: đường phố Hà Nội")
            << QStringList{QStringLiteral("Tiếng Việt có dấu: đường phố Hà Nội")};
        QTest::newRow("Chinese") << "Courier" << QStringLiteral("我能吞下玻璃而不伤身体。")
                                 << QStringList{QStringLiteral("我能吞下玻璃而不伤身体。")};
        QTest::newRow("Japanese") << "Times-Roman" << QStringLiteral("いろはにほへと カタカナ 漢字")
                                  << QStringList{QStringLiteral("いろはにほへと カタカナ 漢字")};
        QTest::newRow("mixed with ASCII")
            << "Courier" << QStringLiteral("Price (net): 5 € → 5,50 Ω\\ done")
            << QStringList{QStringLiteral("Price (net): 5 € → 5,50 Ω\\ done")};
        QTest::newRow("form feed")
            << "Courier" << QStringLiteral("Αθήνα\r\n\fΘεσσαλονίκη")
            << QStringList{QStringLiteral("Αθήνα"), QStringLiteral("Θεσσαλονίκη")};
        QTest::newRow("tab") << "Courier"
                             << QStringLiteral("Имя\tЗначение")
                             // pdftotext takes the gap for one between columns
                             << QStringList{QStringLiteral("Имя"), QStringLiteral("Значение")};
    }
    void scriptsReadBack() {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Skipped rather than failed when this machine's fonts cannot cover the text, so which
        // rows run depends on the installed fonts.
        if (!fontsHold(text, font)) QSKIP("no installed font has this script");
        PdfReport report;
        const QByteArray pdf = PdfWriter::ConvertToPDF(text, options(font), nullptr, &report);
        // A script that has a font must need no "?" at all: no character without a font, none
        // dropped for shaping, and no note for standard error.
        QCOMPARE(report.withoutFont, 0);
        QCOMPARE(report.unshaped, 0);
        QVERIFY(report.notes().isEmpty());
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, expected);

        const std::optional<QList<PdfFontRow>> rows = pdfFonts(pdf);
        if (!rows) QSKIP("pdffonts (poppler-utils) is missing");
        int embedded = 0;
        // Every font row besides the standard one must be an embedded subset CID TrueType font
        // with a Unicode map, which is what lets pdftotext read the text back.
        for (const PdfFontRow& row : *rows) {
            if (row.type == QLatin1String("Type 1")) continue; // the standard font
            QCOMPARE(row.type, QStringLiteral("CID TrueType"));
            QVERIFY2(row.embedded && row.subset && row.unicodeMap, qPrintable(row.name));
            // Subset font names start with a tag of six capital letters and a plus sign.
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")).match(row.name).hasMatch(),
                     qPrintable(row.name));
            ++embedded;
        }
        // Every sample has characters outside Windows-1252, so at least one embedded font must
        // appear.
        QVERIFY(embedded >= 1);
    }

    // Lines the standard font can show are written exactly as without the others, and a
    // text without any needs no font of its own.
    void windows1252LinesStayAsTheyWere() {
        // Every character here, including the euro sign and the curly quotes, has a Windows-1252
        // byte, and the tab is expanded to spaces. The standard font can therefore show the whole
        // line.
        const QString plain = QStringLiteral("Hello (world) \u20ac \u201cq\u201d\tcaf\u00e9");
        const QByteArray alone = PdfWriter::ConvertToPDF(plain, options());
        // With no other characters, no Type 0 font is written and the page resources name only F1,
        // object 4.
        QVERIFY(!alone.contains("/Type0"));
        QVERIFY(alone.contains("\r  /Font << /F1 4 0 R >>\r"));

        // One Greek line between two copies of the plain line forces a Type 0 font into the same
        // file.
        const QByteArray mixed = PdfWriter::ConvertToPDF(
            plain + QStringLiteral("\r\n\u0391\u03b2\r\n") + plain, options());
        QVERIFY(mixed.contains("\r/Subtype /Type0\r"));
        const QList<QByteArray> page = pageStreams(mixed).value(0);
        // Element 4 of the plain page is its text line, after BT, the font, the position and the
        // leading. Both copies in the mixed page must match it byte for byte.
        const QByteArray line = pageStreams(alone).value(0).value(4);
        QVERIFY(line.startsWith("T* ("));
        QCOMPARE(page.count(line), 2);
    }

    void missingCharactersAreCounted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("withoutFont");
        QTest::addColumn<int>("unshaped");
        QTest::addColumn<QString>("expected");
        // Unassigned code points: no font has them.
        QTest::newRow("unassigned") << QStringLiteral("a\u0378b\U0010FFFDc") << 2 << 0 << "a?b?c";
        QTest::newRow("half a pair")
            << QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y") << 1 << 0 << "x?y";
        QTest::newRow("Hebrew and Arabic")
            << QStringLiteral("שלום سلام ok") << 0 << 8 << "???? ???? ok";
        // The six code points before the period, including the vowel signs and the virama, each
        // become "?", so the count is 6.
        QTest::newRow("Devanagari") << QStringLiteral("नमस्ते.") << 0 << 6 << "??????.";
    }
    void missingCharactersAreCounted() {
        QFETCH(QString, text);
        QFETCH(int, withoutFont);
        QFETCH(int, unshaped);
        QFETCH(QString, expected);
        PdfReport report;
        const QByteArray pdf = PdfWriter::ConvertToPDF(text, options(), nullptr, &report);
        QCOMPARE(report.withoutFont, withoutFont);
        QCOMPARE(report.unshaped, unshaped);
        // One note per non-zero counter: each of the two comparisons adds 0 or 1.
        QCOMPARE(report.notes().size(), (withoutFont > 0) + (unshaped > 0));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, QStringList{expected});
    }

    void notesCountCharacters() {
        PdfReport report;
        report.withoutFont = 1;
        // The notes carry neither the "pdf: " prefix nor a line end; the command adds both when it
        // writes them to standard error. One character takes the singular wording.
        QCOMPARE(report.notes(),
                 QStringList{"1 character that no installed font has was written as \"?\"."});
        report.withoutFont = 3;
        report.unshaped = 2;
        QCOMPARE(report.notes(),
                 (QStringList{"3 characters that no installed font has were written as \"?\".",
                              "2 characters of right-to-left or Indic scripts were written as "
                              "\"?\": Tavo's PDF writer cannot lay out these scripts yet."}));
    }

    // Lines are cut at the same character count as others; a wide (CJK) character counts
    // as two, and a cut prefers the last break character in the second half.
    void mixedLinesWrap_data() {
        // Courier at the default 10 points holds 86 columns per line. 100 Ω give pieces of 86 and
        // 14. The space at index 60 lies in the second half, so the cut falls after it and the
        // space is in neither expected line. 50 wide characters at two columns each give 43 per
        // piece.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString greek = QString(100, QChar(0x03A9));
        QTest::newRow("hard cut") << greek << QStringList{greek.left(86), greek.mid(86)};
        const QString spaced =
            QString(60, QChar(0x03B1)) + QLatin1Char(' ') + QString(39, QChar(0x03B2));
        QTest::newRow("at a space") << spaced << QStringList{spaced.left(60), spaced.mid(61)};
        const QString wide = QString(50, QChar(0x6F22));
        QTest::newRow("wide") << wide << QStringList{wide.left(43), wide.mid(43)};
    }
    void mixedLinesWrap() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        if (!fontsHold(text, QStringLiteral("Courier"))) QSKIP("no installed font has this script");
        const QByteArray pdf = PdfWriter::ConvertToPDF(text, options());
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, expected);
        const QList<QByteArray> page = pageStreams(pdf).value(0);
        QCOMPARE(page.count("/F1 10 Tf"), 1 + 2 + 1); // page start, after each piece, footer
    }

    // Many lines and pages: the fonts are written once and every page refers to them.
    void pagesShareTheFonts() {
        // 130 lines at 60 per page need 3 pages, holding 60, 60 and 10 lines.
        QStringList lines;
        for (int i = 0; i < 130; ++i)
            lines << QStringLiteral("Γραμμή %1").arg(i);
        const QByteArray pdf = PdfWriter::ConvertToPDF(lines.join("\r\n"), options());
        // However many pages use it, the Greek font is written once.
        QCOMPARE(pdf.count("/Subtype /Type0"), 1);
        QCOMPARE(pageStreams(pdf).size(), 3);
        TAVO_VERIFY_PDF_WITH_TOOLS(
            pdf, QStringList{QStringLiteral("Γραμμή 0"), QStringLiteral("Γραμμή 129")});
    }

    void cancelledConversionGivesNothing() {
        Progress progress;
        // Cancelled before the call starts, so the writer must return an empty array and mark the
        // report, leaving no half-written file.
        progress.cancel();
        PdfReport report;
        const QByteArray pdf = PdfWriter::ConvertToPDF(QStringLiteral("Καλημέρα\r\nabc"), options(),
                                                       &progress, &report);
        QVERIFY(pdf.isEmpty());
        QVERIFY(report.cancelled);
    }

    void progressReachesTheEnd() {
        Progress progress;
        // 1000 lines of 6 characters each make 6000. done may fall short of the total by up to one
        // such line.
        const QString text = QStringLiteral("line\r\n").repeated(1000);
        const QByteArray pdf = PdfWriter::ConvertToPDF(text, options(), &progress);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(progress.total.load(), text.size());
        QVERIFY(progress.done.load() >= text.size() - 6);
    }

    // Maps each of the three PDF font names to the generic family the font finder searches.
    void fontFamilies_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("family");
        QTest::newRow("Courier") << "Courier"
                                 << "monospace";
        QTest::newRow("Arial") << "Arial"
                               << "sans-serif";
        QTest::newRow("Times-Roman") << "Times-Roman"
                                     << "serif";
    }
    void fontFamilies() {
        QFETCH(QString, font);
        QFETCH(QString, family);
        QCOMPARE(PdfFontFinder::FamilyFor(font), family);
    }
};

QTEST_GUILESS_MAIN(TestPdfFonts)
#include "tst_pdffonts.moc"
