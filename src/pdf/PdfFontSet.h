// The fonts a document needs beyond the standard one and what each of its characters
// outside Windows-1252 is written as: a glyph of an embedded font, or '?' when no installed
// font has it or when its script must be shaped first (right-to-left and Indic scripts).
#pragma once

#include "pdf/PdfEmbeddedFont.h"

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <memory>
#include <vector>

namespace tavo {

class PdfFontSet {
public:
    // How one character is written, packed for speed: bits 0-15 the Windows-1252 byte (font
    // 0) or the glyph number in the subset; bits 16-23 the font (0 = the standard font,
    // k = fonts()[k - 1]); bits 24-31 flags.
    using Cell = quint32;
    enum Flag : quint32 {
        Wide = 1u << 24,     // counts as two characters on a line (CJK and the like)
        NoFont = 1u << 25,   // '?': no installed font has it
        Unshaped = 1u << 26, // '?': its script needs shaping
    };
    static constexpr Cell byteCell(unsigned char byte) { return byte; }
    static constexpr unsigned fontOf(Cell cell) { return (cell >> 16) & 0xFF; }
    static constexpr quint16 codeOf(Cell cell) { return quint16(cell & 0xFFFF); }
    static constexpr int columnsOf(Cell cell) { return (cell & Wide) ? 2 : 1; }

    // Looks at the characters of `text` outside Windows-1252 and embeds what shows them,
    // matching the standard font `baseFont` where it can. nullptr when there are none.
    static std::unique_ptr<PdfFontSet> For(QStringView text, const QString& baseFont);

    // A character that is not printable Latin-1.
    Cell cellOf(char32_t c) const;
    const std::vector<PdfEmbeddedFont>& fonts() const { return m_fonts; }
    // The space of font k (1 and up), so that the words of a run in one embedded font need
    // not switch back to the standard font between them; 0 when the face has none.
    quint16 spaceGlyph(unsigned k) const { return m_spaces[k]; }
    // "ABCDEF": six capitals, the same for the same subset, that set font k's name apart
    // from a whole copy of the face.
    QByteArray subsetTag(int k) const;

    // The Windows-1252 byte of a character, or -1.
    static int WinAnsiByte(char32_t c);
    // Whether c belongs to a script that cannot be written one glyph per character left to
    // right: right-to-left scripts and those that reorder or join (Indic and their kin).
    static bool NeedsShaping(char32_t c);
    // East Asian wide and full-width characters.
    static bool IsWide(char32_t c);

private:
    std::vector<PdfEmbeddedFont> m_fonts;
    std::vector<quint16> m_spaces{0}; // by font; font 0 is the standard one
    std::vector<Cell> m_basic;        // the first plane, by code point
    QHash<char32_t, Cell> m_supplementary;
};

} // namespace tavo
