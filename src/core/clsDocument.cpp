#include "core/clsDocument.h"

#include "core/Editor.h"

#include <algorithm>

namespace tavo {

void clsDocument::AddToUndoStack(Editor& editor) {
    if (URUpdating) return;
    // The editor's snapshot shares all but the edited part with docText, so taking and
    // comparing it costs the size of the edit, not of the document.
    const TextSnapshot t = editor.textSnapshot();
    // A change that leaves the text as it was (a colour change, say) is no step.
    if (t == docText) return;
    docText = t;
    m_stack.truncate(m_index); // the steps Redo could still reach are gone
    m_stack.append(t);
    m_index = m_stack.count();
    trim();
}

void clsDocument::setSnapshotLimit(int limit) {
    m_limit = std::max(1, limit);
    trim();
}

void clsDocument::trim() {
    // The oldest go first; Redo's steps only when the current snapshot would go otherwise.
    while (m_stack.count() > m_limit && m_index > 1) {
        m_stack.removeFirst();
        --m_index;
    }
    if (m_stack.count() > m_limit) m_stack.truncate(m_limit);
}

void clsDocument::Undo(Editor& editor) {
    if (!CanUndo()) return;
    --m_index;
    writeCurrent(editor);
}

void clsDocument::Redo(Editor& editor) {
    if (!CanRedo()) return;
    ++m_index;
    writeCurrent(editor);
}

void clsDocument::writeCurrent(Editor& editor) {
    docText = m_stack.at(m_index);
    URUpdating = true;
    // Neighbouring steps share all but the edit: only that stretch is written.
    editor.setTextFrom(docText);
    URUpdating = false;
}

void clsDocument::StartHistory(Editor& editor) {
    ClearStack();
    docText = editor.textSnapshot();
    m_stack.append(docText);
    m_index = 1;
}

void clsDocument::ClearStack() {
    m_stack.clear();
    m_index = 0;
}

} // namespace tavo
