/*
 * Notices when the files behind open documents are changed, deleted or replaced by other programs,
 * and offers answers for the current document. A watcher event stops watching that path and
 * restarts a single-shot timer, so a burst of events gives a single check once the file has been
 * quiet for SettleMs. The check compares each document's stored stamp with the file's current one,
 * marks missing files on their tabs, builds the notice for the current slot only, and then
 * rewatches the files. reload, keep and saveAs answer the notice, and mayOverwrite guards Save.
 */
#include "core/DiskChangeCommands.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileCommands.h"
#include "core/FileFuncs.h"
#include "core/InputMessageBox.h"
#include "core/StatusPanels.h"
#include "core/TabStrip.h"
#include "core/TextFile.h"

#include <QSet>

namespace tavo {

namespace {
// Every watcher event restarts the timer, so writes 100 ms apart keep putting the check off until
// 150 ms after the last one.
constexpr int SettleMs = 150;

QString noticeText(DiskChange change, const QString& path, bool changedHere) {
    switch (change) {
    case DiskChange::NotAFile:
        // Reload would only fail, and a pipe could even hang: say why it is not offered.
        return path +
               (changedHere
                    ? QStringLiteral(" has been replaced by something that is not a regular "
                                     "file (a pipe, a device or a folder), and this document "
                                     "has unsaved changes.")
                    : QStringLiteral(" has been replaced by something that is not a regular "
                                     "file (a pipe, a device or a folder).")) +
               QStringLiteral(" Tavo cannot read it, so there is no Reload: keep the text, or "
                              "save it under another name with Save As.");
    case DiskChange::Changed:
        return path + QStringLiteral(" has been changed by another program.");
    case DiskChange::ChangedBoth:
        return path + QStringLiteral(" has been changed by another program, and this document "
                                     "has unsaved changes.");
    case DiskChange::Missing:
        return path + QStringLiteral(" has been deleted or moved away. Save writes it again.");
    case DiskChange::None:
        break;
    }
    return QString();
}
} // namespace

DiskChangeCommands::DiskChangeCommands(DocumentClsHandler& docs, Editor& editor, UiPort& ui,
                                       TabStrip& tabs, StatusPanels& status, FileCommands& files,
                                       QObject* parent)
    : QObject(parent), m_docs(docs), m_editor(editor), m_ui(ui), m_tabs(tabs), m_status(status),
      m_files(files) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DiskChangeCommands::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        // A file replaced by rename is no longer the one watched: the check watches anew.
        m_watcher.removePath(path);
        m_settle.start();
    });
}

void DiskChangeCommands::check() {
    Notice notice;
    // Slot 0 is skipped, and documents with no file name or with no known stamp are never
    // compared.
    for (int slot = 1; slot < m_docs.slotCount(); ++slot) {
        clsDocument& d = m_docs.doc(slot);
        if (d.isClosed() || d.docFileNameFull.isEmpty() || !d.docStamp.known) continue;
        const FileStamp now = FileStamp::of(d.docFileNameFull);
        const DiskChange change = DiskChangeWatch::compare(d.docStamp, now, d.docTextChanged);
        // Missing marks are updated for every document; the notice is built only for the current
        // one.
        markMissing(slot, change == DiskChange::Missing);
        if (slot != m_docs.currentSlot()) continue;
        if (DiskChangeWatch::offer(change, d.docAnswered, now))
            notice = {change, noticeText(change, d.docFileNameFull, d.docTextChanged)};
        // The stamp seen is kept even when nothing is offered, so that keep can record it as the
        // answer.
        m_noticeStamp = now;
    }
    // A default Notice clears a notice that is shown when the current document has nothing to
    // offer.
    setNotice(notice);
    syncWatcher();
}

void DiskChangeCommands::markMissing(int slot, bool missing) {
    clsDocument& d = m_docs.doc(slot);
    // Only a change of state acts, so repeated checks of a file that is still missing do not set
    // the changed mark again.
    if (d.docFileMissing == missing) return;
    d.docFileMissing = missing;
    const QString name = FileNamePart(d.docFileNameFull);
    const int index = m_tabs.indexOfKey(DocumentClsHandler::TabKey(slot));
    if (index >= 0) m_tabs.setCaption(index, missing ? name + MissingMark : name);
    if (!missing) return; // a file that came back: the document keeps its changed mark
    // Only Save brings the file back, so the document must not close without the question.
    if (slot == m_docs.currentSlot()) {
        m_docs.SetCurrentChanged(true);
        m_status.setText(1, QStringLiteral("X"));
    } else {
        d.docTextChanged = true;
        m_docs.ShowChangedMark(slot);
    }
}

