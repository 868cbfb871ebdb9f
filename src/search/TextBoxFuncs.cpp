/*
 * Moves the caret to a line and scrolls it to the top, with redraw held off meanwhile.
 */
#include "search/TextBoxFuncs.h"

#include "core/Editor.h"

#include <algorithm>

namespace tavo {

void GotoLine(Editor& editor, int line) {
    editor.setRedraw(false);
    editor.setSelStart(0);
    const int count = editor.lineCount();
    const int firstVisible = editor.firstVisibleLine();
    line = std::clamp(line, 0, std::max(0, count - 1));
    const int start = editor.lineIndex(line);
    // Scrolling by the gap from the top visible line brings the target line to the top.
    editor.scrollLines(line - firstVisible);
    editor.setSelStart(std::max(0, start));
    editor.setRedraw(true);
    editor.setFocus();
}

} // namespace tavo
