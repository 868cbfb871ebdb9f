// The Color dialog's logic: the two swatches (text colour, back colour) and what applying
// them does to the editor. frmColor shows the swatches and the platform's colour picker.
#pragma once

#include "core/Editor.h"

namespace tavo {

class ColorSwatches {
public:
    enum Swatch { Text = 0, Back = 1 };
    // The swatches' colour before the editor's colours are loaded (red, green, blue 192).
    static constexpr RgbColor DesignGrey = 0xC0C0C0;

    RgbColor color(int swatch) const { return m_colors[swatch == Back ? 1 : 0]; }
    // A colour chosen in the picker for one swatch.
    void choose(int swatch, RgbColor color);

    // The editor's text and back colour.
    void load(const Editor& editor);
    // Colours the whole text and the back, then leaves the caret at the start of the text
    // with nothing selected.
    void apply(Editor& editor) const;

private:
    RgbColor m_colors[2] = {DesignGrey, DesignGrey};
};

} // namespace tavo
