/*
 * Keeps a folder of small entry files, each naming a file being rewritten, its safety copy and a
 * recovery copy id, so that the outcome of an interrupted rewrite can be judged later. add()
 * writes an entry through SafeFile and returns its id, and remove() deletes the entry by that id.
 * entries() reads back every well-formed entry. names() tells whether a path is still named by
 * one, and examine() compares the file's bytes now with the recovery and safety copies to classify
 * the result.
 */
#include "core/SaveJournal.h"

#include "core/RecoveryStore.h"
#include "core/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <atomic>

namespace tavo {

namespace {

// The first bytes of every entry file; entries() skips any file that does not start with them.
const QByteArray Magic = QByteArrayLiteral("TAVO-JOURNAL 1\n");

// Ids become file names, so only letters, digits and hyphens (1 to 80 of them) pass; with no "/"
// or ".", an id cannot lead outside the folder.
bool isValidId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,80}$"));
    return pattern.match(id).hasMatch();
}

// The time in milliseconds and the process id, both in base 36, then a counter shared by all
// threads; the counter keeps two entries made in one millisecond apart.
QString newId() {
    static std::atomic<int> next{0};
    return QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + QLatin1Char('-') +
           QString::number(QCoreApplication::applicationPid(), 36) + QLatin1Char('-') +
           QString::number(++next);
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString SaveJournal::add(const Entry& entry, QString* error) const {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return QString();
    };
    if (m_folder.isEmpty()) return fail(QStringLiteral("There is no folder for it."));
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(m_folder));
    QJsonObject o;
    o[QStringLiteral("file")] = entry.file;
    o[QStringLiteral("safety")] = entry.safetyCopy;
    o[QStringLiteral("recovery")] = entry.recoveryId;
    const QByteArray bytes = Magic + QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    const QString id = newId();
    const QString path = QDir(m_folder).filePath(id + Suffix);
    const FileResult r = SafeFile::write(path, bytes);
    if (!r.ok) return fail(r.error);
    // Owner-only access is set after the write, and its result is not checked.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return id;
}

bool SaveJournal::remove(const QString& id) const {
    if (!isValidId(id) || m_folder.isEmpty()) return false;
    const QString path = QDir(m_folder).filePath(id + Suffix);
    // Also true when the file was already gone, so removing an entry twice still succeeds.
    return QFile::remove(path) || !QFileInfo::exists(path);
}

QList<SaveJournal::Entry> SaveJournal::entries() const {
    QList<Entry> out;
    if (m_folder.isEmpty()) return out;
    const QDir dir(m_folder);
    // QDir::Hidden lists names that start with a dot too; entries come back sorted by name.
    const QStringList names =
        dir.entryList({QStringLiteral("*") + Suffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString id = name.chopped(Suffix.size());
        if (!isValidId(id)) continue;
        const FileResult file = SafeFile::read(dir.filePath(name));
        if (!file.ok || !file.bytes.startsWith(Magic)) continue;
        const QJsonDocument json = QJsonDocument::fromJson(file.bytes.mid(Magic.size()).trimmed());
        if (!json.isObject()) continue;
        const QJsonObject o = json.object();
        Entry e;
        e.id = id;
        e.file = o.value(QStringLiteral("file")).toString();
        e.safetyCopy = o.value(QStringLiteral("safety")).toString();
        e.recoveryId = o.value(QStringLiteral("recovery")).toString();
        // Only a safety copy of the file's own name, so an entry cannot point the clean-up
        // at anything else.
        if (e.file.isEmpty() ||
            !QFileInfo(e.safetyCopy)
                 .fileName()
                 .startsWith(SafeFile::safetyPrefix(QFileInfo(e.file).fileName())))
            continue;
        // A bad recovery id is dropped rather than the whole entry, so the safety copy still
        // decides the outcome.
        if (!e.recoveryId.isEmpty() && !RecoveryStore::isValidId(e.recoveryId))
            e.recoveryId.clear();
        out.append(e);
    }
    return out;
}

bool SaveJournal::names(const QString& path) const {
    const QString wanted = absolute(path);
    for (const Entry& e : entries())
        if (absolute(e.file) == wanted || absolute(e.safetyCopy) == wanted) return true;
    return false;
}

SaveJournal::Outcome SaveJournal::examine(const Entry& entry, const RecoveryStore& store) {
    const FileResult now = SafeFile::read(entry.file);
    if (!now.ok) return Outcome::Unchanged; // gone, or no longer a file: nothing was damaged
    if (!entry.recoveryId.isEmpty()) {
        const RecoveryCopy copy = store.read(entry.recoveryId);
        // The file already holds the saved text, so the rewrite finished.
        if (copy.ok && RecoveryStore::holdsText(now.bytes, copy)) return Outcome::Saved;
    }
    const FileResult old = SafeFile::read(entry.safetyCopy);
    // Equal to the safety copy means the old bytes are still there; any difference means the
    // rewrite stopped part way.
    if (old.ok) return old.bytes == now.bytes ? Outcome::Unchanged : Outcome::CutShort;
    // The safety copy goes only once the file is whole again (new, or old put back): it was.
    return Outcome::Unchanged;
}

} // namespace tavo
