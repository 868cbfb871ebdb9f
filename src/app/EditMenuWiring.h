// Connects the Edit menu's clipboard, selection and file items to their commands.
#pragma once

class QWidget;

namespace tavo {

class EditCommands;
class MainMenus;

// window: the main window; editor: its editor widget. The clipboard and Delete items act on
// whichever control of the window has the focus: only the editor's go to the commands.
void WireEditMenu(MainMenus& menus, EditCommands& edit, QWidget* window, QWidget* editor);

} // namespace tavo
