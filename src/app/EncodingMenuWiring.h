// Connects File > "Reopen with Encoding", "Save with Encoding", "Line Breaks" and Options >
// "Encoding of Other Files" to their commands, and marks the current choice in each when
// the menu opens.
#pragma once

class QWidget;

namespace tavo {

class MainMenus;
class MainWindowLogic;

void WireEncodingMenus(MainMenus& menus, MainWindowLogic& logic, QWidget* window);
// Marks Options > "Encoding of Other Files" as the settings have it.
void ShowOtherFilesEncoding(MainMenus& menus, MainWindowLogic& logic);

} // namespace tavo
