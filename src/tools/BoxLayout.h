// Sizing of the program's message box and input box: the boxes keep their design size
// unless the prompt label needs more room. Arithmetic is done in twips, as the design
// is given in twips; results are pixels at 15 twips to the pixel.
#pragma once

#include "core/LeadingNumber.h"
#include "core/Twips.h"

namespace tavo {

int TwipsToPixels(double twips);

// Design geometry of one box, in twips. The input fields are zero for the message box.
struct BoxDesign {
    int width;
    int height;
    int labelLeft;
    int labelTop;
    int labelWidth;
    int buttonLeft;
    int buttonWidth;
    int buttonHeight;
    int buttonTop[3];
    int iconLeft;
    int iconTop;
    int iconSize;
    int inputLeft = 0;
    int inputTop = 0;
    int inputWidth = 0;
    int inputHeight = 0;
};

inline constexpr BoxDesign kMessageBoxDesign{
    5025, 1515, 720, 180, 2985, 3840, 1095, 285, {120, 450, 780}, 120, 240, 480};
inline constexpr BoxDesign kInputBoxDesign{
    4965, 1770, 720, 150, 2925, 3750, 1095, 285, {120, 450, 780},
    120,  150,  480, 90,  1290, 4755, 315};

// The computed geometry, in pixels.
struct BoxGeometry {
    int width = 0;
    int height = 0;
    int labelWidth = 0;
    int buttonLeft = 0;
    int inputTop = 0; // input box only
    int inputWidth = 0;
};

// labelWidth/labelHeight: the size the prompt label took when the text was wrapped at its
// design width; screenWidth: width of the screen the box appears on. All in pixels.
// captionEmpty: the box has no title bar, so a tall box needs less extra height.
BoxGeometry MessageBoxLayout(int labelWidth, int labelHeight, int screenWidth, bool captionEmpty);
BoxGeometry InputBoxLayout(int labelWidth, int labelHeight, int screenWidth, bool titleEmpty);

} // namespace tavo
