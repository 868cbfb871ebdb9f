// The tab strip's widget: one tab per document, closed by a middle click, with a menu of
// its own (Close, Close Other Tabs, Copy Full Path, Open Containing Folder). A changed
// document's tab shows a mark; a long caption is shortened in the middle and the tab's
// tooltip holds the full path.
#pragma once

#include <QIcon>
#include <QTabBar>

class QMenu;

namespace tavo {

class DocumentTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit DocumentTabBar(QWidget* parent = nullptr);

    // The caption as given (a file name); the tab shows it shortened when long.
    void setCaption(int index, const QString& caption);
    void setChangedMark(int index, bool changed);
    bool hasChangedMark(int index) const { return !tabIcon(index).isNull(); }

    // The tab's menu, built anew for the tab at `index` each time it opens.
    QMenu* buildMenu(int index, const QString& fullPath);

signals:
    // A right click (or the menu key) on the tab at `index`.
    void menuRequested(int index, const QPoint& globalPos);
    void closeRequested(int index);
    void closeOthersRequested(int index);
    void copyPathRequested(int index);
    void openFolderRequested(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QIcon m_changedMark;
};

} // namespace tavo
