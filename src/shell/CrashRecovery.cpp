#include "shell/CrashRecovery.h"

#include "core/DocumentClsHandler.h"
#include "core/Editor.h"
#include "core/FileFuncs.h"
#include "core/FileStamp.h"
#include "core/InputMessageBox.h"
#include "core/SaveJournal.h"
#include "core/StatusPanels.h"
#include "core/TabStrip.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRunnable>
#include <QSet>

#include <algorithm>

namespace tavo {

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

CrashRecovery::CrashRecovery(DocumentClsHandler& docs, Editor& editor, TabStrip& tabs,
                             StatusPanels& status, UiPort& ui, QObject* parent)
    : QObject(parent), m_docs(docs), m_editor(editor), m_tabs(tabs), m_status(status), m_ui(ui) {
    m_session = QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + QLatin1Char('-') +
                QString::number(QCoreApplication::applicationPid(), 36);
    m_pool.setMaxThreadCount(1);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietDelay);
    m_longest.setSingleShot(true);
    m_longest.setInterval(LongestDelay);
    connect(&m_quiet, &QTimer::timeout, this, &CrashRecovery::writeDue);
    connect(&m_longest, &QTimer::timeout, this, &CrashRecovery::writeDue);
    connect(&editor, &Editor::changed, this, &CrashRecovery::onEditorChanged);
    connect(&docs, &DocumentClsHandler::changesSettled, this, &CrashRecovery::onSettled);
    connect(&docs, &DocumentClsHandler::leavingForNew, this, [this](int slot) {
        m_leftAt.insert(slot, {m_editor.selStart(), m_editor.selLength()});
    });
    // In view again, the document's stored selection is the one that counts once it leaves.
    connect(&docs, &DocumentClsHandler::documentSwitched, this,
            [this] { m_leftAt.remove(m_docs.currentSlot()); });
}

CrashRecovery::~CrashRecovery() {
    m_pool.waitForDone();
}

void CrashRecovery::setFolder(const QString& folder) {
    m_store.setFolder(folder);
}

void CrashRecovery::setEnabled(bool on) {
    m_enabled = on;
    if (!on) {
        m_quiet.stop();
        m_longest.stop();
    }
}

bool CrashRecovery::isActive() const {
    return m_enabled && !m_ended && !m_store.folder().isEmpty();
}

void CrashRecovery::setDelays(int quietMs, int longestMs) {
    m_quiet.setInterval(quietMs);
    m_longest.setInterval(longestMs);
}

QString CrashRecovery::newId() {
    return m_session + QLatin1Char('-') + QString::number(++m_nextId);
}

QString CrashRecovery::copyId(int slot) const {
    const auto it = m_entries.constFind(slot);
    return it == m_entries.constEnd() ? QString() : it->id;
}

void CrashRecovery::onEditorChanged() {
    // Only the timers: the snapshot is taken when they fire, not at every key.
    if (!isActive()) return;
    m_quiet.start();
    if (!m_longest.isActive()) m_longest.start();
}

void CrashRecovery::onSettled(int slot) {
    m_leftAt.remove(slot); // closed, or no copy needed until it is edited in view again
    dropEntry(slot);
}

void CrashRecovery::dropEntry(int slot) {
    const auto it = m_entries.find(slot);
    if (it == m_entries.end()) return;
    const QString id = it->id;
    const bool queued = it->queued;
    m_entries.erase(it);
    if (!queued) return;
    // Queued behind any write of the same copy, so it cannot come back afterwards.
    const RecoveryStore store = m_store;
    m_pool.start([store, id] { store.remove(id); });
}

void CrashRecovery::writeNow() {
    writeDue();
}

void CrashRecovery::writeDue() {
    m_quiet.stop();
    m_longest.stop();
    if (!isActive()) return;
    const int current = m_docs.currentSlot();
    for (int slot = 1; slot < m_docs.slotCount(); ++slot) {
        const clsDocument& d = m_docs.doc(slot);
        if (d.isClosed() || !d.docTextChanged) {
            dropEntry(slot);
            continue;
        }
        // The current document's text is in the editor; the others' in their records.
        const bool inView = slot == current;
        RecoveryRecord record;
        record.path = d.docFileNameFull;
        record.format = d.docFormat;
        const auto left = m_leftAt.constFind(slot);
        const bool leftForNew = !inView && left != m_leftAt.constEnd();
        record.selStart = inView ? m_editor.selStart() : (leftForNew ? left->first : d.docSelStart);
        record.selLength =
            inView ? m_editor.selLength() : (leftForNew ? left->second : d.docSellength);
        record.tabIndex = m_tabs.indexOfKey(DocumentClsHandler::TabKey(slot));
        record.stamp = d.docStamp;
        const TextSnapshot text = inView ? m_editor.textSnapshot() : d.docText;

        Entry& entry = m_entries[slot];
        if (entry.id.isEmpty()) entry.id = newId();
        // Shared pieces compare without being looked at, so an unchanged text costs little.
        if (entry.queued && entry.record == record && entry.text == text) continue;
        entry.queued = true;
        entry.text = text;
        entry.record = record;
        const RecoveryStore store = m_store;
        const QString id = entry.id;
        m_pool.start([this, store, id, record, text] {
            const SaveResult r = store.write(id, record, text);
            QMetaObject::invokeMethod(
                this, [this, id, r] { onWritten(id, r.ok, r.error); }, Qt::QueuedConnection);
        });
    }
}

