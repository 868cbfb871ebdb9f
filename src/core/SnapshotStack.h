// The storage behind a document's undo history: an ordered list of whole-text
// snapshots, oldest first. Kept behind this small type so that the storage can share
// memory between neighbouring snapshots without touching the undo rules.
#pragma once

#include <QList>
#include <QString>

namespace tavo {

class SnapshotStack {
public:
    int count() const { return int(m_items.size()); }
    // 1-based, like the history's index.
    QString at(int position) const { return m_items.at(position - 1); }
    void append(const QString& text) { m_items.append(text); }
    void removeFirst() { m_items.removeFirst(); }
    // Keeps the first `keep` snapshots.
    void truncate(int keep) { m_items.resize(keep); }
    void clear() { m_items.clear(); }

private:
    QList<QString> m_items;
};

} // namespace tavo
