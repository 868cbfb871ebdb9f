#include "pdf/PdfWriter.h"

#include "core/LeadingNumber.h"
#include "core/Progress.h"
#include "pdf/PdfFontSet.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tavo {

namespace {

// Where a line too long for the page may be cut: after one of these.
constexpr std::string_view kBreakCharacters = "*&^%$#,. ;<=>[])}!\"";

// The editor's tab stops: the control's default of every 8 columns, which Tavo keeps.
constexpr size_t kTabStop = 8;

// num / den rounded to the nearest whole number, halves to the even one (den > 0). Exact,
// so the table values never depend on how a decimal like 1.2 is stored.
qint64 divideHalfEven(qint64 num, qint64 den) {
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

int pointsOf(float inches) {
    return RoundHalfEven(double(inches) * 72.0);
}

QByteArray decimal(qint64 value) {
    return QByteArray::number(value);
}

// Where a piece of s longer than cpl ends: after the last break character among its first
// cpl characters, unless that is in the first half; otherwise a hard cut at cpl.
size_t cutPoint(std::string_view s, size_t cpl) {
    size_t head = cpl;
    for (size_t i = head; i >= std::max<size_t>(1, head / 2); --i) {
        if (kBreakCharacters.find(s[i - 1]) != std::string_view::npos) return i;
    }
    // A hard cut must not part a backslash from the character it escapes, or the string
    // would swallow its own closing parenthesis. An odd run of backslashes at the end
    // means the last one is such an escape.
    size_t run = 0;
    while (run < head && s[head - 1 - run] == '\\')
        ++run;
    if (run % 2 == 1) head = head > 1 ? head - 1 : 2;
    return head;
}

// Tabs become spaces up to the next tab stop. Every byte is one column: the text is already
// one byte per character, and a character the font lacks is one '?'.
void expandTabs(std::string& line, std::string& spare) {
    const size_t tabs = size_t(std::count(line.cbegin(), line.cend(), '\t'));
    if (tabs == 0) return;
    spare.clear();
    spare.reserve(line.size() + tabs * (kTabStop - 1));
    for (const char c : line) {
        if (c == '\t')
            spare.append(size_t(kTabStop - spare.size() % kTabStop), ' ');
        else
            spare += c;
    }
    line.swap(spare);
}

bool isBreakCharacter(char c) {
    return kBreakCharacters.find(c) != std::string_view::npos;
}

// The bytes of a piece of a mixed line, or of a font's tables: hexadecimal digits.
constexpr char kHex[] = "0123456789ABCDEF";

void appendHex4(quint32 value, QByteArray& out) {
    const char digits[4] = {kHex[(value >> 12) & 0xF], kHex[(value >> 8) & 0xF],
                            kHex[(value >> 4) & 0xF], kHex[value & 0xF]};
    out.append(digits, 4);
}

// A code point as UTF-16 in hexadecimal, a pair of surrogates outside the first plane.
QByteArray utf16Hex(char32_t c) {
    QByteArray out;
    if (c >= 0x10000) {
        appendHex4(QChar::highSurrogate(c), out);
        appendHex4(QChar::lowSurrogate(c), out);
    } else {
        appendHex4(c, out);
    }
    return out;
}

} // namespace

QStringList PdfReport::notes() const {
    QStringList notes;
    if (withoutFont == 1)
        notes << QStringLiteral("1 character that no installed font has was written as \"?\".");
    else if (withoutFont > 1)
        notes << QStringLiteral("%1 characters that no installed font has were written as \"?\".")
                     .arg(withoutFont);
    if (unshaped == 1)
        notes << QStringLiteral("1 character of a right-to-left or Indic script was written as "
                                "\"?\": Tavo's PDF writer cannot lay out these scripts yet.");
    else if (unshaped > 1)
        notes << QStringLiteral("%1 characters of right-to-left or Indic scripts were written as "
                                "\"?\": Tavo's PDF writer cannot lay out these scripts yet.")
                     .arg(unshaped);
    return notes;
}

PdfLayout PdfLayout::of(const PdfOptions& options) {
    PdfLayout layout;
    layout.pageWidth = pointsOf(options.sPageWidth);
    layout.pageHeight = pointsOf(options.sPageHeight);
    // A size below one point would divide by zero; the dialog offers 8 to 20.
    layout.fontSize = std::max(1, options.FontPointSize);
    layout.leading = qint64(layout.fontSize) * 12000;
    layout.linesPerPage =
        int(divideHalfEven((qint64(layout.pageHeight) - 72) * 10000, layout.leading));

    const QString font = options.sFontName.toLower();
    int factor = 18; // tenths
    if (font == QLatin1String("courier")) {
        layout.baseFont = QStringLiteral("Courier");
        factor = 14;
    } else if (font == QLatin1String("arial")) {
        layout.baseFont = QStringLiteral("Arial");
        factor = 16;
    } else {
        layout.baseFont = QStringLiteral("Times-Roman");
    }
    // At least one character, or a long line could never shrink; at most what an int
    // holds, or a huge page would make the count negative.
    layout.charsPerLine = int(std::clamp<qint64>(
        divideHalfEven(qint64(layout.pageWidth) * factor, qint64(layout.fontSize) * 10), 1,
        std::numeric_limits<int>::max()));
    return layout;
}

QByteArray PdfLayout::leadingText() const {
    QByteArray text = decimal(leading / 10000);
    qint64 fraction = leading % 10000;
    if (fraction != 0) {
        QByteArray digits = QByteArray::number(fraction).rightJustified(4, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        text += '.' + digits;
    }
    return text;
}

QString PdfWriter::CreatorText() {
    return QStringLiteral("Tavo v%1.%2.%3")
        .arg(TAVO_VERSION_MAJOR)
        .arg(TAVO_VERSION_MINOR)
        .arg(TAVO_VERSION_PATCH);
}

qsizetype PdfWriter::AppendWinAnsi(QStringView text, std::string& out) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    qsizetype missing = 0;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            continue;
        }
        const int byte = PdfFontSet::WinAnsiByte(c);
        // One '?' for a whole character outside the first plane, not one per half.
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) ++p;
        if (byte < 0) ++missing;
        out += byte < 0 ? '?' : char(byte);
    }
    return missing;
}

