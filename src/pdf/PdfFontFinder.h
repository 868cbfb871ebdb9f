// Finds installed fonts for the characters the standard PDF fonts cannot show, through
// fontconfig: each character goes to the face closest to the wanted family that has it.
// Only faces with TrueType outlines are offered, since they embed as CIDFontType2.
#pragma once

#include <QString>

#include <vector>

namespace tavo {

struct PdfFontFace {
    QString file;
    int index = 0; // the face's number in a collection file
};

struct PdfFontAssignment {
    PdfFontFace face;
    std::vector<char32_t> codePoints; // ascending
};

class PdfFontFinder {
public:
    // The fontconfig family that stands in for one of the writer's standard fonts:
    // "monospace" for Courier, "sans-serif" for Arial (Helvetica), "serif" for Times-Roman.
    static QString FamilyFor(const QString& baseFont);
    // Shares codePoints (ascending, no repeats) out among the installed faces, in
    // fontconfig's order of closeness to `family`: each goes to the first face that has it.
    // Faces that get none are left out, and so are code points no face has. Safe to call
    // from any thread; the font list is read once per family and kept.
    static std::vector<PdfFontAssignment> Assign(const QString& family,
                                                 const std::vector<char32_t>& codePoints);
};

} // namespace tavo
