/*
 * Decides how each character of a text is drawn in a PDF: as a WinAnsi byte of the standard font,
 * as a glyph of an embedded subset font, or as '?'. For marks every character outside printable
 * Latin-1 in a bitmap. Each one then gets a byte cell, an Unshaped '?' when its script needs
 * shaping, or a place in the list sent to PdfFontFinder. Each face found is subset through
 * PdfEmbeddedFont::Make, and its glyph ids are stored together with the font's number shifted left
 * by 16. Cells for the basic plane live in a flat 65536-entry vector and the rest in
 * m_supplementary; cellOf reads them back, and subsetTag names each embedded subset.
 */
#include "pdf/PdfFontSet.h"

#include <QChar>

#include <bit>
#include <optional>

namespace tavo {

namespace {

constexpr PdfFontSet::Cell kQuestion = '?';

// These code points are their own WinAnsi byte; 0x80–0x9F is left out because the code page puts
// other characters there.
bool printableLatin1(char32_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

} // namespace

// Returns the byte, or -1 when the code page has no place for c.
int PdfFontSet::WinAnsiByte(char32_t c) {
    if (printableLatin1(c)) return int(c);
    switch (c) {
    // The five bytes the code page leaves undefined stand for the C1 control of the same
    // number, as when Tavo reads a file.
    case 0x0081:
        return 0x81;
    case 0x008D:
        return 0x8D;
    case 0x008F:
        return 0x8F;
    case 0x0090:
        return 0x90;
    case 0x009D:
        return 0x9D;
    // From here on: the characters the code page places in 0x80–0x9F.
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x017D:
        return 0x8E;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    default:
        return -1;
    }
}

bool PdfFontSet::NeedsShaping(char32_t c) {
    const QChar::Direction direction = QChar::direction(c);
    // Right-to-left characters need reordering.
    if (direction == QChar::DirR || direction == QChar::DirAL) return true;
    // The listed scripts reorder or combine glyphs, so drawing one glyph per character would show
    // them wrongly.
    switch (QChar::script(c)) {
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
    case QChar::Script_Mongolian:
    case QChar::Script_Limbu:
    case QChar::Script_TaiTham:
    case QChar::Script_Balinese:
    case QChar::Script_Sundanese:
    case QChar::Script_Lepcha:
    case QChar::Script_Javanese:
    case QChar::Script_Chakma:
    case QChar::Script_Sharada:
    case QChar::Script_Tirhuta:
    case QChar::Script_Grantha:
    case QChar::Script_Newa:
        return true;
    default:
        return false;
    }
}

// Flags East Asian wide and fullwidth ranges; the result becomes the Wide bit of a glyph's cell.
bool PdfFontSet::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
           (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::unique_ptr<PdfFontSet> PdfFontSet::For(QStringView text, const QString& baseFont) {
    // One bit per code point: each character is looked up once, however often it occurs.
    std::vector<quint64> seen;
    // Walks UTF-16 units and joins surrogate pairs; an unpaired surrogate is recorded as itself.
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        if (printableLatin1(c)) continue;
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1]))
            c = QChar::surrogateToUcs4(char16_t(c), *++p);
        // Allocated only at the first character outside Latin-1: 0x110000 / 64 = 17408 words.
        if (seen.empty()) seen.resize(0x110000 / 64);
        seen[c / 64] |= quint64(1) << (c % 64);
    }
    if (seen.empty()) return nullptr;

    auto set = std::unique_ptr<PdfFontSet>(new PdfFontSet);
    // Every cell starts as '?' with NoFont, so any character not put below prints as '?'.
    set->m_basic.assign(0x10000, kQuestion | NoFont);
    const auto put = [&set](char32_t c, Cell cell) {
        if (c < 0x10000)
            set->m_basic[c] = cell;
        else
            set->m_supplementary.insert(c, cell);
    };
    std::vector<char32_t> needed;
    bool outside = false;
    for (size_t word = 0; word < seen.size(); ++word) {
        // bits &= bits - 1 clears the lowest set bit and countr_zero gives its position, so
        // characters come out in ascending order, as Assign requires. For example, bit 3 of word 1
        // is 67.
        for (quint64 bits = seen[word]; bits != 0; bits &= bits - 1) {
            const char32_t c = char32_t(word * 64 + size_t(std::countr_zero(bits)));
            const int byte = WinAnsiByte(c);
            if (byte >= 0) {
                put(c, byteCell(uchar(byte)));
                continue;
            }
            // Set for anything with no WinAnsi byte, including surrogates and scripts that need
            // shaping.
            outside = true;
            if (QChar::isSurrogate(c)) continue; // half a pair is no character
            if (NeedsShaping(c))
                put(c, kQuestion | Unshaped);
            else
                needed.push_back(c);
        }
    }
    // Every character found had a WinAnsi byte, so the standard font covers the text.
    if (!outside) return nullptr;

    for (const PdfFontAssignment& assignment :
         PdfFontFinder::Assign(PdfFontFinder::FamilyFor(baseFont), needed)) {
        // Fonts 1 to 255: a document would need more scripts than Unicode has.
        if (set->m_fonts.size() >= 255) break;
        // The space is asked for too (it comes first, being the lowest).
        std::vector<char32_t> wanted{U' '};
        wanted.insert(wanted.end(), assignment.codePoints.begin(), assignment.codePoints.end());
        std::optional<PdfEmbeddedFont> font = PdfEmbeddedFont::Make(assignment.face, wanted);
        // When a face cannot be subset, its characters keep '?' with NoFont.
        if (!font) continue;
        // Font k is m_fonts[k - 1]; numbering starts at 1.
        const Cell fontBits = Cell(set->m_fonts.size() + 1) << 16;
        // The first glyph is always the space, since wanted begins with it; its id is 0 when the
        // face lacks a space.
        set->m_spaces.push_back(font->glyphs.front().id);
        for (const PdfEmbeddedFont::Glyph& glyph : font->glyphs) {
            // Assign hands each code point to one face only, so a put here never overwrites
            // another font's glyph.
            if (glyph.id == 0 || glyph.codePoint == U' ') continue;
            put(glyph.codePoint,
                glyph.id | fontBits | (IsWide(glyph.codePoint) ? Cell(Wide) : Cell(0)));
        }
        set->m_fonts.push_back(std::move(*font));
    }
    return set;
}

PdfFontSet::Cell PdfFontSet::cellOf(char32_t c) const {
    if (c < 0x10000) return m_basic[c];
    // Characters never put get the same '?' with NoFont as the basic plane.
    return m_supplementary.value(c, kQuestion | NoFont);
}

// k is the 1-based font number.
QByteArray PdfFontSet::subsetTag(int k) const {
    // FNV-1a over the font's characters: the same subset gets the same name in every run.
    quint64 hash = 14695981039346656037ull ^ quint64(k);
    for (const PdfEmbeddedFont::Glyph& glyph : m_fonts[size_t(k - 1)].glyphs) {
        hash ^= glyph.codePoint;
        hash *= 1099511628211ull;
    }
    // Six letters, each taken from the hash one base-26 digit at a time, lowest first.
    QByteArray tag(6, 'A');
    for (char& letter : tag) {
        letter = char('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

} // namespace tavo
