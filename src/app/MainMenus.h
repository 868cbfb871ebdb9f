// The main window's menu bar: built here so the window itself only connects actions.
#pragma once

#include <QList>

class QAction;
class QActionGroup;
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
    // "Reopen with Encoding", "Save with Encoding" and "Line Breaks": their items carry the
    // encoding's name (or the style's number) as data; one group each, one item checked.
    QMenu* mnuReopenWithEncoding = nullptr;
    QActionGroup* reopenEncodings = nullptr;
    QMenu* mnuSaveWithEncoding = nullptr;
    QActionGroup* saveEncodings = nullptr;
    QMenu* mnuLineBreaks = nullptr;
    QActionGroup* lineBreaks = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuSaveAsPDF = nullptr;
    QAction* mnuSaveFileList = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuMRUSep = nullptr;
    QList<QAction*> mnuMRU; // entries 1 to 5

    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuCopyTo = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuSpellCheck = nullptr;

    // The Text menu. Items whose commands come later are created hidden.
    QMenu* mnuFunct = nullptr;
    QMenu* mnuFormat = nullptr;
    QMenu* mnuConvert = nullptr;
    QAction* mnuNumbers2text = nullptr;
    QAction* mnuSpecialChars = nullptr;
    QAction* mnuTabsToSpaces = nullptr;
    QAction* mnuVulgar = nullptr;
    QMenu* mnuJustify = nullptr;
    QAction* mnuJustifyLeft = nullptr;
    QAction* mnuJustifyRight = nullptr;
    QAction* mnuJustifyCenter = nullptr;
    QMenu* mnuIndent = nullptr;
    QAction* mnuIndentIncrease = nullptr;
    QAction* mnuIndentDecrease = nullptr;
    QAction* mnuFuncWrap = nullptr;
    QAction* mnuFunctUnWrap = nullptr;
    QAction* mnuUpperCase = nullptr;
    QAction* mnuLowerCase = nullptr;
    QAction* mnuProperCase = nullptr;
    QAction* mnuToggleCase = nullptr;
    QAction* mnuClownCase = nullptr;
    QAction* mnuScramble = nullptr;
    QAction* mnuReverse = nullptr;
    QAction* mnuEncode = nullptr;
    QAction* mnuDecode = nullptr;
    QMenu* mnuInsert = nullptr;
    QAction* mnuInsertSpecialChars = nullptr;
    QAction* mnuEditTimeNow = nullptr;
    QAction* mnuEditTime = nullptr;
    QAction* mnuInsertTextAtColumn = nullptr;
    QAction* mnuInsertFromCalc = nullptr;
    QAction* mnuInsertfromFile = nullptr;
    QAction* mnuDblSpace = nullptr;
    QMenu* mnuStrip = nullptr;
    QAction* mnuStripExtraLines = nullptr;
    QAction* mnuLinesContainingContent = nullptr;
    QAction* mnuLinesNotContainingContent = nullptr;
    QAction* mnuStripExtraColumns = nullptr;
    QAction* mnuStripHTML = nullptr;
    QAction* mnuStripTabs = nullptr;
    QAction* mnuStripExtraSpaces = nullptr;
    QAction* mnuStripLeadingCharacters = nullptr;
    QMenu* mnuCompress = nullptr;
    QAction* mnuJoinLines = nullptr;
    QAction* mnuCompressSpaces = nullptr;
    QAction* mnuCompressTabs = nullptr;
    QAction* mnuCompressHTML = nullptr;
    QAction* mnuSortLines = nullptr;

    QMenu* mnuSearch = nullptr;
    QAction* mnuSearchFind = nullptr;
    QAction* mnuSearchFindNext = nullptr;
    QAction* mnuSkipToLine = nullptr;
    QAction* mnuReplace = nullptr;

    QMenu* mnuOptions = nullptr;
    QAction* mnuWordWrap = nullptr;
    QAction* mnuLineNumbers = nullptr;
    QAction* mnuCreateBAKFiles = nullptr;
    QAction* mnuReopenFiles = nullptr;
    // Filled with the languages each time it opens.
    QMenu* mnuSpellingLanguage = nullptr;
    QAction* mnuUndoHistory = nullptr;
    // "Encoding of Other Files": Detect, then the encodings (data: the name).
    QMenu* mnuOtherFilesEncoding = nullptr;
    QAction* mnuDetectEncoding = nullptr;
    QActionGroup* otherFilesEncodings = nullptr;
    QAction* mnuAssociations = nullptr;
    QAction* mnuColors = nullptr;
    QAction* mnuFont = nullptr;
    QAction* mnuDateTimeFormat = nullptr;

    // Also the pop-up menu over the clip list.
    QMenu* mnuClipLib = nullptr;
    QAction* mnuClipLibNewLib = nullptr;
    QAction* mnuClipLibDelete = nullptr;
    QAction* mnuClipLibAddClip = nullptr;
    QAction* mnuClipLibEditClip = nullptr;
    QAction* mnuClipLibDeleteClip = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuReadability = nullptr; // Word Count/Readability
    QAction* mnuAbout = nullptr;

private:
    void buildTextMenu(QMenuBar* bar);
    void buildEncodingMenus();
};

} // namespace tavo