void CrashRecovery::onWritten(const QString& id, bool ok, const QString& error) {
    if (ok) {
        m_failureShown = false;
    } else {
        // Written again at the next change.
        for (Entry& entry : m_entries)
            if (entry.id == id) entry.queued = false;
        // Once, not at every attempt: the status bar, not a box that stops the typing.
        if (!m_failureShown) {
            m_failureShown = true;
            m_status.showNotice(QStringLiteral("Unsaved text could not be kept for recovery: ") +
                                error);
        }
    }
    emit copyWritten(id, ok, error);
}

void CrashRecovery::waitForWrites() {
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CrashRecovery::endSession() {
    m_quiet.stop();
    m_longest.stop();
    const QList<int> held = m_entries.keys();
    for (int slot : held)
        dropEntry(slot);
    m_ended = true;
    m_pool.waitForDone();
}

QString CrashRecovery::RestoreQuestion(const QList<RecoveryCopy>& copies) {
    bool crashed = false;
    for (const RecoveryCopy& copy : copies)
        crashed = crashed || !RecoveryStore::isKept(copy.id);
    QString text = crashed ? QStringLiteral("Tavo was not closed properly. ")
                           : QStringLiteral("Unsaved text was kept from an earlier session. ");
    text += QStringLiteral("Restore the unsaved text of %1 document(s)?").arg(copies.size()) + CrLf;
    constexpr int Named = 10;
    for (qsizetype i = 0; i < copies.size() && i < Named; ++i) {
        const QString& path = copies.at(i).record.path;
        text +=
            CrLf + (path.isEmpty() ? QStringLiteral("Untitled") : QDir::toNativeSeparators(path));
    }
    if (copies.size() > Named)
        text += CrLf + QStringLiteral("and %1 more").arg(copies.size() - Named);
    return text;
}

void CrashRecovery::restoreCopy(const RecoveryCopy& copy) {
    // The file on disk is not read or touched: the copy is the newer text.
    LoadedText loaded;
    loaded.ok = true;
    loaded.text = copy.text;
    loaded.format = copy.record.format;
    m_docs.NewDocument(copy.record.path, &loaded);
    m_docs.gCurrentFile = copy.record.path;
    m_docs.gCurrentExt = FileExtension(copy.record.path);
    m_docs.SetCurrentChanged(true);
    m_status.setText(1, QStringLiteral("X"));
    m_status.setText(3, copy.record.path);
    const int size = int(copy.text.size());
    const int start = std::clamp(copy.record.selStart, 0, size);
    m_editor.setSelStart(start);
    m_editor.setSelLength(std::clamp(copy.record.selLength, 0, size - start));
    // Kept for the way back to the tab too, once the next copy takes the view.
    clsDocument& restored = m_docs.doc(m_docs.currentSlot());
    restored.docSelStart = m_editor.selStart();
    restored.docSellength = m_editor.selLength();
    // Compared with the disk like any open document's, so Save asks before writing over a
    // change another program made after the crash.
    restored.docStamp = copy.record.stamp;
    // The copy on disk already holds this text: the document takes it over, so there is
    // no moment without one.
    Entry& entry = m_entries[m_docs.currentSlot()];
    entry.id = copy.id;
    entry.queued = true;
    entry.text = m_editor.textSnapshot();
    entry.record = copy.record;
}

namespace {

// A name beside the file for its old text that nothing else uses: "<name>.bak", else
// "<name>.1.bak" and on.
QString freeBackupName(const QString& file) {
    for (int n = 0; n < 1000; ++n) {
        const QString name =
            n == 0 ? file + QStringLiteral(".bak") : file + QStringLiteral(".%1.bak").arg(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
    }
    return QString();
}

} // namespace

int CrashRecovery::finishCutShortSaves() {
    if (m_store.folder().isEmpty()) return 0;
    const SaveJournal journal(m_store.folder());
    int opened = 0;
    for (const SaveJournal::Entry& e : journal.entries()) {
        const SaveJournal::Outcome outcome = SaveJournal::examine(e, m_store);
        if (outcome != SaveJournal::Outcome::CutShort) {
            QFile::remove(e.safetyCopy);
            // A saved text's copy is stale; an unsaved one's is offered with the others.
            if (outcome == SaveJournal::Outcome::Saved) m_store.remove(e.recoveryId);
            journal.remove(e.id);
            continue;
        }
        // The old text beside the file under a name the clean-up of saves leaves alone.
        QString oldText = e.safetyCopy;
        const QString bak = freeBackupName(e.file);
        if (!bak.isEmpty() && QFile::rename(e.safetyCopy, bak)) oldText = bak;
        const RecoveryCopy copy =
            e.recoveryId.isEmpty() ? RecoveryCopy() : m_store.read(e.recoveryId);
        QString text = QStringLiteral("Saving ") + QDir::toNativeSeparators(e.file) +
                       QStringLiteral(" was cut short, and the file now holds part of its old "
                                      "text and part of the new.") +
                       CrLf;
        if (copy.ok) {
            restoreCopy(copy);
            // The damaged file is known: Save writes over it without asking.
            m_docs.current().docStamp = FileStamp::of(e.file);
            ++opened;
            text += QStringLiteral("The new text is open as a changed document: save it to "
                                   "repair the file.") +
                    CrLf;
        } else {
            text += QStringLiteral("Its new text could not be kept.") + CrLf;
        }
        text += QStringLiteral("The old text is kept in ") + QDir::toNativeSeparators(oldText) +
                QLatin1Char('.');
        ShowMessageBox(m_ui, text, 48, QString());
        journal.remove(e.id);
    }
    if (opened > 0) {
        m_quiet.stop();
        m_longest.stop();
    }
    return opened;
}

QString CrashRecovery::copyForSave(const TextFormat& format) {
    if (m_store.folder().isEmpty()) return QString();
    const int slot = m_docs.currentSlot();
    RecoveryRecord record;
    record.path = m_docs.doc(slot).docFileNameFull;
    record.stamp = m_docs.doc(slot).docStamp;
    record.format = format;
    record.selStart = m_editor.selStart();
    record.selLength = m_editor.selLength();
    record.tabIndex = m_tabs.indexOfKey(DocumentClsHandler::TabKey(slot));
    const TextSnapshot text = m_editor.textSnapshot();
    // Behind any write of the same copy on the worker, so that one cannot land afterwards.
    m_pool.waitForDone();
    Entry& entry = m_entries[slot];
    if (entry.id.isEmpty()) entry.id = newId();
    if (entry.queued && entry.record == record && entry.text == text) return entry.id;
    const SaveResult r = m_store.write(entry.id, record, text);
    if (!r.ok) {
        entry.queued = false;
        return QString();
    }
    entry.queued = true;
    entry.text = text;
    entry.record = record;
    return entry.id;
}

void CrashRecovery::saveEnded(bool saved) {
    const int slot = m_docs.currentSlot();
    const auto it = m_entries.find(slot);
    if (it == m_entries.end()) return;
    if (!saved && isActive()) return; // the unsaved text keeps its copy
    const QString id = it->id;
    const bool queued = it->queued;
    m_entries.erase(it);
    if (!queued) return;
    m_pool.waitForDone();
    m_store.remove(id);
}

int CrashRecovery::offerRestore() {
    if (!isActive()) return 0;
    m_store.removeLeftovers();
    QList<RecoveryCopy> copies;
    QStringList unreadable;
    QSet<QString> held; // copies of documents open already (a save cut short)
    for (const Entry& entry : std::as_const(m_entries))
        held.insert(entry.id);
    for (const QString& id : m_store.ids()) {
        if (held.contains(id)) continue;
        RecoveryCopy copy = m_store.read(id);
        // Saved already, but the kill came before the copy went: nothing to offer.
        if (copy.ok && RecoveryStore::isSaved(copy)) {
            m_store.remove(id);
            continue;
        }
        if (copy.ok)
            copies.append(std::move(copy));
        else
            unreadable.append(id + RecoveryStore::Suffix + QStringLiteral(": ") + copy.error);
    }
    if (!unreadable.isEmpty()) {
        // Never deleted behind the user's back: they may hold the only copy of something.
        ShowMessageBox(m_ui,
                       QStringLiteral("These recovery copies cannot be read and were kept in ") +
                           QDir::toNativeSeparators(m_store.folder()) + QLatin1Char(':') + CrLf +
                           unreadable.join(CrLf),
                       48, QString());
    }
    if (copies.isEmpty()) return 0;

    // In their tab order, for the names in the question and for restoring.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const RecoveryCopy& a, const RecoveryCopy& b) {
                         return a.record.tabIndex < b.record.tabIndex;
                     });
    const QString count = QString::number(copies.size());
    const int answer = ShowMessageBox(m_ui, RestoreQuestion(copies), 36, QString());
    if (answer == AnswerNo) {
        const int sure = ShowMessageBox(
            m_ui, QStringLiteral("Remove the unsaved text of %1 document(s) for good?").arg(count),
            4 + 48 + 256, QString()); // No is the default: Yes destroys the text
        if (sure == AnswerYes) {
            for (const RecoveryCopy& copy : copies)
                m_store.remove(copy.id);
            return 0;
        }
    }
    // Kept (No, then No, or closed without an answer): they wait for the next start, which
    // must not blame a crash for them.
    if (answer != AnswerYes) {
        for (const RecoveryCopy& copy : copies)
            m_store.markKept(copy.id);
        return 0;
    }
    // Every new tab goes in at the left: the rightmost first puts them back in their order.
    std::reverse(copies.begin(), copies.end());
    for (const RecoveryCopy& copy : copies)
        restoreCopy(copy);
    // The tab places may have shifted; the next write records them.
    m_quiet.stop();
    m_longest.stop();
    return int(copies.size());
}

} // namespace tavo