void PdfWriter::AppendEscaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
}

QByteArray PdfWriter::ConvertToPDF(const QString& oText, const PdfOptions& options,
                                   Progress* progress, PdfReport* report) {
    PdfWriter writer(options);
    writer.m_progress = progress;
    if (progress) progress->total = oText.size();
    writer.m_fonts = PdfFontSet::For(oText, writer.m_layout.baseFont);
    const size_t fonts = writer.m_fonts ? writer.m_fonts->fonts().size() + 1 : 1;
    for (size_t k = 1; k <= fonts; ++k)
        writer.m_selectFont.append("/F" + decimal(qint64(k)) + ' ' +
                                   decimal(writer.m_layout.fontSize) + " Tf\r");
    // Text plus a little per line and per page: one allocation for almost any document.
    writer.m_output.reserve(oText.size() + oText.size() / 4 + 16384);
    writer.WriteLine("%PDF-1.2");
    // A comment of four bytes above 127 tells transfer programs the file is binary.
    writer.WriteLine("%\xE2\xE3\xCF\xD3");
    writer.WriteHeaderObjects();
    writer.WriteText(oText);
    if (report) {
        report->withoutFont = writer.m_withoutFont;
        report->unshaped = writer.m_unshaped;
        report->cancelled = writer.m_cancelled;
    }
    if (writer.m_cancelled) return QByteArray();
    writer.writeEmbeddedFonts();
    writer.endpdf();
    return std::move(writer.m_output);
}

