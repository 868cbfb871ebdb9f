// One open document: its names, last known text, stored selection, changed mark and
// whole-text undo history.
#pragma once

#include "core/FileStamp.h"
#include "core/SnapshotStack.h"
#include "core/TextFile.h"
#include "core/TextSnapshot.h"

#include <QPoint>
#include <QString>

namespace tavo {

class Editor;

class clsDocument {
public:
    // How many whole-text snapshots the history keeps: the "undo" setting's default and
    // the range Options > "Undo History" allows.
    static constexpr int MaxSnapshots = 10;
    static constexpr int FewestSnapshots = 10;
    static constexpr int MostSnapshots = 1000;

    QString docFileName;     // "" when never saved; ClosedMark for a reusable slot
    QString docFileNameFull; // "" when never saved and for a closed slot
    int docSelStart = 0;
    int docSellength = 0;
    bool docTextChanged = false;
    QString docExtension;
    TextSnapshot docText; // shares its memory with the undo history
    TextFormat docFormat; // how the file was read, so it is saved back the same way
    bool URUpdating = false;
    // The editor's buffer holding this document's text (0 when the editor keeps none), and
    // where its view was when it was last switched away from.
    quintptr docBuffer = 0;
    QPoint docScrollPos;
    // The file as Tavo last read or wrote it, the change on disk the user last answered
    // (Keep), and whether the file was found gone.
    FileStamp docStamp;
    FileStamp docAnswered;
    bool docFileMissing = false;

    static inline const QString ClosedMark = QStringLiteral("\\\\\\");
    bool isClosed() const { return docFileName == ClosedMark; }

    void Redo(Editor& editor);
    void Undo(Editor& editor);
    void AddToUndoStack(Editor& editor);
    void ClearStack();
    // Forgets the history and records the editor's text as its base, so the first change
    // of a document just opened or created can be undone.
    void StartHistory(Editor& editor);
    bool CanUndo() const { return m_index > 1; }
    bool CanRedo() const { return m_index != m_stack.count(); }

    int undoIndex() const { return m_index; }
    int snapshotCount() const { return m_stack.count(); }
    int snapshotLimit() const { return m_limit; }
    // A smaller limit forgets the oldest snapshots at once (never the current one, nor the
    // ones Redo can reach while there is room).
    void setSnapshotLimit(int limit);

private:
    void writeCurrent(Editor& editor);
    void trim();

    SnapshotStack m_stack;
    int m_index = 0; // 1-based position of the snapshot equal to the current text
    int m_limit = MaxSnapshots;
};

} // namespace tavo
