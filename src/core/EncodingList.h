// The encodings a user can choose between (File > "Reopen with Encoding", "Save with
// Encoding", Options > "Encoding of Other Files", tavo-text --input-encoding): Tavo's own
// Unicode forms and Windows-1252, then every other encoding of a fixed list that Qt can both
// read and write on this machine (on Debian through ICU).
#pragma once

#include "core/TextFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavo {

class EncodingList {
public:
    struct Entry {
        QString name;      // as menus and the status bar show it ("ISO-8859-2", "UTF-16 LE")
        TextFormat format; // its lineBreaks are not used
        QString group;     // the submenu it is listed in ("" for the first level)
    };

    // What a file is read as: UTF-8, Windows-1252, UTF-16 LE/BE, UTF-32 LE/BE, then the
    // converters' encodings this machine has, in the list's order.
    static const QList<Entry>& readable();
    // What a text can be saved as: readable(), with "UTF-8 with BOM" after UTF-8.
    static QList<Entry> writable();
    // The entry of that name, letter case, spaces, '-' and '_' aside ("utf8", "iso8859-2",
    // "UTF-16LE", "utf-8 with bom"); a name only a converter knows gives a Codec entry of
    // its own. nullopt when no encoding has that name.
    static std::optional<Entry> find(const QString& name);
    // The name of the entry whose encoding a format has (see TextFile::encodingName).
    static QString nameOf(const TextFormat& format) { return TextFile::encodingName(format); }
};

} // namespace tavo
