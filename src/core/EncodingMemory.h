// The encodings users chose for files (File > "Reopen with Encoding" or "Save with
// Encoding"), so that a file opened again from the recent files, at start or by name reads
// in the chosen encoding rather than as a guess.
//
// Stored as UTF-8, one line per file ending in LF, the most recent first: the encoding's
// name as the list spells it, a tab, the full path ("ISO-8859-2\t/home/ann/list.txt\n").
#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavo {

class EncodingMemory {
public:
    // Enough for every file a user comes back to; the oldest choice goes first.
    static constexpr int Capacity = 200;

    // Where the choices are kept; "" (the default) keeps them in memory only.
    void setFile(const QString& path) { m_file = path; }
    const QString& file() const { return m_file; }
    // $XDG_STATE_HOME/tavo/encodings.
    static QString defaultFile();
    // Reads the file (a missing or unreadable one: no choices).
    void load();

    // The encoding chosen for a file, if any (its lineBreaks are not used).
    std::optional<TextFormat> chosen(const QString& path) const;
    // Remembers a choice (and writes the file); forget drops it.
    void choose(const QString& path, const TextFormat& encoding);
    void forget(const QString& path);

    // Names no encoding of this machine has, and paths with a line break, are left out.
    static QByteArray toBytes(const QList<QPair<QString, QString>>& entries);
    static QList<QPair<QString, QString>> fromBytes(const QByteArray& bytes);

private:
    void store() const;

    QString m_file;
    QList<QPair<QString, QString>> m_entries; // (path, encoding name), most recent first
};

} // namespace tavo
