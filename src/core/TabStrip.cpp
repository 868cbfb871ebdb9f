/*
 * Keeps the ordered tabs and the selected index, and reports each change through signals for the
 * tab bar. insertAtLeft and removeKey shift m_selected so that it follows its tab; only select
 * runs onClick.
 */
#include "core/TabStrip.h"

namespace tavo {

int TabStrip::indexOfKey(const QString& key) const {
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].key == key) return i;
    return -1;
}

QString TabStrip::selectedKey() const {
    return m_selected >= 0 ? m_tabs.at(m_selected).key : QString();
}

void TabStrip::insertAtLeft(const QString& key, const QString& caption) {
    m_tabs.prepend({key, caption});
    // Every existing tab moves one place to the right, so the selected index follows it.
    // selectionChanged reports this without running onClick.
    if (m_selected >= 0) ++m_selected;
    emit tabInserted(0, caption);
    if (m_selected >= 0) emit selectionChanged(m_selected);
}

void TabStrip::removeKey(const QString& key) {
    const int index = indexOfKey(key);
    if (index < 0) return;
    m_tabs.removeAt(index);
    // Removing a tab left of the selection shifts the selection left by one. Removing the selected
    // tab keeps its index, which is now the right neighbour, unless it was last. With A B C and C
    // selected, removing C leaves 2 >= 2, so B at 1 is selected.
    if (m_tabs.isEmpty())
        m_selected = -1;
    else if (index < m_selected || m_selected >= m_tabs.size())
        --m_selected;
    emit tabRemoved(index);
    emit selectionChanged(m_selected);
}

void TabStrip::select(int index) {
    if (index < 0 || index >= m_tabs.size() || index == m_selected) return;
    m_selected = index;
    emit selectionChanged(index);
    if (onClick) onClick();
}

void TabStrip::setChanged(int index, bool changed) {
    if (index < 0 || index >= m_tabs.size() || m_tabs[index].changed == changed) return;
    m_tabs[index].changed = changed;
    emit changedMarkChanged(index, changed);
}

int TabStrip::neighbourIndex(int step) const {
    const int n = count();
    if (n == 0) return -1;
    const int from = m_selected < 0 ? 0 : m_selected;
    // The double modulo keeps negative steps in range: with 3 tabs, selection 0 and step -1,
    // ((0-1)%3+3)%3 is 2.
    return ((from + step) % n + n) % n;
}

QStringList TabStrip::otherKeys(int index) const {
    QStringList keys;
    for (int i = count() - 1; i >= 0; --i)
        if (i != index) keys.append(m_tabs[i].key);
    return keys;
}

QString TabStrip::shownCaption(const QString& caption) {
    if (caption.size() <= MaxShownCaption) return caption;
    // The end keeps a little less than half: the extension and the last word matter most.
    const qsizetype tail = (MaxShownCaption - 1) / 2;
    // With a limit of 32, a tail of 15, a head of 16 and the ellipsis make 32 characters. Dropping
    // half a pair can make it 31.
    qsizetype head = MaxShownCaption - 1 - tail;
    qsizetype from = caption.size() - tail;
    // Never half a surrogate pair on either side of the mark.
    if (caption.at(head - 1).isHighSurrogate()) --head;
    if (caption.at(from).isLowSurrogate()) ++from;
    return caption.left(head) + QChar(0x2026) + caption.mid(from);
}

void TabStrip::setCaption(int index, const QString& caption) {
    if (index < 0 || index >= m_tabs.size()) return;
    m_tabs[index].caption = caption;
    emit captionChanged(index, caption);
}

} // namespace tavo