bool DiskChangeCommands::reload() {
    const int slot = m_docs.currentSlot();
    clsDocument& d = m_docs.doc(slot);
    const QString path = d.docFileNameFull;
    if (d.isClosed() || path.isEmpty()) return false;
    if (d.docTextChanged &&
        ShowMessageBox(m_ui,
                       QStringLiteral("Reload ") + path +
                           QStringLiteral(" and replace the unsaved changes made here? (Undo "
                                          "brings them back.)"),
                       4 + 32 + 256, QString()) != AnswerYes)
        return false;

    // The stamp is taken before reading, so if another program writes during the load the stored
    // stamp differs from the file and the next check reports it.
    const FileStamp stamp = FileStamp::of(path);
    const LoadedText loaded = m_files.loadWithProgress(path);
    if (loaded.cancelled) return false;
    if (!loaded.ok) {
        m_files.showOpenError(path, loaded);
        // The file may now be gone or may no longer be a regular file; check updates the notice
        // and the missing mark.
        check();
        return false;
    }
    // The write goes through the change handling like any edit: the old text stays one
    // Undo away. The caret and the view stay where they were, as far as the new text goes.
    const int caret = m_editor.selStart();
    const QPoint view = m_editor.scrollPos();
    m_editor.setText(loaded.text);
    m_editor.setSelStart(caret);
    m_editor.setScrollPos(view);

    clsDocument& now = m_docs.doc(slot);
    now.docFormat = loaded.format;
    m_docs.ShowEncoding(); // another program may have saved it in another encoding
    now.docStamp = stamp;
    // The stored answer is dropped, so a later change on disk is offered again.
    now.docAnswered = FileStamp();
    markMissing(slot, false);
    m_docs.SetCurrentChanged(false);
    m_status.setText(1, QString());
    // check clears the notice and watches the file again, which the event handler had stopped
    // watching.
    check();
    return true;
}

void DiskChangeCommands::saveAs() {
    // The notice stays until the document has a file of its own again.
    m_files.SaveAs();
    check();
}

void DiskChangeCommands::keep() {
    if (m_notice.change == DiskChange::None) return;
    // The stamp seen by the last check becomes this document's answer, which check passes to offer
    // along with each new stamp.
    m_docs.current().docAnswered = m_noticeStamp;
    setNotice(Notice());
}

bool DiskChangeCommands::mayOverwrite(const QString& path) {
    clsDocument& d = m_docs.current();
    if (path != d.docFileNameFull) return true; // Save As: the file dialog asked already
    if (DiskChangeWatch::saveMayWrite(d.docStamp, FileStamp::of(path))) return true;
    const int answer = ShowMessageBox(
        m_ui,
        path + QStringLiteral(
                   " has been changed by another program since it was opened. Overwrite it?"),
        4 + 48 + 256, QString());
    if (answer == AnswerYes) return true;
    // Declining leaves the file untouched, and check then shows the change as a notice.
    check();
    return false;
}

void DiskChangeCommands::setWatching(bool on) {
    m_watching = on;
    // With watching off no path is wanted, so the watcher is emptied.
    syncWatcher();
}

void DiskChangeCommands::setNotice(const Notice& notice) {
    // Equal notices emit nothing, so checks that find the same state send no signal.
    if (notice.change == m_notice.change && notice.text == m_notice.text) return;
    m_notice = notice;
    emit noticeChanged();
}

void DiskChangeCommands::syncWatcher() {
    QSet<QString> wanted;
    if (m_watching)
        for (int slot = 1; slot < m_docs.slotCount(); ++slot) {
            const clsDocument& d = m_docs.doc(slot);
            if (!d.isClosed() && !d.docFileNameFull.isEmpty() && !d.docFileMissing &&
                d.docStamp.exists)
                wanted.insert(d.docFileNameFull);
        }
    // Unwanted paths are removed first. The rest is compared with the list left after that, so a
    // path dropped by the event handler is added again and a file replaced by rename is watched
    // anew.
    for (const QString& path : m_watcher.files())
        if (!wanted.contains(path)) m_watcher.removePath(path);
    const QStringList watched = m_watcher.files();
    for (const QString& path : std::as_const(wanted))
        if (!watched.contains(path)) m_watcher.addPath(path);
}

} // namespace tavo
