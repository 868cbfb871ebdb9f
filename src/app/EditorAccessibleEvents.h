// Tells assistive technology what changed in the editor: each edit as text inserted or removed
// at a character offset, then where the caret and the selection went.
//
// Nothing is done while no assistive technology listens (QAccessible::isActive). While one
// does, each edit costs what it changed: its offset comes from Scintilla's line index and only
// the changed bytes are converted. Both are taken before Scintilla makes the change (afterwards
// the removed text is gone); the inserted text is not handed out beforehand, so it is read
// once it is in, before the next edit. The events go out once the input event or the program
// write is over, when a listener asking back sees the new text.
#pragma once

#include <QList>
#include <QString>

namespace tavo {

class ScintillaEditor;

class EditorAccessibleEvents {
public:
    explicit EditorAccessibleEvents(ScintillaEditor& editor) : m_editor(editor) {}

    // Scintilla is about to insert `inserted` bytes at byte `position`, or to delete `deleted`
    // bytes there.
    void beforeEdit(long position, long deleted, long inserted);
    // Sends the edits noted since the last call, in order, then a caret event (and a selection
    // event) when the caret, the selection or the text changed.
    void report();
    // The view is about to show another document: what is pending goes out now, and the next
    // report tells the caret wherever it is.
    void beforeDocumentSwap();
    // A large text is about to replace the whole document: rather than megabytes of removed
    // and inserted text, listeners are told, as after a document switch, where the caret is
    // once it is in. Nothing is noted until textReplaced().
    void beforeTextReplace();
    void textReplaced();

private:
    struct Edit {
        bool inserted = false;
        int offset = 0;
        QString text;
        // An insert whose text is still to be read: its bytes.
        long position = 0;
        long bytes = 0;
    };

    // Reads the text of the last insert, which is in the document now.
    void readInserted();

    ScintillaEditor& m_editor;
    QList<Edit> m_pending;
    // The caret and anchor byte positions last reported; -1 before the first report.
    long m_caret = -1;
    long m_anchor = -1;
    bool m_replacing = false;
};

} // namespace tavo
