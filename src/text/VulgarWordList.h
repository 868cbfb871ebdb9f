// Masking of vulgar words read from a word list, one entry per line. Entries match
// anywhere in the text, ignoring letter case, and are replaced by asterisks, longest
// entries first so a listed word inside a longer listed word never leaves a half-masked
// word behind.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

class VulgarWordList {
public:
    // The list file; it is read on first use and kept for the rest of the run.
    explicit VulgarWordList(QString path);

    // The list loads on the first call that finds the file with something in it; until
    // then every call tries again. Without a list the text comes back unchanged.
    QString mask(const QString& text);
    bool isLoaded() const { return !m_cache.isEmpty(); }
    QString path() const { return m_path; }

    // "vulgar.txt" of the user's data folder, the list the Text menu uses.
    static VulgarWordList& program();
    static QString fileName() { return QStringLiteral("vulgar.txt"); }

private:
    void load();

    QString m_path;
    QString m_cache;       // the file's text in lower case, empty until loaded
    QStringList m_entries; // the cache's lines, shortest first
};

// Replaces every entry of the list found in text by a run of '*' of the entry's length.
QString MaskVulgarWords(const QString& text, VulgarWordList& list = VulgarWordList::program());

// Masks with the given entries (any case), longest first; empty entries change nothing.
QString MaskWords(const QString& text, QStringList entries);

} // namespace tavo