PdfWriter::PdfWriter(const PdfOptions& options)
    : m_options(options), m_layout(PdfLayout::of(options)),
      m_creator(options.creator.isEmpty() ? CreatorText() : options.creator) {
    // Half a point when the width is odd: "299.5".
    m_footerX = QByteArray::number(m_layout.pageWidth / 2.0, 'g', 12);
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::reportProgress(qsizetype done) {
    if (!m_progress) return;
    m_progress->done.store(done, std::memory_order_relaxed);
    if (m_progress->cancelled()) m_cancelled = true;
}

void PdfWriter::WriteLine(QByteArrayView text) {
    m_output.append(text);
    m_output.append('\r');
}

void PdfWriter::startObject(int number) {
    if (m_objectOffsets.size() <= number) m_objectOffsets.resize(number + 1);
    m_objectOffsets[number] = m_output.size();
    WriteLine((decimal(number) + " 0 obj"));
}

void PdfWriter::informationLine(const char* key, const QString& value) {
    m_output.append(key);
    const bool printableAscii = std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    if (printableAscii) {
        m_scratch.clear();
        m_escaped.clear();
        AppendWinAnsi(value, m_scratch);
        AppendEscaped(m_scratch, m_escaped);
        m_output.append(" (");
        m_output.append(m_escaped.data(), qsizetype(m_escaped.size()));
        WriteLine(")");
        return;
    }
    QByteArray units("\xFE\xFF", 2);
    const char16_t* p = QStringView(value).utf16();
    const char16_t* end = p + value.size();
    for (; p < end; ++p) {
        char16_t c = *p;
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            units += char(c >> 8);
            units += char(c & 0xFF);
            c = *++p;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD; // half a pair is no character
        }
        units += char(c >> 8);
        units += char(c & 0xFF);
    }
    m_output.append(" <");
    m_output.append(units.toHex().toUpper());
    WriteLine(">");
}

void PdfWriter::WriteHeaderObjects() {
    m_objectCount = 1;
    startObject(1);
    WriteLine("<<");
    informationLine("/Author", m_options.sAuthor);
    const QDateTime when = m_options.creationDate.isValid() ? m_options.creationDate.toLocalTime()
                                                            : QDateTime::currentDateTime();
    WriteLine("/CreationDate (D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
              ")");
    informationLine("/Creator", m_creator);
    informationLine("/Producer", m_creator);
    informationLine("/Title", m_options.sTitle);
    informationLine("/Subject", m_options.sSubject);
    informationLine("/Keywords", m_options.sKeywords);
    WriteLine(">>");
    WriteLine("endobj");

    // 2 Catalog and 3 Pages are written last, once the pages are known; 5 and 6 follow 4.
    m_objectCount = 4;
    startObject(4);
    WriteLine("<<");
    WriteLine("/Type /Font");
    WriteLine("/Subtype /Type1");
    WriteLine("/Name /F1");
    WriteLine("/Encoding 5 0 R");
    WriteLine("/BaseFont /" + m_layout.baseFont.toLatin1());
    WriteLine(">>");
    WriteLine("endobj");

    m_objectCount = 5;
    startObject(5);
    WriteLine("<<");
    WriteLine("/Type /Encoding");
    WriteLine("/BaseEncoding /WinAnsiEncoding");
    WriteLine(">>");
    WriteLine("endobj");

    m_objectCount = 6;
    startObject(6);
    WriteLine("<<");
    QByteArray fonts = "  /Font << /F1 4 0 R ";
    // The embedded fonts are /F2, /F3...: five objects each from 7 on.
    const size_t embedded = m_fonts ? m_fonts->fonts().size() : 0;
    for (size_t k = 1; k <= embedded; ++k)
        fonts += "/F" + decimal(qint64(k) + 1) + ' ' + decimal(7 + 5 * (qint64(k) - 1)) + " 0 R ";
    WriteLine(fonts + ">>");
    WriteLine("  /ProcSet [ /PDF /Text ]");
    WriteLine(">>");
    WriteLine("endobj");
    // Their objects are numbered here and written after the pages, so that a file's first
    // stream is still its first page.
    m_objectCount = 6 + 5 * int(embedded);
}

