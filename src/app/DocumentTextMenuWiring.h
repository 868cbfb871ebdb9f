// Connects Strip > HTML, Compress > HTML, Numbers to text, Encode, Decode and Help's
// Word Count/Readability to their commands.
#pragma once

class QObject;

namespace tavo {

class DocumentTextCommands;
class MainMenus;

void WireDocumentTextMenu(MainMenus& menus, DocumentTextCommands& commands, QObject* context);

} // namespace tavo
