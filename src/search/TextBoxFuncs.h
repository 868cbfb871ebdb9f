// Procedures on an editor control that do not belong to one command.
#pragma once

namespace tavo {

class Editor;

// Caret to the start of the zero-based line (the last line when there are fewer) and that
// line scrolled to the top of the editor.
void GotoLine(Editor& editor, int line);

} // namespace tavo