void PdfWriter::writeEmbeddedFonts() {
    if (!m_fonts) return;
    int number = 7;
    for (size_t k = 1; k <= m_fonts->fonts().size(); ++k, number += 5) {
        const PdfEmbeddedFont& font = m_fonts->fonts()[k - 1];
        const QByteArray name = m_fonts->subsetTag(int(k)) + '+' + font.postScriptName;

        startObject(number);
        WriteLine("<<");
        WriteLine("/Type /Font");
        WriteLine("/Subtype /Type0");
        WriteLine("/BaseFont /" + name);
        WriteLine("/Encoding /Identity-H");
        WriteLine("/DescendantFonts [ " + decimal(number + 1) + " 0 R ]");
        WriteLine("/ToUnicode " + decimal(number + 4) + " 0 R");
        WriteLine(">>");
        WriteLine("endobj");

        // Widths by glyph, in runs of consecutive glyph numbers; the same glyph can stand
        // for more than one character.
        std::vector<PdfEmbeddedFont::Glyph> glyphs;
        for (const PdfEmbeddedFont::Glyph& glyph : font.glyphs)
            if (glyph.id != 0) glyphs.push_back(glyph);
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const auto& a, const auto& b) { return a.id < b.id; });
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                                 [](const auto& a, const auto& b) { return a.id == b.id; }),
                     glyphs.end());
        startObject(number + 1);
        WriteLine("<<");
        WriteLine("/Type /Font");
        WriteLine("/Subtype /CIDFontType2");
        WriteLine("/BaseFont /" + name);
        WriteLine("/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>");
        WriteLine("/FontDescriptor " + decimal(number + 2) + " 0 R");
        WriteLine("/CIDToGIDMap /Identity");
        WriteLine("/DW 1000");
        WriteLine("/W [");
        for (size_t i = 0; i < glyphs.size();) {
            QByteArray run = decimal(glyphs[i].id) + " [";
            size_t j = i;
            do {
                run += ' ' + decimal(glyphs[j].width);
                ++j;
            } while (j < glyphs.size() && glyphs[j].id == glyphs[j - 1].id + 1 && j - i < 16);
            WriteLine(run + " ]");
            i = j;
        }
        WriteLine("]");
        WriteLine(">>");
        WriteLine("endobj");

        startObject(number + 2);
        WriteLine("<<");
        WriteLine("/Type /FontDescriptor");
        WriteLine("/FontName /" + name);
        // Symbolic: the glyphs are named by number, not by a standard Latin character set.
        WriteLine("/Flags " + decimal(4 | (font.fixedPitch ? 1 : 0)));
        WriteLine("/FontBBox [ " + decimal(font.bbox[0]) + ' ' + decimal(font.bbox[1]) + ' ' +
                  decimal(font.bbox[2]) + ' ' + decimal(font.bbox[3]) + " ]");
        WriteLine("/ItalicAngle " + decimal(font.italicAngle));
        WriteLine("/Ascent " + decimal(font.ascent));
        WriteLine("/Descent " + decimal(font.descent));
        WriteLine("/CapHeight " + decimal(font.capHeight));
        WriteLine("/StemV 80");
        WriteLine("/FontFile2 " + decimal(number + 3) + " 0 R");
        WriteLine(">>");
        WriteLine("endobj");

        // zlib's stream, without the length qCompress puts in front of it.
        const QByteArray packed = qCompress(font.program).mid(4);
        startObject(number + 3);
        WriteLine("<<");
        WriteLine("/Length " + decimal(packed.size()));
        WriteLine("/Length1 " + decimal(font.program.size()));
        WriteLine("/Filter /FlateDecode");
        WriteLine(">>");
        m_output.append("stream\r\n");
        m_output.append(packed);
        WriteLine("");
        WriteLine("endstream");
        WriteLine("endobj");

        // Which characters each glyph stands for, so that text can be copied and searched.
        QByteArray cmap =
            "/CIDInit /ProcSet findresource begin\r"
            "12 dict begin\r"
            "begincmap\r"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\r"
            "/CMapName /Adobe-Identity-UCS def\r"
            "/CMapType 2 def\r"
            "1 begincodespacerange\r"
            "<0000> <FFFF>\r"
            "endcodespacerange\r";
        for (size_t i = 0; i < glyphs.size(); i += 100) {
            const size_t count = std::min<size_t>(100, glyphs.size() - i);
            cmap += decimal(qint64(count)) + " beginbfchar\r";
            for (size_t j = i; j < i + count; ++j) {
                cmap += '<';
                appendHex4(glyphs[j].id, cmap);
                cmap += "> <" + utf16Hex(glyphs[j].codePoint) + ">\r";
            }
            cmap += "endbfchar\r";
        }
        cmap += "endcmap\r"
                "CMapName currentdict /CMap defineresource pop\r"
                "end\r"
                "end\r";
        startObject(number + 4);
        WriteLine("<<");
        WriteLine("/Length " + decimal(cmap.size()));
        WriteLine(">>");
        m_output.append("stream\r\n");
        m_output.append(cmap);
        WriteLine("endstream");
        WriteLine("endobj");
    }
}

