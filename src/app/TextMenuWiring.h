// Connects the Text menu's items to their commands.
#pragma once

class QObject;

namespace tavo {

class EditCommands;
class MainMenus;
class TextCommands;

void WireTextMenu(MainMenus& menus, TextCommands& text, EditCommands& edit, QObject* context);

} // namespace tavo
