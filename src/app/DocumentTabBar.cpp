/*
 * Draws and drives the document tab strip: captions pass through TabStrip::shownCaption with "&"
 * doubled, and a drawn dot marks a changed document. Clicks become signals rather than actions: a
 * middle click on a tab asks for it to close, and a right click asks for its menu. The owner then
 * calls buildMenu, whose items emit signals carrying the tab's index.
 */
#include "app/DocumentTabBar.h"

#include "core/TabStrip.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace tavo {

namespace {

// A filled dot in the text colour: readable on any theme, and drawn, so it needs no icon
// theme to be installed.
QIcon changedMarkIcon(const QColor& color) {
    QIcon icon;
    // Two sizes let the icon be drawn sharp at normal and doubled pixel density.
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The dot is half the pixmap and centred: in a 16-pixel square, an 8-pixel circle at 4,4.
        const qreal d = size * 0.5;
        painter.drawEllipse(QRectF((size - d) / 2, (size - d) / 2, d, d));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// "&" would vanish and make the next letter a shortcut.
QString escaped(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

DocumentTabBar::DocumentTabBar(QWidget* parent)
    : QTabBar(parent), m_changedMark(changedMarkIcon(palette().color(QPalette::WindowText))) {}

void DocumentTabBar::setCaption(int index, const QString& caption) {
    setTabText(index, escaped(TabStrip::shownCaption(caption)));
}

void DocumentTabBar::setChangedMark(int index, bool changed) {
    // An index out of range, or a mark already as asked, leaves the tab alone; whether the mark is
    // present is read back from whether the tab's icon is null.
    if (index < 0 || index >= count() || hasChangedMark(index) == changed) return;
    setTabIcon(index, changed ? m_changedMark : QIcon());
}

QMenu* DocumentTabBar::buildMenu(int index, const QString& fullPath) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuTab"));
    // The menu deletes itself once closed, since a new one is built each time.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Like the close button, which is there only while two or more tabs are.
    QAction* close = menu->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuTabClose"));
    close->setEnabled(count() > 1);
    connect(close, &QAction::triggered, this, [this, index] { emit closeRequested(index); });
    QAction* others = menu->addAction(QStringLiteral("Close &Other Tabs"));
    others->setObjectName(QStringLiteral("mnuTabCloseOthers"));
    others->setEnabled(count() > 1);
    connect(others, &QAction::triggered, this, [this, index] { emit closeOthersRequested(index); });
    menu->addSeparator();
    // A document never saved has no path and no folder.
    QAction* copy = menu->addAction(QStringLiteral("Copy Full &Path"));
    copy->setObjectName(QStringLiteral("mnuTabCopyPath"));
    copy->setEnabled(!fullPath.isEmpty());
    connect(copy, &QAction::triggered, this, [this, index] { emit copyPathRequested(index); });
    QAction* folder = menu->addAction(QStringLiteral("Open Containing &Folder"));
    folder->setObjectName(QStringLiteral("mnuTabOpenFolder"));
    folder->setEnabled(!fullPath.isEmpty());
    connect(folder, &QAction::triggered, this, [this, index] { emit openFolderRequested(index); });
    return menu;
}

void DocumentTabBar::mouseReleaseEvent(QMouseEvent* event) {
    // Only a middle release over a tab is taken; anywhere else, the base class handles it.
    if (event->button() == Qt::MiddleButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) {
            event->accept();
            emit closeRequested(index);
            return;
        }
    }
    QTabBar::mouseReleaseEvent(event);
}

void DocumentTabBar::contextMenuEvent(QContextMenuEvent* event) {
    const int index = tabAt(event->pos());
    if (index < 0) return;
    event->accept();
    emit menuRequested(index, event->globalPos());
}

} // namespace tavo
