/*
 * Computes the About and input boxes' sizes in twips from their designs and the label size
 * measured in pixels, then converts them back to pixels. Both layouts share layoutWidths for the
 * width, the label width and the button position. Each adds height only when the label is taller
 * than 1000 twips.
 */
#include "tools/BoxLayout.h"

#include <cmath>

namespace tavo {

int TwipsToPixels(double twips) {
    return RoundHalfEven(twips / TwipsPerPixel);
}

namespace {

struct Widths {
    int label;      // twips
    int box;        // twips
    int buttonLeft; // twips
    bool widened;
};

// A label too wide for the screen is reset to the room left beside the buttons; a label
// wider than 3000 twips widens the box and pushes the buttons to its right.
Widths layoutWidths(const BoxDesign& d, int labelWidthPx, int screenWidthPx) {
    const int screen = screenWidthPx * TwipsPerPixel;
    Widths w{labelWidthPx * TwipsPerPixel, d.width, d.buttonLeft, false};
    // Example at 15 twips to the pixel: a 300 px label on a 1920 px screen is 4500 twips, under
    // the limit 28800-1095-720-400=26585. Being over 3000, it widens the message box to 6715 twips
    // (448 px) and moves the buttons to 5320 twips (355 px).
    const int limit = RoundHalfEven(double(screen) - d.buttonWidth - d.labelLeft - 400);
    if (w.label > limit) w.label = screen - d.labelLeft - d.buttonWidth;
    if (w.label > 3000) {
        w.box = w.label + d.labelLeft + d.buttonWidth + 400;
        w.buttonLeft = w.label + d.labelLeft + 100;
        w.widened = true;
    }
    return w;
}

int titleAllowance(bool captionEmpty) {
    // This is the extra height for a title bar: 500 twips with a caption, 100 without.
    return captionEmpty ? 100 : 500;
}

} // namespace

BoxGeometry MessageBoxLayout(int labelWidth, int labelHeight, int screenWidth, bool captionEmpty) {
    const BoxDesign& d = kMessageBoxDesign;
    const Widths w = layoutWidths(d, labelWidth, screenWidth);
    const int labelH = labelHeight * TwipsPerPixel;
    int height = d.height;
    if (labelH > 1000) height = 2 * d.labelTop + labelH + titleAllowance(captionEmpty);
    BoxGeometry g;
    g.width = TwipsToPixels(w.box);
    g.height = TwipsToPixels(height);
    g.labelWidth = TwipsToPixels(w.label);
    g.buttonLeft = TwipsToPixels(w.buttonLeft);
    return g;
}

BoxGeometry InputBoxLayout(int labelWidth, int labelHeight, int screenWidth, bool titleEmpty) {
    const BoxDesign& d = kInputBoxDesign;
    const Widths w = layoutWidths(d, labelWidth, screenWidth);
    // A widened box stretches the input field to the right edge of the moved buttons.
    const int inputWidth = w.widened ? w.buttonLeft + d.buttonWidth - d.inputLeft : d.inputWidth;
    const int labelH = labelHeight * TwipsPerPixel;
    int inputTop = d.inputTop;
    int height = d.height;
    if (labelH > 1000) {
        // A tall label pushes the input field to 100 twips below it, and the box grows to fit.
        inputTop = d.labelTop + labelH + 100;
        height = inputTop + d.inputHeight + d.labelTop + titleAllowance(titleEmpty);
    }
    BoxGeometry g;
    g.width = TwipsToPixels(w.box);
    g.height = TwipsToPixels(height);
    g.labelWidth = TwipsToPixels(w.label);
    g.buttonLeft = TwipsToPixels(w.buttonLeft);
    g.inputTop = TwipsToPixels(inputTop);
    g.inputWidth = TwipsToPixels(inputWidth);
    return g;
}

} // namespace tavo
