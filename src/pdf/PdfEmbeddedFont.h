// A subset of an installed TrueType face, as the PDF writer embeds it: only the glyphs of
// the characters a document uses (made with HarfBuzz's subsetter), their new glyph numbers
// and widths, and the numbers the font's descriptor needs.
#pragma once

#include "pdf/PdfFontFinder.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace tavo {

class PdfEmbeddedFont {
public:
    struct Glyph {
        char32_t codePoint = 0;
        quint16 id = 0; // in the subset; 0 when the face lacks the character after all
        int width = 0;  // thousandths of the font size
    };

    // Reads `face` and keeps the glyphs of codePoints (ascending). nullopt when the file
    // cannot be read or has no TrueType outlines.
    static std::optional<PdfEmbeddedFont> Make(const PdfFontFace& face,
                                               const std::vector<char32_t>& codePoints);

    QByteArray program;        // the subset font file
    QByteArray postScriptName; // letters, digits, '-' and '_' only
    std::vector<Glyph> glyphs; // one per code point asked for, in the same order
    // Thousandths of the font size.
    int ascent = 0;
    int descent = 0;
    int capHeight = 0;
    int bbox[4] = {0, 0, 0, 0};
    int italicAngle = 0;
    bool fixedPitch = false;
};

} // namespace tavo
