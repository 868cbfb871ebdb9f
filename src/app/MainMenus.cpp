/*
 * Builds the main window's menu bar in the order File, Edit, Search, Text, Options, Library, Help,
 * naming each item kept in a member of its own after that member. The constructor adds plain items
 * through the helpers below, calls buildTextMenu between Search and Options so that Text takes
 * that place on the bar, and ends with buildEncodingMenus. That last step fills the encoding and
 * line-break submenus made earlier, so it has to run after them. Menus own their actions, and each
 * action group is owned by the submenu it serves.
 */
#include "app/MainMenus.h"

#include "core/EncodingCommands.h"
#include "core/EncodingList.h"
#include "core/TextFile.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tavo {

namespace {
// Adds an action whose object name is `name`; a shortcut is set only when one is given, so an item
// without one takes no key.
QAction* item(QMenu* menu, const QString& caption, const QString& name,
              const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// An item whose command is wired later: it exists, but stays out of sight (and its key
// stays free) until then.
QAction* later(QMenu* menu, const QString& caption, const QString& name,
               const QKeySequence& shortcut = {}) {
    QAction* action = item(menu, caption, name, shortcut);
    action->setVisible(false);
    return action;
}

// Both the submenu and the action that shows it in the parent menu carry the name.
QMenu* submenu(QMenu* parent, const QString& caption, const QString& name) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// A checkable item outside any group: its check is independent of every other item.
QAction* check(QMenu* menu, const QString& caption, const QString& name) {
    QAction* action = item(menu, caption, name);
    action->setCheckable(true);
    return action;
}

// A checkable item of an exclusive group, carrying `data`.
QAction* choice(QMenu* menu, QActionGroup* group, const QString& caption, const QVariant& data) {
    // Unlike item(), a choice gets no object name and no shortcut; the wiring tells choices apart
    // by their data.
    QAction* action = menu->addAction(caption);
    action->setCheckable(true);
    action->setData(data);
    group->addAction(action);
    return action;
}

// The encodings of a list: those of no group first, then a submenu per group.
void addEncodings(QMenu* menu, QActionGroup* group, const QList<EncodingList::Entry>& entries) {
    // Group submenus by name. A group's submenu goes in where its first entry is met, so ungrouped
    // entries that come later in the list land below the submenus.
    QMap<QString, QMenu*> groups;
    for (const EncodingList::Entry& entry : entries) {
        QMenu* where = menu;
        if (!entry.group.isEmpty()) {
            if (!groups.contains(entry.group)) {
                // Only the first group gets a separator before it: e.g. A, then B in group West, C
                // in group East, then D gives A, separator, West, East, D.
                if (groups.isEmpty()) menu->addSeparator();
                groups.insert(entry.group, menu->addMenu(entry.group));
            }
            where = groups.value(entry.group);
        }
        // The encoding's name is both caption and data, and the wiring passes that data as the
        // name to the encoding commands.
        choice(where, group, entry.name, entry.name);
    }
}
} // namespace

MainMenus::MainMenus(QMenuBar* bar) {
    // The & makes Alt+F open this menu; the other menus on the bar carry no such mark.
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = item(mnuFile, QStringLiteral("New"), QStringLiteral("mnuFileNew"),
                      QKeySequence(QStringLiteral("Ctrl+N")));
    mnuFileOpen = item(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuFileOpen"),
                       QKeySequence(QStringLiteral("Ctrl+O")));
    // Items given no shortcut argument take no key: Refresh, Print, Save As and the like.
    mnuRefresh = item(mnuFile, QStringLiteral("Refresh from file"), QStringLiteral("mnuRefresh"));
    // Left empty here; buildEncodingMenus fills this and the two encoding submenus below.
    mnuReopenWithEncoding = submenu(mnuFile, QStringLiteral("Reopen with Encoding"),
                                    QStringLiteral("mnuReopenWithEncoding"));
    mnuPrint = item(mnuFile, QStringLiteral("Print"), QStringLiteral("mnuPrint"));
    mnuFile->addSeparator();
    mnuFileSave = item(mnuFile, QStringLiteral("Save"), QStringLiteral("mnuFileSave"),
                       QKeySequence(QStringLiteral("Ctrl+S")));
    mnuSaveAs = item(mnuFile, QStringLiteral("Save As..."), QStringLiteral("mnuSaveAs"));
    mnuSaveWithEncoding = submenu(mnuFile, QStringLiteral("Save with Encoding"),
                                  QStringLiteral("mnuSaveWithEncoding"));
    mnuLineBreaks =
        submenu(mnuFile, QStringLiteral("Line Breaks"), QStringLiteral("mnuLineBreaks"));
    mnuSaveAsPDF = item(mnuFile, QStringLiteral("Save As PDF"), QStringLiteral("mnuSaveAsPDF"));
    mnuSaveFileList =
        item(mnuFile, QStringLiteral("Save File List"), QStringLiteral("mnuSaveFileList"));
    mnuFileExit = item(mnuFile, QStringLiteral("Exit"), QStringLiteral("mnuFileExit"));
    // The recent-files block: a separator and five slots, all hidden and without captions here.
    mnuMRUSep = mnuFile->addSeparator();
    mnuMRUSep->setObjectName(QStringLiteral("mnuMRUSep"));
    // While hidden, the File menu ends at Exit.
    mnuMRUSep->setVisible(false);
    for (int i = 1; i <= 5; ++i) {
        // Slots are named mnuMRU1 to mnuMRU5 and kept in mnuMRU in the same order, so index 0 is
        // mnuMRU1.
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
    mnuEdit->addSeparator();
    mnuEditCut = item(mnuEdit, QStringLiteral("Cut"), QStringLiteral("mnuEditCut"),
                      QKeySequence(QStringLiteral("Ctrl+X")));
    mnuEditCopy = item(mnuEdit, QStringLiteral("Copy"), QStringLiteral("mnuEditCopy"),
                       QKeySequence(QStringLiteral("Ctrl+C")));
    mnuCopyTo = item(mnuEdit, QStringLiteral("Copy To..."), QStringLiteral("mnuCopyTo"),
                     QKeySequence(QStringLiteral("Ctrl+T")));
    mnuEditPaste = item(mnuEdit, QStringLiteral("Paste"), QStringLiteral("mnuEditPaste"),
                        QKeySequence(QStringLiteral("Ctrl+V")));
    mnuEditDelete = item(mnuEdit, QStringLiteral("Delete"), QStringLiteral("mnuEditDelete"),
                         QKeySequence(Qt::Key_Delete));
    // The editor's usual second keys for the clipboard go to the same commands.
    mnuEditCut->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del"))});
    // As for Cut above, setShortcuts replaces the single key item() gave; listing Ctrl+C first
    // keeps it as the primary key, the one the menu shows.
    mnuEditCopy->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))});
    mnuEditPaste->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))});
    mnuEdit->addSeparator();
    mnuEditSelectAll =
        item(mnuEdit, QStringLiteral("Select All"), QStringLiteral("mnuEditSelectAll"),
             QKeySequence(QStringLiteral("Ctrl+A")));
    mnuEdit->addSeparator();
    // The & makes K this item's mnemonic within Edit.
    mnuSpellCheck = item(mnuEdit, QStringLiteral("Spell Chec&k"), QStringLiteral("mnuSpellCheck"),
                         QKeySequence(QStringLiteral("Ctrl+K")));

    mnuSearch = bar->addMenu(QStringLiteral("Search"));
    mnuSearch->setObjectName(QStringLiteral("mnuSearch"));
    mnuSearchFind = item(mnuSearch, QStringLiteral("&Find"), QStringLiteral("mnuSearchFind"),
                         QKeySequence(QStringLiteral("Ctrl+F")));
    mnuSearchFindNext = item(mnuSearch, QStringLiteral("Find Next"),
                             QStringLiteral("mnuSearchFindNext"), QKeySequence(Qt::Key_F3));
    mnuSkipToLine =
        item(mnuSearch, QStringLiteral("Skip to Line"), QStringLiteral("mnuSkipToLine"));
    mnuSearch->addSeparator();
    mnuReplace = item(mnuSearch, QStringLiteral("Replace"), QStringLiteral("mnuReplace"),
                      QKeySequence(QStringLiteral("Ctrl+H")));

    // Built here so that Text comes between Search and Options on the bar.
    buildTextMenu(bar);

    mnuOptions = bar->addMenu(QStringLiteral("Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    // The four checkable options start unchecked; nothing here sets their state.
    mnuWordWrap = check(mnuOptions, QStringLiteral("Word Wrap"), QStringLiteral("mnuWordWrap"));
    mnuLineNumbers =
        check(mnuOptions, QStringLiteral("Line Numbers"), QStringLiteral("mnuLineNumbers"));
    mnuCreateBAKFiles =
        check(mnuOptions, QStringLiteral("Create .BAK files"), QStringLiteral("mnuCreateBAKFiles"));
    mnuReopenFiles = check(mnuOptions, QStringLiteral("Reopen Files at Start"),
                           QStringLiteral("mnuReopenFiles"));
    mnuSpellingLanguage = submenu(mnuOptions, QStringLiteral("Spelling Language"),
                                  QStringLiteral("mnuSpellingLanguage"));
    mnuUndoHistory =
        item(mnuOptions, QStringLiteral("Undo History…"), QStringLiteral("mnuUndoHistory"));
    // Filled by buildEncodingMenus; unlike the File menu's encoding lists it leaves out UTF-8.
    mnuOtherFilesEncoding = submenu(mnuOptions, QStringLiteral("Encoding of Other Files"),
                                    QStringLiteral("mnuOtherFilesEncoding"));
    mnuAssociations =
        item(mnuOptions, QStringLiteral("Associations"), QStringLiteral("mnuAssociations"));
    mnuDateTimeFormat =
        item(mnuOptions, QStringLiteral("Date/Time Format"), QStringLiteral("mnuDateTimeFormat"));
    mnuColors = item(mnuOptions, QStringLiteral("Colors"), QStringLiteral("mnuColors"));
    mnuFont = item(mnuOptions, QStringLiteral("Font"), QStringLiteral("mnuFont"));

    // The Library menu's object name is mnuClipLib, matching its members rather than its caption.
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
    mnuReadability =
        item(mnuHelp, QStringLiteral("Word Count/Readability"), QStringLiteral("mnuReadability"));
    mnuAbout = item(mnuHelp, QStringLiteral("About"), QStringLiteral("mnuAbout"));

    // Last, because it fills submenus created above.
    buildEncodingMenus();
}

void MainMenus::buildEncodingMenus() {
    // A QActionGroup is exclusive by default, so one encoding at a time is checked; parenting it
    // to the submenu ties its lifetime to that menu.
    reopenEncodings = new QActionGroup(mnuReopenWithEncoding);
    // Automatic is both caption and data and stands first, set off from the readable encodings by
    // a separator.
    choice(mnuReopenWithEncoding, reopenEncodings, EncodingCommands::Automatic,
           EncodingCommands::Automatic);
    mnuReopenWithEncoding->addSeparator();
    addEncodings(mnuReopenWithEncoding, reopenEncodings, EncodingList::readable());

    saveEncodings = new QActionGroup(mnuSaveWithEncoding);
    // Saving offers only the writable list, with no Automatic entry.
    addEncodings(mnuSaveWithEncoding, saveEncodings, EncodingList::writable());

    lineBreaks = new QActionGroup(mnuLineBreaks);
    // Only these three styles get an item, in this order, each carrying its style as an int; a
    // document whose style has no item shows no mark.
    for (const LineBreakStyle style :
         {LineBreakStyle::CrLf, LineBreakStyle::Lf, LineBreakStyle::Cr})
        choice(mnuLineBreaks, lineBreaks, TextFile::lineBreakName(style), int(style));

    // What a file that is not UTF-8 is read as: UTF-8 itself is no choice here.
    mnuDetectEncoding =
        check(mnuOtherFilesEncoding, QStringLiteral("Detect"), QStringLiteral("mnuDetectEncoding"));
    mnuOtherFilesEncoding->addSeparator();
    // Detect stays outside this group, so it can be on while an encoding here stays marked.
    otherFilesEncodings = new QActionGroup(mnuOtherFilesEncoding);
    // A new list holds only the entries to add, so addEncodings groups them exactly as for the
    // other menus.
    QList<EncodingList::Entry> others;
    // The readable list minus UTF-8, in the same order.
    for (const EncodingList::Entry& entry : EncodingList::readable())
        if (entry.format.encoding != TextEncoding::Utf8) others.append(entry);
    addEncodings(mnuOtherFilesEncoding, otherFilesEncodings, others);
}

void MainMenus::buildTextMenu(QMenuBar* bar) {
    mnuFunct = bar->addMenu(QStringLiteral("Text"));
    mnuFunct->setObjectName(QStringLiteral("mnuFunct"));

    // Format nests further levels: Convert, Justify and Indent are submenus inside it.
    mnuFormat = submenu(mnuFunct, QStringLiteral("Format"), QStringLiteral("mnuFormat"));
    mnuConvert = submenu(mnuFormat, QStringLiteral("Convert"), QStringLiteral("mnuConvert"));
    mnuNumbers2text =
        item(mnuConvert, QStringLiteral("Numbers to text"), QStringLiteral("mnuNumbers2text"));
    mnuSpecialChars =
        item(mnuConvert, QStringLiteral("Special Characters ( \u00A9,\u00AE,\u2122 )"),
             QStringLiteral("mnuSpecialChars"));
    mnuTabsToSpaces =
        item(mnuConvert, QStringLiteral("Tabs to Spaces"), QStringLiteral("mnuTabsToSpaces"));
    mnuVulgar = item(mnuConvert, QStringLiteral("Vulgar Words to *"), QStringLiteral("mnuVulgar"));
    mnuJustify = submenu(mnuFormat, QStringLiteral("Justify"), QStringLiteral("mnuJustify"));
    // Left, Right and Center are plain items; none is checkable.
    mnuJustifyLeft = item(mnuJustify, QStringLiteral("Left"), QStringLiteral("mnuJustifyLeft"));
    mnuJustifyRight = item(mnuJustify, QStringLiteral("Right"), QStringLiteral("mnuJustifyRight"));
    mnuJustifyCenter =
        item(mnuJustify, QStringLiteral("Center"), QStringLiteral("mnuJustifyCenter"));
    // Indent's captions carry their keys after a tab, which Qt shows in the shortcut column
    // without binding them.
    mnuIndent = submenu(mnuFormat, QStringLiteral("Indent"), QStringLiteral("mnuIndent"));
    // The keys are only shown: the editor's own Tab handling runs the same rule.
    mnuIndentIncrease =
        item(mnuIndent, QStringLiteral("Increase\tTAB"), QStringLiteral("mnuIndentIncrease"));
    mnuIndentDecrease =
        item(mnuIndent, QStringLiteral("Decrease\tSHIFT+TAB"), QStringLiteral("mnuIndentDecrease"));
    mnuFormat->addSeparator();
    // Wrap and Un-Wrap are two separate commands, not a checkable toggle like Options > Word Wrap.
    mnuFuncWrap = item(mnuFormat, QStringLiteral("Wrap"), QStringLiteral("mnuFuncWrap"));
    mnuFunctUnWrap = item(mnuFormat, QStringLiteral("Un-Wrap"), QStringLiteral("mnuFunctUnWrap"));
    mnuFormat->addSeparator();
    // Ctrl+U, Ctrl+L and Ctrl+P are bound here; Toggle Case and Clown Case get no key.
    mnuUpperCase = item(mnuFormat, QStringLiteral("Upper Case"), QStringLiteral("mnuUpperCase"),
                        QKeySequence(QStringLiteral("Ctrl+U")));
    mnuLowerCase = item(mnuFormat, QStringLiteral("Lower Case"), QStringLiteral("mnuLowerCase"),
                        QKeySequence(QStringLiteral("Ctrl+L")));
    mnuProperCase = item(mnuFormat, QStringLiteral("Proper Case"), QStringLiteral("mnuProperCase"),
                         QKeySequence(QStringLiteral("Ctrl+P")));
    mnuToggleCase = item(mnuFormat, QStringLiteral("Toggle Case"), QStringLiteral("mnuToggleCase"));
    mnuClownCase = item(mnuFormat, QStringLiteral("Clown Case"), QStringLiteral("mnuClownCase"));
    mnuFormat->addSeparator();
    mnuScramble = item(mnuFormat, QStringLiteral("Scramble"), QStringLiteral("mnuScramble"));
    mnuReverse = item(mnuFormat, QStringLiteral("Reverse"), QStringLiteral("mnuReverse"));
    mnuFormat->addSeparator();
    mnuEncode = item(mnuFormat, QStringLiteral("Encode"), QStringLiteral("mnuEncode"));
    mnuDecode = item(mnuFormat, QStringLiteral("Decode"), QStringLiteral("mnuDecode"));
    mnuFunct->addSeparator();

    mnuInsert = submenu(mnuFunct, QStringLiteral("Insert"), QStringLiteral("mnuInsert"));
    // Hidden through later() until its command is wired; once shown it is the first item in
    // Insert.
    mnuInsertSpecialChars = later(mnuInsert, QStringLiteral("Special Characters"),
                                  QStringLiteral("mnuInsertSpecialChars"));
    // F1, F2 and F4 go to inserts here; F3 is already taken by Find Next in Search.
    mnuEditTimeNow = item(mnuInsert, QStringLiteral("Time / Date (Now)"),
                          QStringLiteral("mnuEditTimeNow"), QKeySequence(Qt::Key_F1));
    mnuEditTime = item(mnuInsert, QStringLiteral("Time / Date (Calendar)"),
                       QStringLiteral("mnuEditTime"), QKeySequence(Qt::Key_F2));
    mnuInsertTextAtColumn = item(mnuInsert, QStringLiteral("Text at Column #"),
                                 QStringLiteral("mnuInsertTextAtColumn"));
    mnuInsertFromCalc = item(mnuInsert, QStringLiteral("From Calculator"),
                             QStringLiteral("mnuInsertFromCalc"), QKeySequence(Qt::Key_F4));
    mnuInsertfromFile =
        item(mnuInsert, QStringLiteral("From File"), QStringLiteral("mnuInsertfromFile"));
    mnuDblSpace = item(mnuInsert, QStringLiteral("Double Spacing"), QStringLiteral("mnuDblSpace"));

    mnuStrip = submenu(mnuFunct, QStringLiteral("Strip"), QStringLiteral("mnuStrip"));
    mnuStripExtraLines =
        item(mnuStrip, QStringLiteral("Blank Lines"), QStringLiteral("mnuStripExtraLines"));
    mnuLinesContainingContent = item(mnuStrip, QStringLiteral("Lines Containing Content"),
                                     QStringLiteral("mnuLinesContainingContent"));
    mnuLinesNotContainingContent = item(mnuStrip, QStringLiteral("Lines Not Containing Content"),
                                        QStringLiteral("mnuLinesNotContainingContent"));
    mnuStripExtraColumns =
        item(mnuStrip, QStringLiteral("Columns"), QStringLiteral("mnuStripExtraColumns"));
    mnuStripHTML = item(mnuStrip, QStringLiteral("HTML"), QStringLiteral("mnuStripHTML"));
    mnuStripTabs = item(mnuStrip, QStringLiteral("Tabs"), QStringLiteral("mnuStripTabs"));
    mnuStripExtraSpaces =
        item(mnuStrip, QStringLiteral("Trailing Spaces"), QStringLiteral("mnuStripExtraSpaces"));
    mnuStripLeadingCharacters = item(mnuStrip, QStringLiteral("Leading Characters"),
                                     QStringLiteral("mnuStripLeadingCharacters"));

    mnuCompress = submenu(mnuFunct, QStringLiteral("Compress"), QStringLiteral("mnuCompress"));
    mnuJoinLines =
        item(mnuCompress, QStringLiteral("Lines (Join)"), QStringLiteral("mnuJoinLines"));
    mnuCompressSpaces =
        item(mnuCompress, QStringLiteral("Spaces"), QStringLiteral("mnuCompressSpaces"));
    mnuCompressTabs = item(mnuCompress, QStringLiteral("Tabs"), QStringLiteral("mnuCompressTabs"));
    // Only Compress sets its HTML item apart with a separator; in Strip it sits among the others.
    mnuCompress->addSeparator();
    mnuCompressHTML = item(mnuCompress, QStringLiteral("HTML"), QStringLiteral("mnuCompressHTML"));
    // Sort lines sits directly in Text after a separator, outside every submenu.
    mnuFunct->addSeparator();
    mnuSortLines = item(mnuFunct, QStringLiteral("Sort lines"), QStringLiteral("mnuSortLines"));
}

} // namespace tavo
