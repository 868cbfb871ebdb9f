// Ctrl + mouse wheel zoom: how a wheel turn moves the editor's zoom (points added to the
// font's size, within what the control accepts) and how the zoom is shown.
#pragma once

#include <QString>
#include <Qt>

namespace tavo {

class EditorZoom {
public:
    static constexpr int Smallest = -10; // points
    static constexpr int Largest = 20;
    static constexpr int Notch = 120; // angle units of one wheel notch
    // The control never draws text smaller than this.
    static constexpr double SmallestSize = 2;

    // The zoom after a wheel turn of angleDelta (positive: away from the user, larger).
    // One notch is one point; smaller turns (touchpads) add up until they make a notch.
    // Zooming out stops where the text would get no smaller.
    int wheel(int zoom, int angleDelta, double fontSize);

    // The zoom after a zoom key: Ctrl with + or = (in), - (out) or 0 (back to 100 %), on the
    // main keys or the keypad, one point a step as a wheel notch. *handled is false for
    // every other key, which leaves the zoom as it is.
    static int key(int zoom, int key, Qt::KeyboardModifiers modifiers, double fontSize,
                   bool* handled);

    // The size the text is shown at, as a percentage of the font's size, rounded.
    static int percent(double fontSize, int zoom);
    // "Zoom 150%"; "" at 100 %, where nothing is shown.
    static QString label(double fontSize, int zoom);

private:
    int m_rest = 0; // angle units not yet a notch
};

} // namespace tavo
