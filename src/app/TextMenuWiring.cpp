#include "app/TextMenuWiring.h"

#include "app/MainMenus.h"
#include "text/EditCommands.h"
#include "text/TextMenuCommands.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace tavo {

void WireTextMenu(MainMenus& m, TextMenuCommands& text, EditCommands& edit, QObject* context) {
    const std::pair<QAction*, void (TextMenuCommands::*)()> items[] = {
        {m.mnuSpecialChars, &TextMenuCommands::SpecialCharacters},
        {m.mnuTabsToSpaces, &TextMenuCommands::TabsToSpaces},
        {m.mnuVulgar, &TextMenuCommands::VulgarWords},
        {m.mnuJustifyLeft, &TextMenuCommands::JustifyLeft},
        {m.mnuJustifyRight, &TextMenuCommands::JustifyRight},
        {m.mnuJustifyCenter, &TextMenuCommands::JustifyCenter},
        {m.mnuFuncWrap, &TextMenuCommands::Wrap},
        {m.mnuFunctUnWrap, &TextMenuCommands::UnWrap},
        {m.mnuUpperCase, &TextMenuCommands::UpperCase},
        {m.mnuLowerCase, &TextMenuCommands::LowerCase},
        {m.mnuProperCase, &TextMenuCommands::ProperCase},
        {m.mnuToggleCase, &TextMenuCommands::ToggleCase},
        {m.mnuClownCase, &TextMenuCommands::ClownCase},
        {m.mnuScramble, &TextMenuCommands::Scramble},
        {m.mnuReverse, &TextMenuCommands::Reverse},
        {m.mnuInsertTextAtColumn, &TextMenuCommands::TextAtColumn},
        {m.mnuDblSpace, &TextMenuCommands::DoubleSpacing},
        {m.mnuStripExtraLines, &TextMenuCommands::BlankLines},
        {m.mnuLinesContainingContent, &TextMenuCommands::LinesContainingContent},
        {m.mnuLinesNotContainingContent, &TextMenuCommands::LinesNotContainingContent},
        {m.mnuStripExtraColumns, &TextMenuCommands::Columns},
        {m.mnuStripTabs, &TextMenuCommands::Tabs},
        {m.mnuStripExtraSpaces, &TextMenuCommands::TrailingSpaces},
        {m.mnuStripLeadingCharacters, &TextMenuCommands::LeadingCharacters},
        {m.mnuJoinLines, &TextMenuCommands::JoinLines},
        {m.mnuCompressSpaces, &TextMenuCommands::CompressSpaces},
        {m.mnuCompressTabs, &TextMenuCommands::CompressTabs},
        {m.mnuSortLines, &TextMenuCommands::SortLines},
    };
    for (const auto& [action, command] : items)
        QObject::connect(action, &QAction::triggered, context,
                         [&text, command = command] { (text.*command)(); });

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
