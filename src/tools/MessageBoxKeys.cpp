/*
 * Decides what a message box does with one keypress, from the key, the held modifiers and the
 * focused button. The constructor stores the captions and the default index. key() checks Escape,
 * then Return/Enter, then a letter or digit matched against each caption's mnemonic().
 */
#include "tools/MessageBoxKeys.h"

namespace tavo {

MessageBoxKeys::MessageBoxKeys(const QStringList& captions, int defaultButton)
    : m_captions(captions), m_default(defaultButton) {}

QChar MessageBoxKeys::mnemonic(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        // In "a&b" the result is 'B'; "&&x" skips the pair and goes on looking.
        if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
        ++i; // "&&" shows one '&'
    }
    return {};
}

MessageBoxKeys::Outcome MessageBoxKeys::key(int key, Qt::KeyboardModifiers modifiers,
                                            int focused) const {
    const int count = int(m_captions.size());
    switch (key) {
    case Qt::Key_Escape:
        return {Action::Close, -1};
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The focused button wins over the default; with no captions neither is in range, and the
        // key is swallowed.
        const int button = (focused >= 0 && focused < count) ? focused : m_default;
        if (button >= 0 && button < count) return {Action::Press, button};
        return {Action::Swallow, -1};
    }
    default:
        break;
    }
    // A letter or digit, alone, with Shift or with Alt: Ctrl and Meta make it a command.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (held & ~(Qt::ShiftModifier | Qt::AltModifier)) return {};
    // Qt's non-character keys, such as arrows and function keys, lie above 0xFFFF and pass on to
    // the focused button.
    if (key <= 0 || key > 0xFFFF) return {};
    const QChar typed = QChar(char16_t(key)).toUpper();
    if (!typed.isLetterOrNumber()) return {};
    for (int i = 0; i < count; ++i) {
        // When two captions share a mnemonic, the first one is pressed.
        if (mnemonic(m_captions.at(i)) == typed) return {Action::Press, i};
    }
    return {};
}

} // namespace tavo
