// The tab strip's state: one tab per open document, keyed "k" + slot. The app's tab
// bar mirrors it; selecting a tab (by the user or by code) runs the click handling
// synchronously, as the document table expects.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class TabStrip : public QObject {
    Q_OBJECT
public:
    struct Tab {
        QString key;
        QString caption;
        bool changed = false; // the document holds changes not saved: the tab shows a mark
    };

    using QObject::QObject;

    int count() const { return int(m_tabs.size()); }
    const Tab& at(int index) const { return m_tabs.at(index); }
    int indexOfKey(const QString& key) const;
    int selectedIndex() const { return m_selected; }
    QString selectedKey() const;

    // New tabs go to the left end; the selection stays on the tab it was on.
    void insertAtLeft(const QString& key, const QString& caption);
    // Removing the selected tab selects its right neighbour, or the left one when it was
    // the last; the click handling does not run.
    void removeKey(const QString& key);
    // Selects a tab; when the selection changes, the click handling runs.
    void select(int index);
    void setCaption(int index, const QString& caption);
    void setChanged(int index, bool changed);

    // The tab `step` places to the right (negative: to the left) of the selected one,
    // wrapping round at either end; -1 when there is none.
    int neighbourIndex(int step) const;
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, wrapping.
    void selectNext() { select(neighbourIndex(1)); }
    void selectPrevious() { select(neighbourIndex(-1)); }
    // The keys of every tab but the one at `index`, in the order Close Other Tabs closes
    // them: from the right end to the left.
    QStringList otherKeys(int index) const;

    // A caption as a tab shows it: one longer than MaxShownCaption characters keeps its
    // start and its end (the extension) with "…" between them.
    static constexpr int MaxShownCaption = 32;
    static QString shownCaption(const QString& caption);

    std::function<void()> onClick;

signals:
    void tabInserted(int index, const QString& caption);
    void tabRemoved(int index);
    void selectionChanged(int index);
    void captionChanged(int index, const QString& caption);
    void changedMarkChanged(int index, bool changed);

private:
    QList<Tab> m_tabs;
    int m_selected = -1;
};

} // namespace tavo
