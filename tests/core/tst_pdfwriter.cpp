// The PDF writer: layout numbers, the file's byte format, paging, wrapping and escapes.
// Every file written here is also checked with qpdf and pdftotext.
#include "PdfChecks.h"
#include "TestPaths.h"
#include "pdf/PdfWriter.h"

#include <QFile>
#include <QtTest>

#include <limits>

using namespace tavo;

namespace {

// Sizes are in points and page sides in inches, at 72 points to the inch. The constant date and
// creator make every run write the same bytes, so the fixture and the exact-offset checks can
// hold.
PdfOptions options(const QString& font = QStringLiteral("Courier"), int size = 10,
                   float width = 8.5f, float height = 11.0f) {
    PdfOptions o;
    o.sFontName = font;
    o.FontPointSize = size;
    o.sPageWidth = width;
    o.sPageHeight = height;
    o.creationDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    o.creator = QStringLiteral("Tavo v1.6.2");
    return o;
}

// Writes the text with no progress or report, which is all most tests here need.
QByteArray convert(const QString& text, const PdfOptions& o = options()) {
    return PdfWriter::ConvertToPDF(text, o);
}

QStringList numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// What the shown strings of all pages read as, escapes undone.
QStringList unescaped(const QList<QByteArray>& shown) {
    // Each backslash is dropped and the byte after it kept, so f\(x\) reads f(x) and a\\b reads
    // a\b; a backslash at the very end stays. Latin-1 keeps one QChar per byte, so bytes above 127
    // come back as the Latin-1 code points of the same value.
    QStringList out;
    for (QByteArray s : shown) {
        QByteArray plain;
        for (qsizetype i = 0; i < s.size(); ++i) {
            // Skipping past the escaped byte keeps an escaped backslash from escaping the one
            // after it.
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            plain += s[i];
        }
        out << QString::fromLatin1(plain);
    }
    return out;
}

// An unreadable fixture gives an empty array, which the caller's isEmpty check turns into a
// failure rather than a comparison with nothing.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(TAVO_FIXTURES_DIR "/pdf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Tests the writer's layout numbers, byte format, and line and page breaking, mostly through the
// PdfChecks helpers that split the output into streams and shown lines.
class TestPdfWriter : public QObject {
    Q_OBJECT
private slots:
    // The leading is 1.2 times the size. Lines per page are (height - 72) / leading, so at 10
    // points 720 / 12 = 60 lines fit on a 792-point page and 936 / 12 = 78 on 1008. Courier's
    // columns are width × 1.4 / size, so 612 × 1.4 / 10 = 85.68 rounds to 86.
    void layoutTable_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("leading");
        QTest::addColumn<int>("lines792");
        QTest::addColumn<int>("lines1008");
        QTest::addColumn<int>("courier");
        QTest::addColumn<int>("arial");
        QTest::addColumn<int>("times");
        QTest::newRow("8") << 8 << QByteArray("9.6") << 75 << 98 << 107 << 122 << 138;
        QTest::newRow("10") << 10 << QByteArray("12") << 60 << 78 << 86 << 98 << 110;
        QTest::newRow("12") << 12 << QByteArray("14.4") << 50 << 65 << 71 << 82 << 92;
        QTest::newRow("14") << 14 << QByteArray("16.8") << 43 << 56 << 61 << 70 << 79;
        QTest::newRow("16") << 16 << QByteArray("19.2") << 38 << 49 << 54 << 61 << 69;
        QTest::newRow("18") << 18 << QByteArray("21.6") << 33 << 43 << 48 << 54 << 61;
        QTest::newRow("20") << 20 << QByteArray("24") << 30 << 39 << 43 << 49 << 55;
    }
    void layoutTable() {
        QFETCH(int, size);
        QFETCH(QByteArray, leading);
        QFETCH(int, lines792);
        QFETCH(int, lines1008);
        QFETCH(int, courier);
        QFETCH(int, arial);
        QFETCH(int, times);
        // The default 8.5 by 11 inches makes a 612 by 792 point page.
        const PdfLayout letter = PdfLayout::of(options(QStringLiteral("Courier"), size));
        QCOMPARE(letter.leadingText(), leading);
        QCOMPARE(letter.linesPerPage, lines792);
        QCOMPARE(letter.charsPerLine, courier);
        QCOMPARE(PdfLayout::of(options(QStringLiteral("Courier"), size, 8.5f, 14.0f)).linesPerPage,
                 lines1008);
        QCOMPARE(PdfLayout::of(options(QStringLiteral("Arial"), size)).charsPerLine, arial);
        QCOMPARE(PdfLayout::of(options(QStringLiteral("Times-Roman"), size)).charsPerLine, times);
        // The content stream carries the same numbers.
        const QList<QList<QByteArray>> stream =
            contentStreams(convert(QString(), options("Courier", size)));
        QCOMPARE(stream.value(0).value(3), leading + " TL");
    }

