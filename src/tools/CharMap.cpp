/*
 * Maps each of the 256 single-byte codes to a character, a cell glyph, a control name, a tag and
 * an Alt-code hint, and converts between codes and grid cells. The static helpers hold no state,
 * so drawing code can call them for any cell. A CharMap object keeps the collected text, the
 * marked cell and the current hint. click appends to the collected text and marks the cell, hover
 * updates the hint, and insert hands the collected text to the editor.
 */
#include "tools/CharMap.h"

#include "core/Editor.h"

namespace tavo {

namespace {
// Windows-1252 for 0x80 to 0x9F; 0 marks the bytes it leaves undefined.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// This is true only for 0x80 to 0x9F where the table holds 0. Character then keeps such a code as
// its own code point.
bool undefinedInCp1252(int code) {
    return code >= 0x80 && code <= 0x9F && Cp1252High[code - 0x80] == 0;
}

bool validCode(int code) {
    return code >= 0 && code < CharMap::CellCount;
}
} // namespace

QChar CharMap::Character(int code) {
    if (!validCode(code)) return {};
    // Codes below 0x80 and from 0xA0 up keep their own code point. Only the defined entries of
    // 0x80 to 0x9F are remapped through the table.
    if (code >= 0x80 && code <= 0x9F && !undefinedInCp1252(code))
        return QChar(Cp1252High[code - 0x80]);
    return QChar(char16_t(code));
}

QString CharMap::Glyph(int code) {
    if (!validCode(code)) return {};
    // Control pictures: U+2400 to U+241F for the control codes, U+2421 for DEL.
    if (code < 0x20) return QString(QChar(char16_t(0x2400 + code)));
    if (code == 0x7F) return QString(QChar(char16_t(0x2421)));
    // C1 controls have no pictures; a dotted square says "a character nothing draws".
    if (undefinedInCp1252(code)) return QString(QChar(char16_t(0x2B1A)));
    return QString(Character(code));
}

QString CharMap::ControlName(int code) {
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (code >= 0 && code < 32) return QString::fromLatin1(names[code]);
    if (code == 0x7F) return QStringLiteral("DEL");
    return {};
}

QString CharMap::Tag(int code) {
    return QString::number(code);
}

QString CharMap::Hint(int code) {
    return QStringLiteral("Type Alt + ") + Tag(code);
}

QRect CharMap::CellRect(int code) {
    if (!validCode(code)) return {};
    // Cells are laid out row by row, 20 to a row: code 45 sits at column 5, row 2, so its
    // rectangle starts at (100, 40).
    return {(code % Columns) * CellPixels, (code / Columns) * CellPixels, CellPixels, CellPixels};
}

int CharMap::CellAt(const QPoint& point) {
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / CellPixels;
    const int row = point.y() / CellPixels;
    // 13 rows of 20 give 260 places. The final check rejects codes 256 to 259 in the last row.
    if (column >= Columns || row >= Rows) return -1;
    const int code = row * Columns + column;
    return code < CellCount ? code : -1;
}

CharMap::CharMap(bool editorHoldsNul) : m_editorHoldsNul(editorHoldsNul) {}

bool CharMap::insertable(int code) const {
    // Code 0 is insertable only when the editor keeps NUL characters.
    return validCode(code) && (code != 0 || m_editorHoldsNul);
}

QString CharMap::toolTip(int code) const {
    if (validCode(code) && !insertable(code))
        return QStringLiteral("NUL can't be inserted into this text.");
    return {};
}

void CharMap::click(int code) {
    if (!validCode(code)) return;
    // A code that cannot be inserted is still marked, so the cell shows the click although nothing
    // is collected.
    if (insertable(code)) m_selected += Character(code);
    m_marked = code;
}

void CharMap::hover(int code) {
    if (validCode(code)) m_hint = Hint(code);
}

void CharMap::clear() {
    m_selected.clear();
}

void CharMap::setSelected(const QString& text) {
    m_selected = text;
}

void CharMap::insert(Editor& editor) const {
    // With nothing collected but a selection present, the selection is replaced by the empty text.
    if (m_selected.isEmpty() && editor.selLength() == 0) return;
    editor.setSelText(m_selected);
}

} // namespace tavo