qsizetype PdfWriter::NewPage() {
    const int page = ++m_objectCount;
    m_pageObjects.append(page);
    startObject(page);
    WriteLine("<<");
    WriteLine("/Type /Page");
    WriteLine("/Parent 3 0 R");
    WriteLine("/Resources 6 0 R");
    const int contents = ++m_objectCount;
    WriteLine(("/Contents " + decimal(contents) + " 0 R"));
    WriteLine(("/Rotate " + decimal(m_options.Rotation)));
    WriteLine(">>");
    WriteLine("endobj");

    startObject(contents);
    WriteLine("<<");
    WriteLine(("/Length " + decimal(contents + 1) + " 0 R"));
    WriteLine(">>");
    m_output.append("stream\r\n");
    const qsizetype streamstart = m_output.size();

    WriteLine("BT");
    WriteLine(("/F1 " + decimal(m_layout.fontSize) + " Tf"));
    WriteLine(("1 0 0 1 50 " + decimal(qint64(m_layout.pageHeight) - 40) + " Tm"));
    WriteLine((m_layout.leadingText() + " TL"));
    return streamstart;
}

void PdfWriter::finishPage(qsizetype streamstart) {
    WriteLine(("1 0 0 1 " + m_footerX + " 25 Tm"));
    WriteLine(("(" + decimal(m_pageObjects.size()) + ") Tj"));
    WriteLine(("/F1 " + decimal(m_layout.fontSize) + " Tf"));
    endpage(streamstart);
}

void PdfWriter::endpage(qsizetype streamstart) {
    WriteLine("ET");
    const qsizetype length = m_output.size() - streamstart;
    WriteLine("endstream");
    WriteLine("endobj");
    const int lengthObject = ++m_objectCount;
    startObject(lengthObject);
    WriteLine(decimal(length));
    WriteLine("endobj");
    m_lineCounter = 0;
}

void PdfWriter::pageTest(bool formFeed, qsizetype* streamstart) {
    ++m_lineCounter;
    if (formFeed || m_lineCounter >= m_layout.linesPerPage) {
        finishPage(*streamstart);
        *streamstart = NewPage();
    }
}

void PdfWriter::writeShown(std::string_view text) {
    m_output.append("T* (", 4);
    m_output.append(text.data(), qsizetype(text.size()));
    m_output.append(") Tj\r", 5);
}

void PdfWriter::WriteText(const QString& text) {
    qsizetype streamstart = NewPage();
    m_lineCounter = -1;
    const size_t cpl = size_t(m_layout.charsPerLine);
    const QStringView all(text);
    qsizetype from = 0;
    while (!all.isEmpty() && from <= all.size()) {
        reportProgress(from);
        if (m_cancelled) return;
        qsizetype to = all.indexOf(u"\r\n", from);
        if (to < 0) to = all.size();
        const qsizetype lineStart = from;
        if (m_fonts && needsFonts(all.mid(from, to - from))) {
            writeMixedLine(all.mid(from, to - from), lineStart, &streamstart);
            from = to + 2;
            if (m_cancelled) return;
            continue;
        }
        m_scratch.clear();
        // Room for the whole line at once: a line of many megabytes is not copied again
        // each time its buffer would grow.
        m_scratch.reserve(size_t(to - from));
        AppendWinAnsi(all.mid(from, to - from), m_scratch);
        from = to + 2;
        // Tabs become spaces before the line is trimmed and cut, so the pieces hold what
        // the editor shows.
        expandTabs(m_scratch, m_spare);

        // Only spaces are trimmed.
        const size_t first = m_scratch.find_first_not_of(' ');
        const size_t last = m_scratch.find_last_not_of(' ');
        m_escaped.clear();
        m_escaped.reserve(m_scratch.size());
        if (first != std::string::npos)
            AppendEscaped(std::string_view(m_scratch).substr(first, last - first + 1), m_escaped);
        const std::string_view line(m_escaped);

        // The line's pieces, each counted on the page before it is shown. A form feed
        // starts a new page before the piece it stands in, and only that one; the next
        // form feed is looked for once the current one is passed, so every character of
        // the line is looked at once.
        const bool wrapped = line.size() > cpl;
        size_t formFeed = line.find('\f');
        size_t start = 0;
        for (;;) {
            const std::string_view rest = line.substr(start);
            const bool lastPiece = rest.size() <= cpl;
            const size_t head = lastPiece ? rest.size() : cutPoint(rest, cpl);
            const size_t end = start + head;
            const bool feed = formFeed != std::string_view::npos && formFeed < end;
            if (feed) formFeed = line.find('\f', end);
            pageTest(feed, &streamstart);
            // A wrapped line counts once more, without a test of its own.
            if (lastPiece && wrapped) ++m_lineCounter;
            writeShown(rest.substr(0, head));
            if (lastPiece) break;
            start = end;
            if (wrapped && start % 65536 < head) {
                // A long line: escapes make it a little longer than the text's part.
                reportProgress(lineStart + qsizetype(std::min(start, size_t(to - lineStart))));
                if (m_cancelled) return;
            }
        }
    }
    finishPage(streamstart);
}

