// Connects the Text menu's items to their commands.
#pragma once

class QObject;

namespace tavo {

class EditCommands;
class MainMenus;
class TextMenuCommands;

void WireTextMenu(MainMenus& menus, TextMenuCommands& text, EditCommands& edit, QObject* context);

} // namespace tavo
