/*
 * Subsets an installed font file with HarfBuzz and reads from it what a PDF font needs, with every
 * measure in thousandths of an em. Make opens the file as a blob and face, rejects it when there
 * is no glyf table, then subsets it to the requested code points without layout tables or hinting.
 * From the subset it takes the font program, the glyph ids and advance widths, the extents and cap
 * height, and the head and post fields. The Releaser aliases destroy each HarfBuzz object when it
 * goes out of scope, so each early nullopt return frees what was built.
 */
#include "pdf/PdfEmbeddedFont.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <memory>

namespace tavo {

namespace {

// Lets unique_ptr call the matching hb_*_destroy function as its deleter.
template <typename T, void (*Destroy)(T*)> struct Releaser {
    void operator()(T* p) const { Destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Releaser<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Releaser<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, Releaser<hb_font_t, hb_font_destroy>>;
using Input =
    std::unique_ptr<hb_subset_input_t, Releaser<hb_subset_input_t, hb_subset_input_destroy>>;

// A big-endian number out of a font table; 0 past its end.
int tableNumber(hb_blob_t* table, unsigned offset, unsigned bytes, bool isSigned) {
    unsigned length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(table, &length));
    // A missing table comes back as an empty blob, so its fields all read as 0 (a zero bbox, say).
    if (!data || offset + bytes > length) return 0;
    quint32 value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value = (value << 8) | data[offset + i];
    // Two-byte fields are sign-extended: 0xFFF6 gives -10. Four-byte fields are reinterpreted as
    // qint32 whether signed or not.
    if (isSigned && bytes == 2) return qint16(value);
    return int(qint32(value));
}

} // namespace

std::optional<PdfEmbeddedFont> PdfEmbeddedFont::Make(const PdfFontFace& face,
                                                     const std::vector<char32_t>& codePoints) {
    const Blob file(hb_blob_create_from_file_or_fail(face.file.toLocal8Bit().constData()));
    if (!file) return std::nullopt;
    // face.index picks the face inside a collection file.
    const Face original(hb_face_create(file.get(), unsigned(face.index)));
    const Blob glyf(hb_face_reference_table(original.get(), HB_TAG('g', 'l', 'y', 'f')));
    // Only glyf outlines embed as CIDFontType2; a CFF font has no glyf table and is refused.
    if (hb_blob_get_length(glyf.get()) == 0) return std::nullopt;

    const Input input(hb_subset_input_create_or_fail());
    if (!input) return std::nullopt;
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (const char32_t c : codePoints)
        hb_set_add(unicodes, c);
    // Glyphs stand alone in the PDF: no shaping tables, and no hinting, which only makes
    // the file larger.
    hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                               HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
        hb_set_add(drop, tag);
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    // The subset renumbers glyphs, so ids and widths below are read from the subset, not from the
    // original.
    const Face subset(hb_subset_or_fail(original.get(), input.get()));
    if (!subset) return std::nullopt;

    PdfEmbeddedFont font;
    const Blob program(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(program.get(), &length);
    if (!data || length == 0) return std::nullopt;
    font.program = QByteArray(data, qsizetype(length));

    char name[128];
    unsigned nameSize = sizeof name;
    // The name is read from the original face; nameSize comes back as the number of bytes written.
    hb_ot_name_get_utf8(original.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID,
                        &nameSize, name);
    // A PDF name: anything else would need escapes.
    for (const char c : QByteArrayView(name, qsizetype(nameSize))) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            font.postScriptName += c;
    }
    // Used when the name is absent or has no allowed characters.
    if (font.postScriptName.isEmpty()) font.postScriptName = "Font";

    const Font scaled(hb_font_create(subset.get()));
    // At least 1, so a broken head table cannot divide by zero. For example, upem 2048 and an
    // advance of 1229 units give 600.
    const double upem = std::max(1u, hb_face_get_upem(subset.get()));
    const auto thousandths = [upem](double units) { return int(std::lround(units * 1000 / upem)); };
    font.glyphs.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        Glyph glyph{c, 0, 0};
        hb_codepoint_t id = 0;
        // An id above 0xFFFF cannot be a two-byte CID, and a character with no glyph gives false;
        // either way the entry keeps id 0 and width 0.
        if (hb_font_get_nominal_glyph(scaled.get(), c, &id) && id <= 0xFFFF) {
            glyph.id = quint16(id);
            glyph.width = thousandths(hb_font_get_glyph_h_advance(scaled.get(), id));
        }
        font.glyphs.push_back(glyph);
    }

    hb_font_extents_t extents{};
    hb_font_get_h_extents(scaled.get(), &extents);
    font.ascent = thousandths(extents.ascender);
    // HarfBuzz gives the descender as negative, and it stays negative.
    font.descent = thousandths(extents.descender);
    hb_position_t capHeight = 0;
    font.capHeight =
        hb_ot_metrics_get_position(scaled.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)
            ? thousandths(capHeight)
            : font.ascent;
    const Blob head(hb_face_reference_table(subset.get(), HB_TAG('h', 'e', 'a', 'd')));
    for (int i = 0; i < 4; ++i)
        font.bbox[i] = thousandths(tableNumber(head.get(), 36 + 2 * unsigned(i), 2, true));
    const Blob post(hb_face_reference_table(subset.get(), HB_TAG('p', 'o', 's', 't')));
    // italicAngle is 16.16 fixed point, so a raw -786432 gives -12 degrees.
    font.italicAngle = int(std::lround(tableNumber(post.get(), 4, 4, true) / 65536.0));
    font.fixedPitch = tableNumber(post.get(), 12, 4, false) != 0;
    return font;
}

} // namespace tavo
