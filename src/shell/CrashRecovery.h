// Keeps the unsaved text of every changed document in recovery copies, so that a crash, a
// kill or a power cut loses at most the last few seconds of typing, and offers the copies
// back at the next start.
//
// A copy is written a short while after the last change (and at least every so often while
// changes keep coming), from the documents' immutable snapshots, on a worker thread of its
// own: typing never waits for a disk. Saving, closing, reloading and a normal exit remove
// the copy again, so a clean session leaves nothing behind.
#pragma once

#include "core/RecoveryStore.h"
#include "core/TextSnapshot.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

namespace tavo {

class DocumentClsHandler;
class Editor;
class StatusPanels;
class TabStrip;
class UiPort;

class CrashRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietDelay = 2000;    // ms after the last change
    static constexpr int LongestDelay = 30000; // ms at most while changes keep coming

    CrashRecovery(DocumentClsHandler& docs, Editor& editor, TabStrip& tabs, StatusPanels& status,
                  UiPort& ui, QObject* parent = nullptr);
    // Waits for the copy being written; leaves the copies in place (only endSession removes
    // them).
    ~CrashRecovery() override;

    // Where the copies live; "" (the default) keeps none. Only the instance that holds the
    // single-instance lock sets it, so two processes never share the folder.
    void setFolder(const QString& folder);
    QString folder() const { return m_store.folder(); }
    // The user's setting: off keeps no copies and offers none.
    void setEnabled(bool on);
    bool isActive() const;
    // Tests shorten the delays.
    void setDelays(int quietMs, int longestMs);

    // At start-up, before any document is open: copies found now were left by an instance
    // that did not end normally, or kept by the user at an earlier start. Asks once whether
    // to restore them; Yes opens each as a changed tab in its old place, No (confirmed)
    // removes them, anything else keeps them. Copies that cannot be read are kept and named.
    // Returns the number of documents restored.
    int offerRestore();
    // The start-up question for these copies (in tab order): a crash is blamed only when a
    // copy was not kept by the user at an earlier start; the documents are named, ten at
    // most.
    static QString RestoreQuestion(const QList<RecoveryCopy>& copies);

    // Saves that a kill or a crash cut short while they rewrote a file in place (the save
    // journal in the folder): a file left whole (old or new) is cleaned up silently; a damaged
    // one is named, its new text opened as a changed document that Save writes, and its old
    // text kept beside it as "<name>.bak" (or where it could be kept, named). Runs before
    // offerRestore, whether or not recovery copies are kept. Returns the documents opened.
    int finishCutShortSaves();

    // The current document's copy written now, synced, with the text and format about to be
    // saved in place (even when copies are off: the save journal needs it). Returns its id.
    QString copyForSave(const TextFormat& format);
    // The current document's save ended: when it was saved, its copy goes now (not queued
    // behind the worker); otherwise a copy made only for the save goes when copies are off.
    void saveEnded(bool saved);

    // A normal exit: removes every copy of this session and waits until that is done.
    void endSession();

    // Writes the copies that are due now instead of at the next timer.
    void writeNow();
    // Waits until every copy queued so far is written or removed, and takes the results in.
    void waitForWrites();
    // The id of the copy kept for a slot, "" when none.
    QString copyId(int slot) const;
    bool isScheduled() const { return m_quiet.isActive(); }

signals:
    // A copy was written (ok) or could not be (error set).
    void copyWritten(const QString& id, bool ok, const QString& error);

private:
    struct Entry {
        QString id;
        bool queued = false; // a write of `text` and `record` was queued
        TextSnapshot text;
        RecoveryRecord record;
    };

    void onEditorChanged();
    void onSettled(int slot);
    void writeDue();
    void dropEntry(int slot);
    void onWritten(const QString& id, bool ok, const QString& error);
    // Opens a copy as a changed document in a new tab, which then owns the copy.
    void restoreCopy(const RecoveryCopy& copy);
    QString newId();

    DocumentClsHandler& m_docs;
    Editor& m_editor;
    TabStrip& m_tabs;
    StatusPanels& m_status;
    UiPort& m_ui;
    RecoveryStore m_store;
    bool m_enabled = true;
    bool m_ended = false;
    bool m_failureShown = false;
    QTimer m_quiet;
    QTimer m_longest;
    QHash<int, Entry> m_entries; // by slot
    // Caret and selection of documents a new one took the view from (their stored ones are
    // not updated then), by slot, until they are in view again.
    QHash<int, QPair<int, int>> m_leftAt;
    QString m_session; // tells this run's copies apart from older ones
    int m_nextId = 0;
    // One thread: copies and removals happen in the order they were asked for.
    QThreadPool m_pool;
};

} // namespace tavo
