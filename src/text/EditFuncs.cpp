/*
 * Pure helpers for the Edit menu and the Tab key: the line functions split only on CR LF, widening
 * a selection to whole lines or adding and removing one indent per line; the rest normalise
 * outside text and pick the enabled Edit items. No function keeps state.
 */
#include "text/EditFuncs.h"

#include <algorithm>

namespace tavo {

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

TextRange WholeLinesRange(const QString& text, int selStart, int selLength) {
    qsizetype start = selStart;
    qsizetype end = qsizetype(selStart) + selLength;
    if (text.isEmpty()) return {selStart, selLength}; // no pieces
    qsizetype sum = 0; // offset of the current piece's first character
    for (;;) {
        const qsizetype brk = text.indexOf(CrLf, sum);
        const qsizetype len = (brk < 0 ? text.size() : brk) - sum;
        // A start inside a piece or just after its last character snaps to that piece's offset: in
        // "ab\r\ncd", start 1 becomes 0.
        if (sum <= start && start <= sum + len) start = sum;
        sum += len + 2;
        // sum is now the next piece's offset, so the loop stops at the first line whose break
        // reaches the end; end only ever grows.
        if (sum >= end || brk < 0) {
            end = std::max(end, sum);
            break;
        }
    }
    return {int(start), int(end - start)};
}

QString IndentLines(const QString& block, bool increase) {
    if (block.isEmpty()) return block;
    QString out;
    out.reserve(block.size() + block.size() / 16 + 1);
    qsizetype from = 0;
    for (;;) {
        const qsizetype brk = block.indexOf(CrLf, from);
        const QStringView piece =
            QStringView(block).mid(from, (brk < 0 ? block.size() : brk) - from);
        // The empty remainder after a final line break is not a line of the block.
        const bool remainder = brk < 0 && piece.isEmpty() && from > 0;
        if (!remainder) {
            if (increase) {
                out += QLatin1Char('\t');
                out += piece;
            } else if (piece.startsWith(QLatin1Char(' '))) {
                qsizetype n = 0;
                while (n < 6 && n < piece.size() && piece[n] == QLatin1Char(' '))
                    ++n;
                out += piece.mid(n);
            } else if (piece.startsWith(QLatin1Char('\t'))) {
                out += piece.mid(1);
            } else {
                out += piece;
            }
        }
        if (brk < 0) break;
        out += CrLf;
        from = brk + 2;
    }
    return out;
}

QString DecodeFileText(const QString& text) {
    QString out = text;
    // More than two, so a text that is only a byte-order mark is kept whole.
    if (out.size() > 2 && ((out[0] == QChar(0xFF) && out[1] == QChar(0xFE)) ||
                           (out[0] == QChar(0xFE) && out[1] == QChar(0xFF)))) {
        out.remove(0, 2);
        out.remove(QChar(0));
    }
    // Only when no CR LF is present at all: a text with any CR LF keeps its lone LFs.
    if (!out.contains(CrLf) && out.contains(QLatin1Char('\n')))
        out.replace(QLatin1Char('\n'), CrLf);
    return out;
}

QString DesktopClipboardText(const QString& text) {
    QString out = text;
    out.replace(CrLf, QStringLiteral("\n"));
    return out;
}

EditMenuState EditMenuStateFor(bool clipboardHasText, int selLength) {
    return {selLength != 0, selLength != 0, clipboardHasText};
}

} // namespace tavo
