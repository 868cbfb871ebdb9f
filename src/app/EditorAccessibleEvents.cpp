/*
 * Gathers the editor's edits as pending insert and remove records while assistive technology
 * listens, and turns them into Qt accessibility events when report() runs. beforeEdit notes each
 * change before Scintilla applies it, and readInserted fills in the text of an insert at the next
 * edit or report. report then compares the caret and anchor with those it last sent to decide
 * which caret and selection events go out.
 */
#include "app/EditorAccessibleEvents.h"

#include "app/ScintillaEditor.h"
#include "app/ScintillaWidget.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace tavo {

namespace {

using Sci = QsciScintillaBase;

} // namespace

void EditorAccessibleEvents::beforeEdit(long position, long deleted, long inserted) {
    // During a whole-document replace nothing is noted; textReplaced() then drops whatever is
    // pending.
    if (m_replacing || !QAccessible::isActive()) return;
    // The previous insert is in the document now, so it is read before this edit can move or
    // delete its bytes.
    readInserted();
    const int offset = m_editor.offsetOf(position);
    if (deleted > 0)
        m_pending.append({false, offset, m_editor.textRange(position, position + deleted)});
    if (inserted > 0) m_pending.append({true, offset, QString(), position, inserted});
}

void EditorAccessibleEvents::readInserted() {
    // Only the last record can hold an unread insert, because every new record reads the one
    // before it first; bytes 0 marks an insert as read.
    if (m_pending.isEmpty() || m_pending.last().bytes == 0) return;
    Edit& edit = m_pending.last();
    edit.text = m_editor.textRange(edit.position, edit.position + edit.bytes);
    edit.bytes = 0;
}

void EditorAccessibleEvents::beforeDocumentSwap() {
    report();
    m_caret = m_anchor = -1;
}

void EditorAccessibleEvents::beforeTextReplace() {
    beforeDocumentSwap();
    m_replacing = true;
}

void EditorAccessibleEvents::textReplaced() {
    m_pending.clear();
    m_replacing = false;
}

void EditorAccessibleEvents::report() {
    if (!QAccessible::isActive() || !m_editor.m_view) {
        m_pending.clear();
        m_caret = m_anchor = -1; // unknown when listening starts again
        return;
    }
    QObject* widget = m_editor.widget();
    const bool edited = !m_pending.isEmpty();
    readInserted();
    // Taken out first: a listener may ask for the text and so come back here.
    const QList<Edit> edits = std::exchange(m_pending, {});
    for (const Edit& edit : edits) {
        if (edit.inserted) {
            QAccessibleTextInsertEvent event(widget, edit.offset, edit.text);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextRemoveEvent event(widget, edit.offset, edit.text);
            QAccessible::updateAccessibility(&event);
        }
    }

    const long caret = m_editor.send(Sci::SCI_GETCURRENTPOS);
    const long anchor = m_editor.send(Sci::SCI_GETANCHOR);
    // After a document swap m_caret is -1, so the next report always sends a cursor event.
    if (!edited && caret == m_caret && anchor == m_anchor) return;
    const bool hadSelection = m_caret != m_anchor;
    m_caret = caret;
    m_anchor = anchor;
    const int caretOffset = m_editor.offsetOf(caret);
    // A selection that has just collapsed is reported too: e.g. anchor 3 and caret 7, then both at
    // 7, sends a selection from 7 to 7.
    if (caret != anchor || hadSelection) {
        const int anchorOffset = caret == anchor ? caretOffset : m_editor.offsetOf(anchor);
        QAccessibleTextSelectionEvent event(widget, std::min(caretOffset, anchorOffset),
                                            std::max(caretOffset, anchorOffset));
        event.setCursorPosition(caretOffset);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent event(widget, caretOffset);
    QAccessible::updateAccessibility(&event);
}

} // namespace tavo
