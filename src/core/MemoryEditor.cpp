/*
 * Keeps the text in one QString, with the selection and scroll as plain ints; other buffers wait
 * in a hash and showBuffer swaps them in. Every line query rebuilds the list of line starts, so
 * each one scans the whole text.
 */
#include "core/MemoryEditor.h"

#include <algorithm>

namespace tavo {

void MemoryEditor::setText(const QString& text) {
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
    emit changed();
}

void MemoryEditor::setTextFrom(const TextSnapshot& text) {
    // Applies only the span that differs between the current text and the new one, then resets the
    // selection as setText does.
    TextSnapshot::Difference d = TextSnapshot::difference(TextSnapshot(m_text), text);
    m_text.replace(d.start, d.removed, d.inserted);
    m_selStart = 0;
    m_selLength = 0;
    emit changed();
}

quintptr MemoryEditor::createBuffer() {
    // Ids start at 1 and only grow, so 0 stays free to mean no buffer shown, and a released id is
    // never handed out again.
    m_buffers.insert(++m_lastBuffer, QString());
    return m_lastBuffer;
}

void MemoryEditor::showBuffer(quintptr buffer) {
    if (buffer == m_shown || !m_buffers.contains(buffer)) return;
    // The outgoing text is kept only while its buffer still exists: once released, its edits are
    // dropped.
    if (m_buffers.contains(m_shown)) m_buffers[m_shown] = m_text;
    m_text = m_buffers.value(buffer);
    m_shown = buffer;
    m_selStart = m_selLength = 0;
    m_firstVisible = m_scrollX = 0;
}

void MemoryEditor::releaseBuffer(quintptr buffer) {
    m_buffers.remove(buffer);
}

QString MemoryEditor::selText() const {
    return m_text.mid(m_selStart, m_selLength);
}

void MemoryEditor::setSelText(const QString& text) {
    m_text.replace(m_selStart, m_selLength, text);
    // The caret ends after the inserted text: replacing "bc" in "abcd" with "XYZ" puts selStart at
    // 1+3=4.
    m_selStart += int(text.size());
    m_selLength = 0;
    emit changed();
}

void MemoryEditor::setSelStart(int start) {
    m_selStart = std::clamp(start, 0, textLength());
    m_selLength = 0;
    emit caretMoved();
}

void MemoryEditor::setSelLength(int length) {
    m_selLength = std::clamp(length, 0, textLength() - m_selStart);
    emit caretMoved();
}

QList<int> MemoryEditor::lineStarts() const {
    QList<int> starts{0};
    const int n = textLength();
    const QChar* s = m_text.constData();
    for (int i = 0; i < n; ++i) {
        if (s[i] == u'\r') {
            // A CR followed by LF ends one line, not two: "a\r\nb" gives starts 0 and 3.
            if (i + 1 < n && s[i + 1] == u'\n') ++i;
            starts.append(i + 1);
        } else if (s[i] == u'\n') {
            starts.append(i + 1);
        }
    }
    return starts;
}

int MemoryEditor::lineCount() const {
    return int(lineStarts().size());
}

int MemoryEditor::lineFromChar(int offset) const {
    if (offset < 0) offset = m_selStart;
    offset = std::min(offset, textLength());
    const QList<int> starts = lineStarts();
    // The last line whose start is at or before the offset.
    return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

int MemoryEditor::lineIndex(int line) const {
    if (line < 0) line = lineFromChar(-1);
    const QList<int> starts = lineStarts();
    return line < starts.size() ? starts[line] : -1;
}

void MemoryEditor::scrollLines(int lines) {
    // lineStarts always holds 0, so the upper bound lineCount()-1 is never negative.
    m_firstVisible = std::clamp(m_firstVisible + lines, 0, lineCount() - 1);
}

void MemoryEditor::setScrollPos(const QPoint& pos) {
    m_scrollX = std::max(0, pos.x());
    m_firstVisible = std::clamp(pos.y(), 0, lineCount() - 1);
}

void MemoryEditor::type(const QString& characters) {
    for (QChar c : characters) {
        // Key events carry virtual-key codes: a letter's key is its upper-case form.
        const int key = (c >= u'a' && c <= u'z') ? c.unicode() - 0x20 : c.unicode();
        bool swallow = false;
        emit keyDown(key, 0, &swallow);
        if (swallow) continue;
        emit keyPressed(c.unicode());
        setSelText(QString(c));
        emit keyUp(key, 0);
    }
}

} // namespace tavo
