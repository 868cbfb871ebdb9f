// The spell checker's word list: one string ";word;word;...;" in lower case, kept in the
// file "dictionary.dat" exactly as it is held. Lookups are answered from a set of its
// entries, which gives the same answer as searching the string for ";word;" for every
// word a text can yield, without scanning the whole list for each word.
#pragma once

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
    // missing or unreadable file leaves the dictionary empty.
    void LoadDictionary();
    // Writes the dictionary string into the file, nothing added. False when it could not
    // be written (the file then stays as it was).
    bool SaveDictionary() const;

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
    QSet<QString> m_known; // every entry with a ";" on both sides
    mutable QStringList m_entries;
    mutable bool m_entriesValid = false;
};

} // namespace tavo