    // Halves go to the even neighbour; font names are compared without case and anything
    // unknown is Times-Roman.
    void layoutRounding_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("widthPoints");
        QTest::addColumn<int>("heightPoints");
        QTest::addColumn<QString>("baseFont");
        QTest::addColumn<int>("charsPerLine");
        QTest::addColumn<int>("linesPerPage");
        // 75 x 1.4 / 10 = 10.5 and (102 - 72) / 12 = 2.5; 25 x 1.4 / 10 = 3.5 and 42 / 12 = 3.5.
        QTest::newRow("halves down") << "Courier" << 10 << 75 << 102 << "Courier" << 10 << 2;
        QTest::newRow("halves up") << "courier" << 10 << 25 << 114 << "Courier" << 4 << 4;
        // Upper case still picks Arial. An unknown name falls back to Times-Roman and takes its
        // column count, 110 at 10 points.
        QTest::newRow("ARIAL") << "ARIAL" << 10 << 612 << 792 << "Arial" << 98 << 60;
        QTest::newRow("unknown") << "Helvetica" << 10 << 612 << 792 << "Times-Roman" << 110 << 60;
    }
    void layoutRounding() {
        QFETCH(QString, font);
        QFETCH(int, size);
        QFETCH(int, widthPoints);
        QFETCH(int, heightPoints);
        QFETCH(QString, baseFont);
        QFETCH(int, charsPerLine);
        QFETCH(int, linesPerPage);
        // Points divided by 72 give inches, so the layout must give back the row's whole point
        // sizes despite float rounding.
        const PdfLayout layout =
            PdfLayout::of(options(font, size, widthPoints / 72.0f, heightPoints / 72.0f));
        QCOMPARE(layout.pageWidth, widthPoints);
        QCOMPARE(layout.pageHeight, heightPoints);
        QCOMPARE(layout.baseFont, baseFont);
        QCOMPARE(layout.charsPerLine, charsPerLine);
        QCOMPARE(layout.linesPerPage, linesPerPage);
    }

    // On a 612 by 792 page the text starts at x 50, y 752, with its parentheses escaped. The page
    // number is then shown at x 306, half the width, and y 25; the Tf after it belongs to the
    // footer.
    void workedExampleContentStream() {
        const QByteArray pdf = convert(QStringLiteral("Hello (world)"));
        const QList<QList<QByteArray>> streams = contentStreams(pdf);
        QCOMPARE(streams.size(), 1);
        const QList<QByteArray> expected{"BT",
                                         "/F1 10 Tf",
                                         "1 0 0 1 50 752 Tm",
                                         "12 TL",
                                         "T* (Hello \\(world\\)) Tj",
                                         "1 0 0 1 306 25 Tm",
                                         "(1) Tj",
                                         "/F1 10 Tf",
                                         "ET"};
        QCOMPARE(streams[0], expected);
        // pdftotext must read the line and then the page number, in that order.
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, QStringList{"Hello (world)", "1"});
    }

    // The whole file, byte for byte: header, object order, CR line ends, the one CR LF
    // after "stream", the Length object, the cross-reference table and the trailer.
    void workedExampleWholeFile() {
        // Any change to the written bytes makes this fail until the fixture is written again. The
        // constant date and creator from options() keep the output stable between runs and builds.
        const QByteArray expected = fixture(QStringLiteral("hello_courier10.pdf"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(convert(QStringLiteral("Hello (world)")), expected);
    }

    void headerAndInformation() {
        PdfOptions o = options();
        o.sAuthor = QStringLiteral("Ann (A.) Author");
        o.sTitle = QStringLiteral("C:\\docs\\report");
        o.sSubject = QStringLiteral("caf\u00e9 \u20ac");
        o.sKeywords = QStringLiteral("one) two(");
        const QByteArray pdf = convert(QStringLiteral("x"), o);
        // The header, then a comment line of bytes above 127, then object 1, the information
        // dictionary, which comes first in the file.
        QVERIFY(pdf.startsWith("%PDF-1.2\r%\xE2\xE3\xCF\xD3\r1 0 obj\r<<\r"));
        const QList<QByteArray> lines = pdfLines(pdf);
        const QList<QByteArray> info = lines.mid(3, 9);
        // Producer repeats the creator, the title's backslashes are doubled, and the keywords'
        // unbalanced parentheses are escaped. The subject holds é and €, so it becomes UTF-16BE
        // hex with a FEFF mark.
        const QList<QByteArray> expected{"<<",
                                         "/Author (Ann \\(A.\\) Author)",
                                         "/CreationDate (D:20240305140709)",
                                         "/Creator (Tavo v1.6.2)",
                                         "/Producer (Tavo v1.6.2)",
                                         "/Title (C:\\\\docs\\\\report)",
                                         "/Subject <FEFF00630061006600E9002020AC>",
                                         "/Keywords (one\\) two\\()",
                                         ">>"};
        QCOMPARE(info, expected);
        // startxref must give the offset of the cross-reference table, and the file ends in a bare
        // CR.
        QVERIFY(pdf.endsWith("\rstartxref\r" + QByteArray::number(startXref(pdf)) + "\r%%EOF\r"));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, QStringList{"x"});
    }

    // Regression: information strings were written in Windows-1252, which readers take as
    // PDFDocEncoding, where 80..9F differ: "Tests \\ €" read as "Tests \\ •". A string
    // with anything but printable ASCII is written as UTF-16BE with its byte-order mark.
    void informationOutsideAsciiIsUtf16_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("read"); // what pdfinfo shows
        // The row helper expects pdfinfo to read back exactly the subject given; only the lone
        // surrogate row below reads back differently.
        const auto row = [](const char* name, const QString& subject, const char* written) {
            QTest::newRow(name) << subject << QByteArray(written) << subject;
        };
        row("euro", QStringLiteral("Tests \\ \u20ac"),
            "<FEFF005400650073007400730020005C002020AC>");
        row("Latin-1", QStringLiteral("caf\u00e9"), "<FEFF00630061006600E9>");
        row("quotes", QStringLiteral("\u201cq\u201d \u2013"), "<FEFF201C0071201D00202013>");
        // U+0081 and the tab are not printable ASCII either, so they also take the UTF-16 form.
        row("C1 control", QStringLiteral("\u0081"), "<FEFF0081>");
        row("tab", QStringLiteral("a\tb"), "<FEFF006100090062>");
        // A character beyond U+FFFF is written as its surrogate pair.
        row("pair", QStringLiteral("\U0001F600"), "<FEFFD83DDE00>");
        row("Japanese", QStringLiteral("\u65e5\u672c"), "<FEFF65E5672C>");
        // A lone high surrogate is written as FFFD and reads back as U+FFFD, followed by the x.
        QTest::newRow("half a pair") << QString(QChar(0xD83D)) + QLatin1Char('x')
                                     << QByteArray("<FEFFFFFD0078>") << QStringLiteral("\ufffdx");
        // Printable ASCII stays a literal string, byte for byte.
        row("ASCII", QStringLiteral("a (b) \\ ~"), "(a \\(b\\) \\\\ ~)");
        // An empty subject still writes the entry, as an empty literal string.
        row("empty", QString(), "()");
    }
    void informationOutsideAsciiIsUtf16() {
        QFETCH(QString, subject);
        QFETCH(QByteArray, written);
        QFETCH(QString, read);
        PdfOptions o = options();
        o.sSubject = subject;
        const QByteArray pdf = convert(QStringLiteral("x"), o);
        QVERIFY2(pdf.contains("\r/Subject " + written + "\r"), pdfLines(pdf).value(9).constData());
        const PdfToolReport report = inspectWithTools(pdf);
        if (!report.toolsFound) QSKIP("pdfinfo is needed (package poppler-utils)");
        QVERIFY2(report.qpdfClean, qPrintable(report.log));
        QCOMPARE(report.info.value(QStringLiteral("Subject")), read);
    }

    // CreatorText is built from the version macros. The options() helper sets a constant creator
    // instead, so this test clears it to see the Producer entry fall back to CreatorText.
    void creatorIsThisBuild() {
        QCOMPARE(PdfWriter::CreatorText(), QStringLiteral("Tavo v%1.%2.%3")
                                               .arg(TAVO_VERSION_MAJOR)
                                               .arg(TAVO_VERSION_MINOR)
                                               .arg(TAVO_VERSION_PATCH));
        PdfOptions o = options();
        o.creator.clear();
        QVERIFY(convert(QString(), o)
                    .contains("/Producer (" + PdfWriter::CreatorText().toLatin1() + ")\r"));
    }

    // An empty text makes one page with no shown lines, only its footer number, and the page tree
    // counts 1.
    void emptyTextIsOnePageWithItsNumber() {
        const QByteArray pdf = convert(QString());
        const QList<QList<QByteArray>> streams = contentStreams(pdf);
        QCOMPARE(streams.size(), 1);
        QVERIFY(streams[0].contains("(1) Tj"));
        QCOMPARE(shownLines(pdf)[0].size(), 0);
        QVERIFY(pdf.contains("/Count 1\r"));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, QStringList{"1"});
    }

    // At 60 lines per page, the 61st line goes alone to page two. Page objects come 3 apart, so
    // the kids are 7 and 10, and the second content stream shows page number 2.
    void sixtyOneLinesMakeTwoPages() {
        const QStringList lines = numberedLines(61);
        const QByteArray pdf = convert(lines.join(QStringLiteral("\r\n")));
        const QList<QList<QByteArray>> pages = shownLines(pdf);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].size(), 60);
        QCOMPARE(pages[1], QList<QByteArray>{"line 61"});
        QVERIFY(pdf.contains("\r/Count 2\r"));
        QVERIFY(pdf.contains("\r/Kids [ 7 0 R 10 0 R ]\r"));
        QVERIFY(contentStreams(pdf)[1].contains("(2) Tj"));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, lines);
    }

    // Courier at 10 points cuts at 86 characters. A break character is used only at index 42 or
    // later: the comma at index 41 is ignored and the hard cut made, while the quote at index 42
    // gives a first piece of 43.
    void longLinesAreCut_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("pieces");
        const QString hundred(100, QLatin1Char('a'));
        QTest::newRow("hard cut after 86")
            << hundred << QStringList{hundred.left(86), hundred.left(14)};
        QString spaced = hundred;
        // The space at index 59 is the last break character, so the first piece is 60 long and
        // keeps the space at its end.
        spaced[59] = QLatin1Char(' ');
        QTest::newRow("after the space at 60")
            << spaced << QStringList{spaced.left(60), spaced.mid(60)};
        QString early = hundred;
        early[41] = QLatin1Char(',');
        QTest::newRow("break before 43 ignored")
            << early << QStringList{early.left(86), early.mid(86)};
        QString half = hundred;
        half[42] = QLatin1Char('"');
        QTest::newRow("break at 43 used") << half << QStringList{half.left(43), half.mid(43)};
        const QString twice(200, QLatin1Char('b'));
        // 200 characters give two full pieces of 86, leaving 200 - 172 = 28.
        QTest::newRow("two cuts") << twice
                                  << QStringList{twice.left(86), twice.left(86), twice.left(28)};
    }
    void longLinesAreCut() {
        QFETCH(QString, line);
        QFETCH(QStringList, pieces);
        const QByteArray pdf = convert(line);
        QCOMPARE(unescaped(shownLines(pdf).value(0)), pieces);
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, pieces);
    }

    void everyBreakCharacterBreaks() {
        const QString breaks = QStringLiteral("*&^%$#,. ;<=>[])}!\"");
        // The cut falls right after the break character at index 69, giving a first piece of 70.
        for (const QChar c : breaks) {
            QString line(100, QLatin1Char('a'));
            line[69] = c;
            const QStringList shown = unescaped(shownLines(convert(line)).value(0));
            QVERIFY2(shown.value(0) == line.left(70), qPrintable(QString(c)));
        }
        QString noBreak(100, QLatin1Char('a'));
        // A hyphen is not a break character, so the line falls back to the hard cut at 86.
        noBreak[69] = QLatin1Char('-');
        QCOMPARE(unescaped(shownLines(convert(noBreak)).value(0)).value(0), noBreak.left(86));
    }

    // A wrapped line counts once for each piece and once more.
    void wrappedLinesCountOneExtra() {
        // 57 lines plus 3 counts for the wrapped line fill the 60 of a page, so page one shows 59
        // pieces and "next" opens page two.
        QStringList lines = numberedLines(57);
        lines << QString(100, QLatin1Char('w')); // two pieces, three counts: 58, 59, 60
        lines << QStringLiteral("next");
        const QList<QList<QByteArray>> pages = shownLines(convert(lines.join("\r\n")));
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].size(), 59);
        QCOMPARE(pages[1], QList<QByteArray>{"next"});
    }

    // Backslashes and parentheses are escaped, leading and trailing spaces and tabs are trimmed,
    // and an all-blank line still gives one empty shown string. Windows-1252 characters become
    // their single bytes.
    void escapesAndTrimming_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("backslash doubled") << "a\\b" << QByteArray("a\\\\b");
        QTest::newRow("parentheses") << "f(x)" << QByteArray("f\\(x\\)");
        QTest::newRow("spaces trimmed") << "    indented text   " << QByteArray("indented text");
        QTest::newRow("tabs trimmed as spaces") << "\tx\t" << QByteArray("x");
        QTest::newRow("blank") << "     " << QByteArray();
        QTest::newRow("Windows-1252")
            << "caf\u00e9 \u20ac \u2019" << QByteArray("caf\xE9 \x80 \x92");
        QTest::newRow("C1 kept byte") << "\u0081" << QByteArray("\x81");
        // Characters no installed font has: unassigned, private use, a C1 control.
        QTest::newRow("outside becomes ?") << "\u0378\u0379 \u0080" << QByteArray("?? ?");
        QTest::newRow("pair is one ?") << "a\U0010FFFDb" << QByteArray("a?b");
    }
    void escapesAndTrimming() {
        QFETCH(QString, line);
        QFETCH(QByteArray, shown);
        // Each line must give exactly one shown string on the first page.
        QCOMPARE(shownLines(convert(line)).value(0), QList<QByteArray>{shown});
    }

    // Regression: a hard cut could leave a backslash at the end of a piece, parted from
    // the character it escapes, which made the piece swallow its closing parenthesis.
    void hardCutKeepsEscapesWhole_data() {
        // Each line needs a cut and puts an escape at or across the 86-byte mark, where a piece
        // could end between a backslash and the byte it escapes.
        QTest::addColumn<QString>("line");
        const QString a85(85, QLatin1Char('a'));
        QTest::newRow("paren at 86") << a85 + QStringLiteral("(") + QString(30, QLatin1Char('b'));
        QTest::newRow("backslash at 86")
            << a85 + QStringLiteral("\\") + QString(30, QLatin1Char('b'));
        QTest::newRow("backslashes") << QString(120, QLatin1Char('\\'));
        QTest::newRow("escaped backslash at 86") << QString(84, QLatin1Char('a')) +
                                                        QStringLiteral("\\(") +
                                                        QString(30, QLatin1Char('b'));
        QTest::newRow("parens") << QString(60, QLatin1Char('(')) + QString(60, QLatin1Char('a'));
    }
    void hardCutKeepsEscapesWhole() {
        QFETCH(QString, line);
        const QByteArray pdf = convert(line);
        const QList<QByteArray> shown = shownLines(pdf).value(0);
        // The run of backslashes at the end of each piece must be even, so that none escapes the
        // closing parenthesis. No piece may pass 86 bytes once escaped.
        QVERIFY(shown.size() >= 2);
        for (const QByteArray& piece : shown) {
            int run = 0;
            while (run < piece.size() && piece[piece.size() - 1 - run] == '\\')
                ++run;
            QVERIFY2(run % 2 == 0, piece.constData());
            QVERIFY(piece.size() <= 86);
        }
        // Joined back together, the unescaped pieces must give the line exactly, with no character
        // lost or doubled at a cut.
        QCOMPARE(unescaped(shown).join(QString()), line);
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, unescaped(shown));
    }

    void formFeedsStartPages() {
        // The form feed line stays in the text as a shown string of its own and opens page two.
        // pdftotext reads each page's number after its text.
        const QByteArray pdf = convert(QStringLiteral("one\r\n\f\r\ntwo"));
        const QList<QList<QByteArray>> pages = shownLines(pdf);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0], QList<QByteArray>{"one"});
        QCOMPARE(pages[1], (QList<QByteArray>{"\f", "two"}));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, (QStringList{"one", "1", "two", "2"}));

        // A form feed at the start of a line moves that line to the next page, so the first page
        // stays empty.
        const QList<QList<QByteArray>> leading = shownLines(convert(QStringLiteral("\fstart")));
        QCOMPARE(leading.size(), 2);
        QVERIFY(leading[0].isEmpty());
        QCOMPARE(leading[1], QList<QByteArray>{"\fstart"});
    }

    // Regression: after every wrapped piece the rest of the line was searched for a form
    // feed, so each piece before the one holding it started a page of its own (a line of
    // 1,000 characters ending in a form feed made 13 pages), and a long line took time
    // growing with the square of its length.
    void formFeedBreaksOnlyItsPiece_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("piecesPerPage");
        const QString a(1000, QLatin1Char('a'));
        const QChar ff(u'\f');
        // Hard cuts every 86 characters: pieces start at 0, 86, 172, 258, ...
        QTest::newRow("ends in a form feed") << a.left(999) + ff << QList<int>{11, 1};
        // The form feed at index 300 falls in the piece starting at 258. Three pieces stay on page
        // one, and the remaining 343 characters make four.
        QTest::newRow("in the fourth piece") << a.left(300) + ff + a.left(300) << QList<int>{3, 4};
        // The form feeds at 100 and 301 lie in the pieces starting at 86 and 258, so the pages
        // hold 1, 2 and 1 pieces.
        QTest::newRow("two") << a.left(100) + ff + a.left(200) + ff + a.left(10)
                             << QList<int>{1, 2, 1};
        // Both form feeds, at 100 and 111, lie in the piece starting at 86, which breaks the page
        // only once.
        QTest::newRow("two in one piece")
            << a.left(100) + ff + a.left(10) + ff + a.left(100) << QList<int>{1, 2};
        // As for a short line: the page before it stays empty.
        QTest::newRow("starts with one") << ff + a.left(200) << QList<int>{0, 3};
    }
    void formFeedBreaksOnlyItsPiece() {
        QFETCH(QString, line);
        QFETCH(QList<int>, piecesPerPage);
        const QByteArray pdf = convert(line);
        const QList<QList<QByteArray>> pages = shownLines(pdf);
        QList<int> counts;
        QStringList pieces;
        for (const QList<QByteArray>& page : pages) {
            // Counts the pieces on each page and collects their text, to check that nothing is
            // lost across the breaks.
            counts << int(page.size());
            pieces += unescaped(page);
        }
        QCOMPARE(counts, piecesPerPage);
        QCOMPARE(pieces.join(QString()), line);
        // The page tree's count must match the number of pages produced.
        QVERIFY(pdf.contains("\r/Count " + QByteArray::number(piecesPerPage.size()) + "\r"));
        // With an empty list, the tools check only the file's structure.
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, QStringList());
    }

    // Regression: tabs went into the shown strings as they were, and the fonts show them
    // as nothing ("Atabseparatedline"). They become spaces to the editor's tab stops,
    // every 8 columns, before the line is cut.
    void tabsExpandToTabStops_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<QByteArray>>("shown");
        QTest::newRow("words") << "A\ttab\tseparated\tline"
                               << QList<QByteArray>{"A       tab     separated       line"};
        // A tab at column 8 goes to the next stop, 16, so it gives a full 8 spaces.
        QTest::newRow("at a stop") << "abcdefgh\tx" << QList<QByteArray>{"abcdefgh        x"};
        // A "?" takes one column, so 7 spaces follow it. In the next row the surrogate pair also
        // takes one column, leaving 6 spaces.
        QTest::newRow("after a ?") << "\u0378\tx" << QList<QByteArray>{"?       x"};
        QTest::newRow("pair is one column") << "a\U0010FFFD\tb" << QList<QByteArray>{"a?      b"};
        // Two tabs after one character give 7 spaces up to column 8 and 8 more up to 16.
        QTest::newRow("two in a row") << "a\t\tb" << QList<QByteArray>{"a               b"};
        // 97 columns once expanded: cut after the space at 86.
        QTest::newRow("cut after expanding")
            << "x" + QString(12, QLatin1Char('\t')) + "y"
            << QList<QByteArray>{"x" + QByteArray(85, ' '), QByteArray(10, ' ') + "y"};
    }
    void tabsExpandToTabStops() {
        QFETCH(QString, line);
        QFETCH(QList<QByteArray>, shown);
        const QByteArray pdf = convert(line);
        QCOMPARE(shownLines(pdf).value(0), shown);
        // pdftotext takes a gap of several spaces for one between columns: word by word.
        QStringList words;
        for (const QByteArray& piece : shown)
            words += QString::fromLatin1(piece).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, words);
    }

    // Every object's offset in the table points at "n 0 obj", startxref at "xref", each
    // entry is 20 bytes, and each Length object holds its stream's length.
    void crossReferencePointsAtObjects() {
        // 130 lines make 3 pages. 6 objects besides the pages, plus 3 for each page, give 15
        // objects in the table.
        const QByteArray pdf = convert(numberedLines(130).join("\r\n"));
        const QMap<int, qsizetype> offsets = xrefOffsets(pdf);
        QCOMPARE(offsets.size(), 6 + 3 * 3);
        for (auto it = offsets.begin(); it != offsets.end(); ++it) {
            const QByteArray head = QByteArray::number(it.key()) + " 0 obj\r";
            QVERIFY2(pdf.mid(it.value(), head.size()) == head, head.constData());
            // Each object starts either at the start of the file or right after a CR.
            QVERIFY(it.value() == 0 || pdf[it.value() - 1] == '\r');
        }
        const qsizetype table = startXref(pdf);
        // The table lists 16 entries, including object 0.
        QCOMPARE(pdf.mid(table, 10), QByteArray("xref\r0 16\r"));
        const qsizetype entries = pdf.indexOf("0000000000 65535 f \r", table);
        // The free entry for object 0 opens the list, and 16 entries of 20 bytes each end exactly
        // where the trailer begins.
        QCOMPARE(pdf.indexOf("trailer\r", entries) - entries, qsizetype(20 * 16));
        QVERIFY(pdf.contains("\r/Size 16\r/Root 2 0 R\r/Info 1 0 R\r>>\r"));

        for (int page = 0; page < 3; ++page) {
            // Page k's content stream is object 8 + 3k and its Length object is the next one.
            // Together with the page object before them, each page takes three objects.
            const int contents = 8 + 3 * page;
            // The stream data starts after "stream" and its CR LF, 8 bytes in all, and ends where
            // "endstream" begins.
            const qsizetype start = pdf.indexOf("stream\r\n", offsets[contents]) + 8;
            const qsizetype end = pdf.indexOf("endstream\r", start);
            const qsizetype lengthAt = offsets[contents + 1];
            const QByteArray lengthObject =
                pdf.mid(lengthAt, pdf.indexOf("endobj", lengthAt) - lengthAt);
            // The Length object holds only the byte count and a CR before "endobj".
            QCOMPARE(lengthObject, QByteArray::number(contents + 1) + " 0 obj\r" +
                                       QByteArray::number(end - start) + "\r");
        }
        // Object order in the file: 1, 4, 5, 6, the pages' objects, then 2 and 3.
        QList<int> order = offsets.keys();
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return offsets[a] < offsets[b]; });
        QCOMPARE(order, (QList<int>{1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 3}));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, numberedLines(130));
    }

    // Sides are inches times 72, rounded to whole points: 8.25 gives 594, 8.3 gives 597.6 and so
    // 598, and 8.3333 gives 600. The footer sits at half the width, so 601 points give 300.5,
    // written with its decimal. Rotation changes /Rotate only, not the media box.
    void pageSizesAndRotation_data() {
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QByteArray>("mediaBox");
        QTest::addColumn<QByteArray>("footer");
        QTest::newRow("letter") << 8.5f << 11.0f << 0 << QByteArray("[ 0 0 612 792 ]")
                                << QByteArray("1 0 0 1 306 25 Tm");
        QTest::newRow("legal") << 8.5f << 14.0f << 90 << QByteArray("[ 0 0 612 1008 ]")
                               << QByteArray("1 0 0 1 306 25 Tm");
        QTest::newRow("ledger") << 14.0f << 11.0f << 180 << QByteArray("[ 0 0 1008 792 ]")
                                << QByteArray("1 0 0 1 504 25 Tm");
        QTest::newRow("odd width") << 8.25f << 11.0f << 270 << QByteArray("[ 0 0 594 792 ]")
                                   << QByteArray("1 0 0 1 297 25 Tm");
        QTest::newRow("half point") << 8.3f << 11.0f << 0 << QByteArray("[ 0 0 598 792 ]")
                                    << QByteArray("1 0 0 1 299 25 Tm");
        QTest::newRow("odd points") << 8.3333f << 11.0f << 0 << QByteArray("[ 0 0 600 792 ]")
                                    << QByteArray("1 0 0 1 300 25 Tm");
        QTest::newRow("odd half") << float(601.0 / 72.0) << 11.0f << 0
                                  << QByteArray("[ 0 0 601 792 ]")
                                  << QByteArray("1 0 0 1 300.5 25 Tm");
    }
    void pageSizesAndRotation() {
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(int, rotation);
        QFETCH(QByteArray, mediaBox);
        QFETCH(QByteArray, footer);
        PdfOptions o = options(QStringLiteral("Courier"), 10, width, height);
        o.Rotation = rotation;
        const QByteArray pdf = convert(QStringLiteral("text"), o);
        QVERIFY(pdf.contains("\r/MediaBox " + mediaBox + "\r"));
        QVERIFY(pdf.contains("\r/Rotate " + QByteArray::number(rotation) + "\r"));
        QVERIFY(contentStreams(pdf)[0].contains(footer));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, QStringList{"text"});
    }

    // Regression: the writer's tables held 5000 objects, so a document of more than 1664
    // pages failed part way.
    void noPageLimit() {
        // 1700 pages of 60 lines make 102000 lines and 6 + 3 × 1700 = 5106 objects.
        const QStringList lines = numberedLines(1700 * 60);
        const QByteArray pdf = convert(lines.join("\r\n"));
        QVERIFY(pdf.contains("\r/Count 1700\r"));
        QCOMPARE(xrefOffsets(pdf).size(), 6 + 3 * 1700);
        const QList<QList<QByteArray>> pages = shownLines(pdf);
        QCOMPARE(pages.size(), 1700);
        QCOMPARE(pages.last().last(), QByteArray("line 102000"));
        // Only the last 100 lines are read back through the tools.
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, lines.mid(lines.size() - 100));
    }

    // Sizes the dialog never offers still end: a page too short for one line gives every
    // line a page of its own, a font too big for one character still shows one per piece.
    void extremeSizesEnd() {
        // Lines per page come from the height less 72, so a page 72 points high has no room for a
        // line. The two lines then give three pages.
        const QByteArray tiny =
            convert(QStringLiteral("a\r\nb"), options(QStringLiteral("Courier"), 10, 8.5f, 1.0f));
        QCOMPARE(shownLines(tiny).size(), 3);
        const QByteArray huge =
            convert(QStringLiteral("ab\\"), options(QStringLiteral("Courier"), 32767, 8.5f, 11.0f));
        // 612 × 1.4 / 32767 is far below one, yet a line still holds one character, so the text is
        // cut one character at a time.
        QCOMPARE(PdfLayout::of(options(QStringLiteral("Courier"), 32767)).charsPerLine, 1);
        QStringList pieces;
        for (const QList<QByteArray>& page : shownLines(huge))
            pieces += unescaped(page);
        // The trailing backslash must come through whole, even in a piece of its own.
        QCOMPARE(pieces.join(QString()), QStringLiteral("ab\\"));
        // The page is too small for the text to sit apart from the page numbers: only
        // the structure is checked.
        TAVO_VERIFY_PDF_WITH_TOOLS(tiny, QStringList());
    }

    // Regression: the characters per line of a huge page did not fit an int and came out
    // negative, and the cut of every line then reached far past its end. A page's height
    // far below zero wrapped round to a huge line count the same way.
    void hugePagesStayInRange_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<int>("charsPerLine");
        QTest::addColumn<int>("pages");
        const int most = std::numeric_limits<int>::max();
        // At 1 point, both the Courier and the Times-Roman counts pass the int range and are held
        // at its largest value.
        QTest::newRow("Courier 1pt") << "Courier" << 1 << 1.0e9f << 11.0f << most << 1;
        QTest::newRow("Times 1pt") << "Times-Roman" << 1 << 3.0e7f << 11.0f << most << 1;
        // 1.0e9 inches is far beyond the int range in points. The expected 300647711 is 2147483647
        // × 1.4 / 10 rounded, so the width itself is held at the largest int before the division.
        QTest::newRow("Courier 10pt") << "Courier" << 10 << 1.0e9f << 11.0f << 300647711 << 1;
        // Every line on a page of its own, as on any page too short for one line.
        QTest::newRow("far below zero") << "Courier" << 10 << 8.5f << -1.0e9f << 86 << 3;
    }
    void hugePagesStayInRange() {
        QFETCH(QString, font);
        QFETCH(int, size);
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(int, charsPerLine);
        QFETCH(int, pages);
        const PdfOptions o = options(font, size, width, height);
        QCOMPARE(PdfLayout::of(o).charsPerLine, charsPerLine);
        const QString text = QStringLiteral("first line (of two)\r\nsecond");
        // However large or small the counts, both lines must come through whole and in order.
        const QList<QList<QByteArray>> shown = shownLines(convert(text, o));
        QCOMPARE(shown.size(), pages);
        QStringList lines;
        for (const QList<QByteArray>& page : shown)
            lines += unescaped(page);
        QCOMPARE(lines, (QStringList{"first line (of two)", "second"}));
    }

    // One row for each font the writer knows, each at a different size.
    void fontsPassTheTools_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::newRow("Courier 8") << "Courier" << 8;
        QTest::newRow("Times-Roman 12") << "Times-Roman" << 12;
        QTest::newRow("Arial 20") << "Arial" << 20;
    }
    void fontsPassTheTools() {
        QFETCH(QString, font);
        QFETCH(int, size);
        const QStringList lines{QStringLiteral("The quick brown fox"),
                                QStringLiteral("jumps over (the) lazy dog \\ 42"),
                                QStringLiteral("caf\u00e9")};
        const QByteArray pdf = convert(lines.join("\r\n"), options(font, size));
        // The font name is written as the base font, and the size appears in the Tf operator of
        // the first page.
        QVERIFY(pdf.contains("\r/BaseFont /" + font.toLatin1() + "\r"));
        QVERIFY(contentStreams(pdf)[0].contains("/F1 " + QByteArray::number(size) + " Tf"));
        TAVO_VERIFY_PDF_WITH_TOOLS(pdf, lines);
    }
};

QTEST_GUILESS_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