bool PdfWriter::needsFonts(QStringView line) {
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) continue;
        if (PdfFontSet::WinAnsiByte(c) < 0) return true;
    }
    return false;
}

void PdfWriter::writeMixedLine(QStringView text, qsizetype lineStart, qsizetype* streamstart) {
    // The line as cells, tabs expanded to the columns the characters take.
    m_cells.clear();
    m_cells.reserve(size_t(text.size()));
    size_t column = 0;
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        PdfFontSet::Cell cell;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            if (c == '\t') {
                const size_t spaces = kTabStop - column % kTabStop;
                m_cells.insert(m_cells.end(), spaces, PdfFontSet::byteCell(' '));
                column += spaces;
                continue;
            }
            cell = PdfFontSet::byteCell(uchar(c));
        } else {
            if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1]))
                c = QChar::surrogateToUcs4(char16_t(c), *++p);
            cell = m_fonts->cellOf(c);
            if (cell & PdfFontSet::NoFont) ++m_withoutFont;
            if (cell & PdfFontSet::Unshaped) ++m_unshaped;
        }
        m_cells.push_back(cell);
        column += size_t(PdfFontSet::columnsOf(cell));
    }

    // Only spaces are trimmed.
    const PdfFontSet::Cell space = PdfFontSet::byteCell(' ');
    size_t first = 0;
    size_t last = m_cells.size();
    while (first < last && m_cells[first] == space)
        ++first;
    while (last > first && m_cells[last - 1] == space)
        --last;

    // Cut into pieces as the other lines are, counting columns: a wide character takes
    // two, and a piece holds at least one character.
    const size_t cpl = size_t(m_layout.charsPerLine);
    const auto isBreak = [](PdfFontSet::Cell cell) {
        return PdfFontSet::fontOf(cell) == 0 && cell < 0x100 && isBreakCharacter(char(cell));
    };
    const PdfFontSet::Cell formFeedCell = PdfFontSet::byteCell('\f');
    size_t formFeed = size_t(std::find(m_cells.begin() + qsizetype(first),
                                       m_cells.begin() + qsizetype(last), formFeedCell) -
                             m_cells.begin());
    bool wrapped = false;
    size_t start = first;
    for (;;) {
        size_t fit = 0;
        size_t columns = 0;
        while (start + fit < last &&
               columns + size_t(PdfFontSet::columnsOf(m_cells[start + fit])) <= cpl)
            columns += size_t(PdfFontSet::columnsOf(m_cells[start + fit++]));
        if (fit == 0 && start < last) fit = 1;
        const bool lastPiece = start + fit == last;
        if (!lastPiece) wrapped = true;
        size_t head = fit;
        if (!lastPiece) {
            for (size_t i = fit; i >= std::max<size_t>(1, fit / 2); --i) {
                if (isBreak(m_cells[start + i - 1])) {
                    head = i;
                    break;
                }
            }
        }
        const size_t pieceEnd = start + head;
        const bool feed = formFeed < pieceEnd;
        if (feed)
            formFeed = size_t(std::find(m_cells.begin() + qsizetype(pieceEnd),
                                        m_cells.begin() + qsizetype(last), formFeedCell) -
                              m_cells.begin());
        pageTest(feed, streamstart);
        if (lastPiece && wrapped) ++m_lineCounter;

        // Spaces between two runs of one embedded font are written in it: the words of a
        // line in one script need no switch of font between them.
        for (size_t i = start; i < pieceEnd; ++i) {
            if (m_cells[i] != space || i == start) continue;
            size_t j = i;
            while (j < pieceEnd && m_cells[j] == space)
                ++j;
            const unsigned before = PdfFontSet::fontOf(m_cells[i - 1]);
            const quint16 glyph = m_fonts->spaceGlyph(before);
            if (before != 0 && glyph != 0 && j < pieceEnd &&
                PdfFontSet::fontOf(m_cells[j]) == before)
                std::fill(m_cells.begin() + qsizetype(i), m_cells.begin() + qsizetype(j),
                          PdfFontSet::Cell(glyph) | (PdfFontSet::Cell(before) << 16));
            i = j;
        }

        // Runs of one font each; the standard font is current again after the piece.
        unsigned font = 0;
        bool shownFirst = false;
        for (size_t i = start; i < pieceEnd || !shownFirst;) {
            const unsigned runFont = i < pieceEnd ? PdfFontSet::fontOf(m_cells[i]) : 0;
            size_t j = i;
            while (j < pieceEnd && PdfFontSet::fontOf(m_cells[j]) == runFont)
                ++j;
            if (runFont != font) {
                m_output.append(m_selectFont[runFont]);
                font = runFont;
            }
            m_output.append(shownFirst ? "" : "T* ");
            if (runFont == 0) {
                m_scratch.clear();
                for (size_t k = i; k < j; ++k)
                    m_scratch += char(PdfFontSet::codeOf(m_cells[k]));
                m_escaped.clear();
                AppendEscaped(m_scratch, m_escaped);
                m_output.append('(');
                m_output.append(m_escaped.data(), qsizetype(m_escaped.size()));
                m_output.append(") Tj\r");
            } else {
                m_output.append('<');
                for (size_t k = i; k < j; ++k)
                    appendHex4(PdfFontSet::codeOf(m_cells[k]), m_output);
                m_output.append("> Tj\r");
            }
            shownFirst = true;
            i = j;
        }
        if (font != 0) m_output.append(m_selectFont[0]);
        if (lastPiece || start >= last) break;
        start = pieceEnd;
        if (start % 65536 < head) {
            reportProgress(lineStart + std::min(qsizetype(start), text.size()));
            if (m_cancelled) return;
        }
    }
}

