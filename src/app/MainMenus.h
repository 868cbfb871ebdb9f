// The main window's menu bar: built here so the window itself only connects actions.
#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;

namespace tavo {

class MainMenus {
public:
    explicit MainMenus(QMenuBar* bar);

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuRefresh = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuSaveFileList = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuMRUSep = nullptr;
    QList<QAction*> mnuMRU; // entries 1 to 5

    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;

    QMenu* mnuOptions = nullptr;
    QAction* mnuWordWrap = nullptr;
    QAction* mnuLineNumbers = nullptr;
    QAction* mnuCreateBAKFiles = nullptr;

    // Also the pop-up menu over the clip list.
    QMenu* mnuClipLib = nullptr;
    QAction* mnuClipLibNewLib = nullptr;
    QAction* mnuClipLibDelete = nullptr;
    QAction* mnuClipLibAddClip = nullptr;
    QAction* mnuClipLibEditClip = nullptr;
    QAction* mnuClipLibDeleteClip = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;
};

} // namespace tavo
