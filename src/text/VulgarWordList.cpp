#include "text/VulgarWordList.h"

#include "core/TextFile.h"
#include "text/CaseTransforms.h"
#include "text/Sorting.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavo {

VulgarWordList::VulgarWordList(QString path) : m_path(std::move(path)) {}

void VulgarWordList::load() {
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile()) return;
    // A read error leaves what could be read (possibly nothing, so the next use retries).
    const LoadedText loaded = TextFile::load(m_path);
    m_cache = LowerCase(loaded.text);
    m_entries = m_cache.split(QStringLiteral("\r\n"));
    SortByLength(m_entries, 0, m_entries.size() - 1);
}

QString VulgarWordList::mask(const QString& text) {
    if (m_cache.isEmpty()) load();
    if (m_cache.isEmpty() || text.isEmpty()) return text;
    return MaskWords(text, m_entries);
}

VulgarWordList& VulgarWordList::program() {
    static VulgarWordList list(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(fileName()));
    return list;
}

QString MaskVulgarWords(const QString& text, VulgarWordList& list) {
    return list.mask(text);
}

QString MaskWords(const QString& text, QStringList entries) {
    SortByLength(entries, 0, entries.size() - 1);
    QString out = text;
    for (qsizetype e = entries.size() - 1; e >= 0; --e) {
        const QString& entry = entries.at(e);
        if (entry.isEmpty()) continue;
        // Simple case folding maps one unit to one unit, so a match is as long as the entry.
        const QString stars(entry.size(), QLatin1Char('*'));
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = out.indexOf(entry, from, Qt::CaseInsensitive);
            if (at < 0) break;
            out.replace(at, entry.size(), stars);
            from = at + entry.size();
        }
    }
    return out;
}

} // namespace tavo