void PdfWriter::endpdf() {
    startObject(2);
    WriteLine("<<");
    WriteLine("/Type /Catalog");
    WriteLine("/Pages 3 0 R");
    WriteLine(">>");
    WriteLine("endobj");

    startObject(3);
    WriteLine("<<");
    WriteLine("/Type /Pages");
    WriteLine(("/Count " + decimal(m_pageObjects.size())));
    WriteLine("/MediaBox [ 0 0 " + decimal(m_layout.pageWidth) + " " +
              decimal(m_layout.pageHeight) + " ]");
    QByteArray kids = "/Kids [ ";
    kids.reserve(8 + m_pageObjects.size() * 12);
    for (const int page : m_pageObjects)
        kids += decimal(page) + " 0 R ";
    kids += ']';
    WriteLine(kids);
    WriteLine(">>");
    WriteLine("endobj");

    const qsizetype tableStart = m_output.size();
    WriteLine("xref");
    WriteLine(("0 " + decimal(m_objectCount + 1)));
    WriteLine("0000000000 65535 f ");
    for (int n = 1; n <= m_objectCount; ++n) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n ", qlonglong(m_objectOffsets.value(n)));
        WriteLine(entry);
    }
    WriteLine("trailer");
    WriteLine("<<");
    WriteLine(("/Size " + decimal(m_objectCount + 1)));
    WriteLine("/Root 2 0 R");
    WriteLine("/Info 1 0 R");
    WriteLine(">>");
    WriteLine("startxref");
    WriteLine(decimal(tableStart));
    WriteLine("%%EOF");
}

} // namespace tavo
