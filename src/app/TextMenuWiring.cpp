/*
 * Connects each Text menu action to the command it runs. Most items come from one table that pairs
 * an action with a TextCommands member function, and a loop connects them. The indent items and
 * Insert from File go to EditCommands instead, and EditCommands' busy signal enables or disables
 * the whole Text menu. Every connection is tied to `context`, so it ends when that object is
 * destroyed; `text` and `edit` are held by reference and must outlive those connections.
 */
#include "app/TextMenuWiring.h"

#include "app/MainMenus.h"
#include "text/EditCommands.h"
#include "text/TextCommands.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace tavo {

void WireTextMenu(MainMenus& m, TextCommands& text, EditCommands& edit, QObject* context) {
    // Each row pairs a menu action with the TextCommands member function it triggers, so adding a
    // Text command takes only one row here.
    const std::pair<QAction*, void (TextCommands::*)()> items[] = {
        {m.mnuSpecialChars, &TextCommands::SpecialCharacters},
        {m.mnuTabsToSpaces, &TextCommands::TabsToSpaces},
        {m.mnuVulgar, &TextCommands::VulgarWords},
        {m.mnuJustifyLeft, &TextCommands::JustifyLeft},
        {m.mnuJustifyRight, &TextCommands::JustifyRight},
        {m.mnuJustifyCenter, &TextCommands::JustifyCenter},
        {m.mnuFuncWrap, &TextCommands::Wrap},
        {m.mnuFunctUnWrap, &TextCommands::UnWrap},
        {m.mnuUpperCase, &TextCommands::UpperCase},
        {m.mnuLowerCase, &TextCommands::LowerCase},
        {m.mnuProperCase, &TextCommands::ProperCase},
        {m.mnuToggleCase, &TextCommands::ToggleCase},
        {m.mnuClownCase, &TextCommands::ClownCase},
        {m.mnuScramble, &TextCommands::Scramble},
        {m.mnuReverse, &TextCommands::Reverse},
        {m.mnuInsertTextAtColumn, &TextCommands::TextAtColumn},
        {m.mnuDblSpace, &TextCommands::DoubleSpacing},
        {m.mnuStripExtraLines, &TextCommands::BlankLines},
        {m.mnuLinesContainingContent, &TextCommands::LinesContainingContent},
        {m.mnuLinesNotContainingContent, &TextCommands::LinesNotContainingContent},
        {m.mnuStripExtraColumns, &TextCommands::Columns},
        {m.mnuStripTabs, &TextCommands::Tabs},
        {m.mnuStripExtraSpaces, &TextCommands::TrailingSpaces},
        {m.mnuStripLeadingCharacters, &TextCommands::LeadingCharacters},
        {m.mnuJoinLines, &TextCommands::JoinLines},
        {m.mnuCompressSpaces, &TextCommands::CompressSpaces},
        {m.mnuCompressTabs, &TextCommands::CompressTabs},
        {m.mnuSortLines, &TextCommands::SortLines},
    };
    // The member pointer is copied into each lambda by an init-capture, because C++17 cannot
    // capture a structured binding directly. `text` is captured by reference, not copied.
    for (const auto& [action, command] : items)
        QObject::connect(action, &QAction::triggered, context,
                         [&text, command = command] { (text.*command)(); });

    // The indent commands are skipped while EditCommands reports itself busy, so a click during a
    // transform does nothing.
    QObject::connect(m.mnuIndentIncrease, &QAction::triggered, context, [&edit] {
        if (!edit.isBusy()) edit.IndentIncrease();
    });
    QObject::connect(m.mnuIndentDecrease, &QAction::triggered, context, [&edit] {
        if (!edit.isBusy()) edit.IndentDecrease();
    });
    QObject::connect(m.mnuInsertfromFile, &QAction::triggered, context,
                     [&edit] { edit.InsertFromFile(); });

    // While a transform runs no other Text command starts; the menu shows it.
    QObject::connect(&edit, &EditCommands::busyChanged, context,
                     [&m](bool busy) { m.mnuFunct->menuAction()->setEnabled(!busy); });
}

} // namespace tavo
