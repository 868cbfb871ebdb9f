#include "core/EditorZoom.h"

#include <algorithm>
#include <cmath>

namespace tavo {

int EditorZoom::wheel(int zoom, int angleDelta, double fontSize) {
    // A turn the other way drops what was gathered in this one.
    if ((m_rest > 0 && angleDelta < 0) || (m_rest < 0 && angleDelta > 0)) m_rest = 0;
    m_rest += angleDelta;
    const int steps = m_rest / Notch;
    m_rest -= steps * Notch;
    int next = std::clamp(zoom + steps, Smallest, Largest);
    // Below the smallest size every step looks the same: stop at the first one that reaches it.
    const int floor = int(std::ceil(SmallestSize - fontSize));
    if (steps < 0 && next < floor) next = std::max(std::min(zoom, floor), Smallest);
    return next;
}

int EditorZoom::key(int zoom, int key, Qt::KeyboardModifiers modifiers, double fontSize,
                    bool* handled) {
    *handled = false;
    // Shift may be needed to type "+" on the main keys; any other modifier is another command.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (held != Qt::ControlModifier) return zoom;
    int steps = 0;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        steps = 1;
        break;
    case Qt::Key_Minus:
        steps = -1;
        break;
    case Qt::Key_0:
        *handled = true;
        return 0;
    default:
        return zoom;
    }
    *handled = true;
    EditorZoom z;
    return z.wheel(zoom, steps * Notch, fontSize);
}

int EditorZoom::percent(double fontSize, int zoom) {
    if (fontSize <= 0) return 100;
    const double shown = std::max(SmallestSize, fontSize + zoom);
    return int(std::lround(shown * 100 / fontSize));
}

QString EditorZoom::label(double fontSize, int zoom) {
    const int p = percent(fontSize, zoom);
    return p == 100 ? QString() : QStringLiteral("Zoom %1%").arg(p);
}

} // namespace tavo
