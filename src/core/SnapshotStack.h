// The storage behind a document's undo history: an ordered list of whole-text
// snapshots, oldest first. Neighbouring snapshots share the pieces an edit left alone.
#pragma once

#include "core/TextSnapshot.h"

#include <QList>

namespace tavo {

class SnapshotStack {
public:
    int count() const { return int(m_items.size()); }
    // 1-based, like the history's index.
    TextSnapshot at(int position) const { return m_items.at(position - 1); }
    void append(const TextSnapshot& text) { m_items.append(text); }
    void removeFirst() { m_items.removeFirst(); }
    // Keeps the first `keep` snapshots.
    void truncate(int keep) { m_items.resize(keep); }
    void clear() { m_items.clear(); }

private:
    QList<TextSnapshot> m_items;
};

} // namespace tavo
