/*
 * Keeps the extensions offered for association, each with a ticked flag, sorted by extension and
 * seeded from a fixed built-in set. open rebuilds the list from saved text of ";"-separated
 * extensions, adding unknown ones and ticking those named. addNew and addCurrent add the user's
 * extensions, and remove drops only non-built-in ones. assocText writes the ticked set back in the
 * same form. apply associates each ticked entry and unassociates an unticked one unless a ticked
 * entry shares its platform association, collecting each distinct error text.
 */
#include "assoc/AssociationsList.h"

#include "assoc/FileAssociations.h"

#include <algorithm>

namespace tavo {

const QStringList AssociationsList::BuiltIn = {
    QStringLiteral("txt"),  QStringLiteral("log"),   QStringLiteral("1st"),
    QStringLiteral("xml"),  QStringLiteral("sql"),   QStringLiteral("htm"),
    QStringLiteral("html"), QStringLiteral("shtml"), QStringLiteral("asp")};

// Linear search with an exact, case-sensitive match; -1 when absent.
int AssociationsList::indexOf(const QString& extension) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].extension == extension) return i;
    return -1;
}

void AssociationsList::setTicked(const QString& extension, bool ticked) {
    for (Entry& e : m_entries)
        if (e.extension == extension) e.ticked = ticked;
}

void AssociationsList::open(const QString& assoc) {
    m_entries.clear();
    for (const QString& e : BuiltIn)
        m_entries.append({e, false});
    // Sorting comes before AddAssociation, whose lower_bound insertion needs the sorted order.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.extension < b.extension; });
    AddAssociation(assoc);
    const QString lower = assoc.toLower();
    // Newly inserted entries start unticked, and this pass ticks each entry found between two ";"
    // in the lowered text; for example ";txt;abc;" ticks txt and the new abc.
    for (Entry& e : m_entries)
        if (lower.contains(QLatin1Char(';') + e.extension + QLatin1Char(';'))) e.ticked = true;
}

// Each part is trimmed and lowered. A part already listed gets ticked, and a new one goes in
// unticked at its sorted place, with lastAdded ending on the last of these. For example, "txt;
// Foo;" ticks txt, inserts foo and skips the empty tail; the return is true.
bool AssociationsList::AddAssociation(const QString& fileType, QString* lastAdded) {
    bool added = false;
    for (const QString& part : fileType.split(QLatin1Char(';'))) {
        const QString ext = part.trimmed().toLower();
        // A lone "." (what "Add New" leaves of ".") names no extension at all.
        if (ext.isEmpty() || ext == QLatin1String(".")) continue;
        if (indexOf(ext) >= 0) {
            setTicked(ext, true);
            continue;
        }
        const auto at = std::lower_bound(
            m_entries.begin(), m_entries.end(), ext,
            [](const Entry& e, const QString& value) { return e.extension < value; });
        m_entries.insert(at, {ext, false});
        added = true;
        if (lastAdded) *lastAdded = ext;
    }
    return added;
}

QString AssociationsList::extensionOf(const QString& path) {
    // From the next-to-last character back: a folder separator first means no extension.
    for (qsizetype i = path.size() - 2; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/')) return {};
        if (c == QLatin1Char('.')) return path.mid(i + 1);
    }
    return {};
}

void AssociationsList::addCurrent(const QString& currentFile) {
    if (currentFile.isEmpty()) return;
    const QString ext = extensionOf(currentFile);
    if (ext.isEmpty()) return;
    QString added;
    // Only a newly inserted extension needs ticking here; a listed one was already ticked inside
    // AddAssociation.
    if (AddAssociation(ext, &added)) setTicked(added, true);
}

QString AssociationsList::refusal(const QString& extension) {
    for (const QChar c : extension) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
            c == QLatin1Char(']') || c == QLatin1Char('\\') || c == QLatin1Char('/') ||
            c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("\"%1\" cannot be associated: an extension may not hold * ? [ ] "
                                  "\\ /, spaces or control characters.")
                .arg(extension);
    }
    return {};
}

QString AssociationsList::addNew(const QString& answer) {
    QString text = answer;
    // One leading "." is dropped unless it is the whole answer, so ".md" becomes "md".
    if (text.startsWith(QLatin1Char('.')) && text.size() > 1) text.remove(0, 1);
    for (const QString& part : text.split(QLatin1Char(';'))) {
        // Spaces around the ";" separators are not part of an extension.
        if (const QString why = refusal(part.trimmed()); !why.isEmpty()) return why;
    }
    QString added;
    // When several parts are new, only the last one is ticked.
    if (AddAssociation(text, &added)) setTicked(added, true);
    return {};
}

bool AssociationsList::canDelete(const QString& extension) const {
    return indexOf(extension) >= 0 && !BuiltIn.contains(extension);
}

QString AssociationsList::remove(const QString& extension, FileAssociations& platform) {
    if (!canDelete(extension)) return {};
    m_entries.removeAt(indexOf(extension));
    // The entry leaves the list first. The platform association survives if a ticked entry still
    // shares it, and is otherwise removed when present; on failure the platform's error text is
    // returned.
    if (tickedEntryShares(platform.associationOf(extension), platform)) return {};
    if (platform.isAssociated(extension) && !platform.removeAssociation(extension))
        return platform.lastError();
    return {};
}

bool AssociationsList::tickedEntryShares(const QString& association,
                                         FileAssociations& platform) const {
    for (const Entry& e : m_entries)
        if (e.ticked && platform.associationOf(e.extension) == association) return true;
    return false;
}

QString AssociationsList::assocText() const {
    // For example, with log and txt ticked the result is ";log;txt;", the form open reads back;
    // with nothing ticked it is ";".
    QString text = QStringLiteral(";");
    for (const Entry& e : m_entries)
        if (e.ticked) text += e.extension + QLatin1Char(';');
    return text.toLower();
}

QStringList AssociationsList::apply(FileAssociations& platform, const QString& programPath) const {
    QStringList failures;
    for (const Entry& e : m_entries) {
        bool ok = true;
        if (e.ticked)
            ok = platform.AssociateExtension(e.extension, QStringLiteral("Tavo"),
                                             QStringLiteral("Tavo File"), programPath, QString());
        else if (!tickedEntryShares(platform.associationOf(e.extension), platform) &&
                 platform.isAssociated(e.extension))
            ok = platform.removeAssociation(e.extension);
        // Each distinct error text is reported once, however many entries fail with it.
        if (!ok && !failures.contains(platform.lastError())) failures.append(platform.lastError());
    }
    return failures;
}

} // namespace tavo
