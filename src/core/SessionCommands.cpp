/*
 * Saves and restores the list of open files for reopening at start. capture reads each tab's
 * document record but takes the editor's live caret and view for the document in view; store
 * writes that list to m_file. reopen reads it back, opens each file through FileCommands, and puts
 * the saved selection and scroll into both the editor and the record. store and reopen do nothing
 * while m_file is empty.
 */
#include "core/SessionCommands.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileCommands.h"
#include "core/InputMessageBox.h"
#include "core/SafeFile.h"
#include "core/TabStrip.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace tavo {

SessionCommands::SessionCommands(DocumentClsHandler& docs, Editor& editor, TabStrip& tabs,
                                 UiPort& ui, FileCommands& files)
    : m_docs(docs), m_editor(editor), m_tabs(tabs), m_ui(ui), m_files(files) {}

QString SessionCommands::defaultFile() {
    // With XDG_STATE_HOME unset, the result is $HOME/.local/state/tavo/session. cleanPath drops a
    // doubled slash, so a value of "/s/" gives /s/tavo/session.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (state.isEmpty() || QFileInfo(state).isRelative())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tavo/session"));
}

SessionList SessionCommands::capture() {
    SessionList list;
    for (int index = 0; index < m_tabs.count(); ++index) {
        const int slot = m_docs.slotOfTab(index);
        // Tabs with no document slot, closed documents and untitled ones are left out, so
        // list.current counts only the files that are kept.
        if (slot < 0) continue;
        const clsDocument& d = m_docs.doc(slot);
        if (d.isClosed() || d.docFileNameFull.isEmpty()) continue;
        SessionFile file{d.docFileNameFull, d.docSelStart, d.docSellength, d.docScrollPos.y()};
        if (slot == m_docs.currentSlot()) {
            // The record is only brought up to date when another document comes into view.
            file.selStart = m_editor.selStart();
            file.selLength = m_editor.selLength();
            file.firstLine = m_editor.scrollPos().y();
            list.current = int(list.files.size());
        }
        list.files.append(file);
    }
    return list;
}

bool SessionCommands::store() {
    if (m_file.isEmpty()) return false;
    // The state folder may not exist yet on a first run; mkpath makes it and does nothing when it
    // already exists.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    return TextFile::writeBytes(m_file, SessionList::toBytes(capture())).ok;
}

int SessionCommands::reopen() {
    if (m_file.isEmpty() || !QFileInfo::exists(m_file)) return 0;
    const FileResult stored = SafeFile::read(m_file);
    return stored.ok ? reopen(SessionList::fromBytes(stored.bytes)) : 0;
}

int SessionCommands::reopen(const SessionList& list) {
    QStringList gone;
    int opened = 0;
    // New tabs go to the left end: the rightmost file opens first.
    for (qsizetype i = list.files.size() - 1; i >= 0; --i) {
        const SessionFile& file = list.files[i];
        if (!QFileInfo(file.path).isFile()) {
            // Prepending while walking backwards leaves the names in tab order for the message.
            gone.prepend(file.path);
            continue;
        }
        m_files.OpenFile(file.path);
        const int slot = m_docs.FindOpenDocument(file.path);
        // Only a file that OpenFile left as the current document gets its saved place; a slot of 0
        // is taken as not open.
        if (slot == 0 || slot != m_docs.currentSlot()) continue; // could not be read
        m_editor.setSelStart(file.selStart);
        m_editor.setSelLength(file.selLength);
        m_editor.setScrollPos(QPoint(0, file.firstLine)); // after the selection, which scrolls
        // The record takes the editor's resulting values, because capture reads the record for
        // documents that are not in view.
        clsDocument& d = m_docs.current();
        d.docSelStart = m_editor.selStart();
        d.docSellength = m_editor.selLength();
        d.docScrollPos = m_editor.scrollPos();
        ++opened;
    }
    // After the loop the last file opened is current; this switches to the one that was marked
    // current, if it is open.
    if (list.current >= 0 && list.current < list.files.size())
        if (const int slot = m_docs.FindOpenDocument(list.files[list.current].path); slot != 0)
            m_docs.SwitchToDocument(slot);
    if (!gone.isEmpty())
        ShowMessageBox(m_ui,
                       QStringLiteral("These files of the last session are gone and were not "
                                      "reopened:") +
                           QStringLiteral("\r\n") + gone.join(QStringLiteral("\r\n")),
                       64, QString());
    return opened;
}

} // namespace tavo
