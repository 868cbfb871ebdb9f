// The spell checker's word list: one string ";word;word;...;" in lower case, kept in the
// file "dictionary.dat" exactly as it is held (read like every data file: UTF-8 when the
// bytes are valid UTF-8, otherwise Windows-1252). Lookups are answered from a set of its
// entries, which gives the same answer as searching the string for ";word;" for every
// word a text can yield, without scanning the whole list for each word.
#pragma once

#include "core/TextFile.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavo {

class Dictionary {
public:
    // path: the "dictionary.dat" this dictionary is loaded from and saved to.
    explicit Dictionary(QString path = QString());

    const QString& path() const { return m_path; }
    // The dictionary string.
    const QString& text() const { return m_text; }
    // Replaces the dictionary string as it is (for callers that hold one already).
    void setText(const QString& text);

    // Reads the file: lower case, with ";" added at the start and end when missing. A
    // missing file leaves the dictionary empty. A file that exists but cannot be read
    // leaves it empty too, returns false, and is never written (loadFailed) until a later
    // load succeeds: an empty word list must not replace the user's.
    bool LoadDictionary();
    bool loadFailed() const { return m_loadFailed; }
    // Why the last load failed.
    const QString& loadError() const { return m_loadError; }
    // Writes the dictionary string into the file, nothing added, in the encoding the file
    // was read in; UTF-8 for a new file or when Windows-1252 cannot hold every word. Not
    // ok when it could not be written (the file then stays as it was).
    SaveResult SaveDictionary() const;

    // The words of `text` (see SeparatorTable::ToWordList) appended when the dictionary
    // does not hold them in that order already.
    void AddToDictionary(const QString& text);

    // True exactly when the dictionary string contains ";" + word + ";".
    bool lookup(QStringView word) const;

    // The dictionary string split at ";" (first and last entries empty in the usual form).
    const QStringList& entries() const;

private:
    void reindex();

    QString m_path;
    QString m_text;
    TextFormat m_format;
    bool m_loadFailed = false;
    QString m_loadError;
    // Every entry with a ";" on both sides, as views into m_text's buffer: no copy of
    // each word. A copied Dictionary shares that buffer, and a string's buffer is never
    // changed in place while shared, so the views stay valid until m_text changes, which
    // always rebuilds them.
    QSet<QStringView> m_known;
    mutable QStringList m_entries;
    mutable bool m_entriesValid = false;
};

} // namespace tavo
