// The tab strip's state: one tab per open document, keyed "k" + slot. The app's tab
// bar mirrors it; selecting a tab (by the user or by code) runs the click handling
// synchronously, as the document table expects.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tavo {

class TabStrip : public QObject {
    Q_OBJECT
public:
    struct Tab {
        QString key;
        QString caption;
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

    std::function<void()> onClick;

signals:
    void tabInserted(int index, const QString& caption);
    void tabRemoved(int index);
    void selectionChanged(int index);
    void captionChanged(int index, const QString& caption);

private:
    QList<Tab> m_tabs;
    int m_selected = -1;
};

} // namespace tavo
