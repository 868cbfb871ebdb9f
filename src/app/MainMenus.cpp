#include "app/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tavo {

namespace {
QAction* item(QMenu* menu, const QString& caption, const QString& name,
              const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* check(QMenu* menu, const QString& caption, const QString& name) {
    QAction* action = item(menu, caption, name);
    action->setCheckable(true);
    return action;
}
} // namespace

MainMenus::MainMenus(QMenuBar* bar) {
    // Search and Text join the bar once they have items.
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = item(mnuFile, QStringLiteral("New"), QStringLiteral("mnuFileNew"),
                      QKeySequence(QStringLiteral("Ctrl+N")));
    mnuFileOpen = item(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuFileOpen"),
                       QKeySequence(QStringLiteral("Ctrl+O")));
    mnuRefresh = item(mnuFile, QStringLiteral("Refresh from file"), QStringLiteral("mnuRefresh"));
    mnuFile->addSeparator();
    mnuFileSave = item(mnuFile, QStringLiteral("Save"), QStringLiteral("mnuFileSave"),
                       QKeySequence(QStringLiteral("Ctrl+S")));
    mnuSaveAs = item(mnuFile, QStringLiteral("Save As..."), QStringLiteral("mnuSaveAs"));
    mnuSaveFileList =
        item(mnuFile, QStringLiteral("Save File List"), QStringLiteral("mnuSaveFileList"));
    mnuFileExit = item(mnuFile, QStringLiteral("Exit"), QStringLiteral("mnuFileExit"));
    mnuMRUSep = mnuFile->addSeparator();
    mnuMRUSep->setObjectName(QStringLiteral("mnuMRUSep"));
    mnuMRUSep->setVisible(false);
    for (int i = 1; i <= 5; ++i) {
        QAction* mru = item(mnuFile, QString(), QStringLiteral("mnuMRU%1").arg(i));
        mru->setVisible(false);
        mnuMRU.append(mru);
    }

    mnuEdit = bar->addMenu(QStringLiteral("Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuUndo = item(mnuEdit, QStringLiteral("Undo"), QStringLiteral("mnuUndo"),
                   QKeySequence(QStringLiteral("Ctrl+Z")));
    mnuRedo = item(mnuEdit, QStringLiteral("Redo"), QStringLiteral("mnuRedo"),
                   QKeySequence(QStringLiteral("Ctrl+Y")));

    mnuOptions = bar->addMenu(QStringLiteral("Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuWordWrap = check(mnuOptions, QStringLiteral("Word Wrap"), QStringLiteral("mnuWordWrap"));
    mnuLineNumbers =
        check(mnuOptions, QStringLiteral("Line Numbers"), QStringLiteral("mnuLineNumbers"));
    mnuCreateBAKFiles =
        check(mnuOptions, QStringLiteral("Create .BAK files"), QStringLiteral("mnuCreateBAKFiles"));

    mnuClipLib = bar->addMenu(QStringLiteral("Library"));
    mnuClipLib->setObjectName(QStringLiteral("mnuClipLib"));
    mnuClipLibNewLib =
        item(mnuClipLib, QStringLiteral("Create New Library"), QStringLiteral("mnuClipLibNewLib"));
    mnuClipLibDelete =
        item(mnuClipLib, QStringLiteral("Delete Library"), QStringLiteral("mnuClipLibDelete"));
    mnuClipLib->addSeparator();
    mnuClipLibAddClip =
        item(mnuClipLib, QStringLiteral("Add Clip"), QStringLiteral("mnuClipLibAddClip"));
    mnuClipLibEditClip =
        item(mnuClipLib, QStringLiteral("Edit Clip"), QStringLiteral("mnuClipLibEditClip"));
    mnuClipLibDeleteClip =
        item(mnuClipLib, QStringLiteral("Delete Clip"), QStringLiteral("mnuClipLibDeleteClip"));

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = item(mnuHelp, QStringLiteral("About"), QStringLiteral("mnuAbout"));
}

} // namespace tavo
