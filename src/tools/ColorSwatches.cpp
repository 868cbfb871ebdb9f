/*
 * Holds the text and back colours, loads them from the editor, and writes them back over the whole
 * text.
 */
#include "tools/ColorSwatches.h"

namespace tavo {

void ColorSwatches::choose(int swatch, RgbColor color) {
    // Any swatch other than Back means Text. The mask keeps only the low 24 bits.
    m_colors[swatch == Back ? 1 : 0] = color & 0xFFFFFF;
}

void ColorSwatches::load(const Editor& editor) {
    m_colors[0] = editor.textColor();
    m_colors[1] = editor.backColor();
}

void ColorSwatches::apply(Editor& editor) const {
    editor.setSelStart(0);
    editor.setSelLength(editor.textLength());
    editor.setTextColor(m_colors[0]);
    editor.setBackColor(m_colors[1]);
    editor.setSelStart(0);
}

} // namespace tavo
