/*
 * Turns a message box's Flags integer into an icon, a caption list and a default-button index, and
 * maps a caption back to a result code. SplitMessageBoxFlags peels off the default-button bits
 * first, then the icon band, and reads what is left as the button set. MessageBoxButtonCode
 * compares a caption only after MessageBoxCaptionText has stripped its '&' marks.
 */
#include "tools/MessageBoxFlags.h"

namespace tavo {

MessageBoxStyle SplitMessageBoxFlags(int flags) {
    MessageBoxStyle style;
    // The default bits count only when the value is exactly 256 or 512 plus its low byte: 292 =
    // 256 + 36 gives defaultButton 1 and leaves 36, while 768 + x keeps every bit and ends as an
    // unknown set.
    if (flags == 256 + (flags & 0xFF) || flags == 512 + (flags & 0xFF)) {
        style.defaultButton = flags >> 8;
        flags &= 0xFF;
    }
    // Each icon owns a band of 16 values; outside 16..79 the whole value is the button set.
    if (flags >= 16 && flags <= 79) {
        static const MessageBoxIcon icons[] = {MessageBoxIcon::Stop, MessageBoxIcon::Question,
                                               MessageBoxIcon::Exclamation,
                                               MessageBoxIcon::Information};
        // For 36 the band is 36 / 16 - 1 = 1, so Question, and 36 - 32 leaves 4, the Yes/No set.
        const int band = flags / 16 - 1;
        style.icon = icons[band];
        flags -= (band + 1) * 16;
    }
    switch (flags) {
    case 0:
        style.buttons = {QStringLiteral("OK")};
        break;
    case 1:
        style.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
        break;
    case 2:
        style.buttons = {QStringLiteral("&Abort"), QStringLiteral("&Retry"),
                         QStringLiteral("&Ignore")};
        break;
    case 3:
        style.buttons = {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")};
        break;
    case 4:
        style.buttons = {QStringLiteral("&Yes"), QStringLiteral("&No")};
        break;
    case 5:
        style.buttons = {QStringLiteral("&Retry"), QStringLiteral("Cancel")};
        break;
    default:
        break;
    }
    // A default past the last caption falls back to the first button, as with 512 on the OK-only
    // set or any default on an empty set.
    if (style.defaultButton >= style.buttons.size()) style.defaultButton = 0;
    return style;
}

QString MessageBoxCaptionText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone '&' at the end is dropped; for "&&" the first mark is skipped and the second is
        // copied.
        if (caption[i] == u'&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

int MessageBoxButtonCode(const QString& caption) {
    static const char* const captions[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    const QString shown = MessageBoxCaptionText(caption);
    for (int i = 0; i < 7; ++i) {
        // Codes follow the array order from 1, so "Yes" at index 5 gives 6.
        if (shown == QLatin1String(captions[i])) return i + 1;
    }
    return 0;
}

} // namespace tavo
