/*
 * Keeps (path, encoding name) pairs, the most recent first, at most Capacity of them. choose() and
 * forget() change the list and write all of it back through store(); load() replaces the list with
 * what the file holds. Names rather than formats are kept, and chosen() turns a name into a format
 * through EncodingList::find.
 */
#include "core/EncodingMemory.h"

#include "core/EncodingList.h"
#include "core/SafeFile.h"

#include <QDir>
#include <QFileInfo>

namespace tavo {

QString EncodingMemory::defaultFile() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are invalid by the base-directory rules and are ignored.
    if (state.isEmpty() || QFileInfo(state).isRelative())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tavo/encodings"));
}

void EncodingMemory::load() {
    m_entries.clear();
    if (m_file.isEmpty() || !QFileInfo::exists(m_file)) return;
    const FileResult stored = SafeFile::read(m_file);
    // mid keeps the first Capacity entries of a longer file; an unreadable file leaves the list
    // empty.
    if (stored.ok) m_entries = fromBytes(stored.bytes).mid(0, Capacity);
}

std::optional<TextFormat> EncodingMemory::chosen(const QString& path) const {
    // The first entry for a path wins; choose() keeps at most one per path.
    for (const auto& [file, name] : m_entries)
        if (file == path) {
            const std::optional<EncodingList::Entry> entry = EncodingList::find(name);
            if (entry) return entry->format;
            // A stored name no encoding has now gives no choice.
            return std::nullopt;
        }
    return std::nullopt;
}

void EncodingMemory::choose(const QString& path, const TextFormat& encoding) {
    if (path.isEmpty()) return;
    // i-- keeps the index on the entry that moved into the removed one's place.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == path) m_entries.removeAt(i--);
    m_entries.prepend({path, TextFile::encodingName(encoding)});
    // With 200 entries, one more makes 201 and resize drops the oldest, at the end.
    if (m_entries.size() > Capacity) m_entries.resize(Capacity);
    store();
}

void EncodingMemory::forget(const QString& path) {
    qsizetype removed = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == path) {
            m_entries.removeAt(i--);
            ++removed;
        }
    // Nothing is written when the path had no entry.
    if (removed) store();
}

void EncodingMemory::store() const {
    if (m_file.isEmpty()) return;
    // Makes the folder, such as ~/.local/state/tavo, for the first store.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    SafeFile::write(m_file, toBytes(m_entries));
}

QByteArray EncodingMemory::toBytes(const QList<QPair<QString, QString>>& entries) {
    QByteArray out;
    for (const auto& [path, name] : entries) {
        // A path with a line break would read back as two broken lines.
        if (path.isEmpty() || path.contains(u'\n') || path.contains(u'\r') ||
            !EncodingList::find(name))
            continue;
        out += name.toUtf8() + '\t' + path.toUtf8() + '\n';
    }
    return out;
}

QList<QPair<QString, QString>> EncodingMemory::fromBytes(const QByteArray& bytes) {
    QList<QPair<QString, QString>> entries;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // No tab, or an empty name before it; the empty piece after the final LF is skipped here
        // too.
        if (tab <= 0) continue;
        // A tab inside the path is part of it.
        const QString name = QString::fromUtf8(line.left(tab));
        // Everything after the first tab, so a path may hold tabs while a name cannot.
        const QString path = QString::fromUtf8(line.mid(tab + 1));
        if (path.isEmpty() || !EncodingList::find(name)) continue;
        entries.append({path, name});
    }
    return entries;
}

} // namespace tavo
