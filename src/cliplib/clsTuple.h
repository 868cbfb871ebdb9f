// A small table of key/value texts with keys compared without regard to letter case,
// kept in a file of one "key<@#$%>value" line per pair (UTF-8, lines ending in CR LF, each
// CR LF of a value written as "{CRLF}"). A value that holds "{CRLF}" itself is written in
// an escaped form, "key<@#$%>value<@#$%>" with every "{" as "{{}": the second separator
// with nothing after it marks it. The clip libraries and the clipboard history are built
// on it.
#pragma once

#include "core/TextFile.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tavo {

class clsTuple {
public:
    // Relative file names are taken in `folder` ("" means the process's working folder).
    explicit clsTuple(const QString& folder = QString());

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }

    // The file name with every ".lib" removed.
    QString GetTupleFileName() const;
    // The highest slot index; 0 for a new store.
    int TupleCount() const;
    QString GetTuple(const QString& key) const;
    QString GetTupleKeyByID(int id) const;
    QString GetTupleByID(int id) const;
    void DeleteTuple(const QString& key);
    void SetTuple(const QString& key, const QString& value);
    void SetTupleByID(int id, const QString& value);
    // The highest slot in 1..count whose key equals `key` ignoring case, or -1. The
    // key is not cleaned first.
    int ScanTuples(const QString& key) const;
    void Clear();
    // Deletes the bound file (when there is one) and empties and unbinds the store. On a
    // failed delete the store is left as it was and the failure is returned.
    SaveResult DeleteTupleFile();
    // Writes every slot with a key to `fileName`, or to the bound file when it is "".
    // The binding does not change. Nothing happens (and ok is true) when both are "".
    // Refused, with nothing written, when a key or value holds the separator (it would
    // not read back) or when the target is the bound file and its last load failed.
    // A lone CR in a value is written as CR LF.
    SaveResult SaveTuples(const QString& fileName = QString());
    // Replaces the content by the file's. A missing file leaves the store empty and bound
    // as before (true). A file that exists but cannot be read leaves the store empty and
    // bound to it, returns false, and is not written (loadFailed, loadError) until it is
    // read again or the store is bound elsewhere.
    bool LoadTuples(const QString& fileName);
    bool loadFailed() const { return !m_loadError.isEmpty(); }
    const QString& loadError() const { return m_loadError; }

    // Why a key or value cannot be stored ("" when it can): the separator would split
    // its line.
    static QString storeError(const QString& key, const QString& value);
    // A lone CR becomes CR LF, the line break the file can hold.
    static QString withCrLf(const QString& text);

    // The name the store is bound to, as it was given (folder not included).
    QString fileName() const { return m_fileName; }
    // Binds the store to a file that does not exist (yet), so that a later save goes
    // there rather than to the file loaded before.
    void bindFile(const QString& fileName) {
        m_fileName = fileName;
        m_loadError.clear();
    }
    // The file name with the folder applied.
    QString pathOf(const QString& fileName) const;

    static const QString Separator; // "<@#$%>"

private:
    struct Tuple {
        QString key;
        QString value;
    };

    void AddTuple(const QString& key, const QString& value);
    static QString CleanKey(const QString& key);
    static QString EncodeLineBreaks(const QString& text);
    static QString DecodeLineBreaks(const QString& text);
    static QString EncodeEscaped(const QString& text);
    static QString DecodeEscaped(const QString& text);

    // Lookups must stay fast for large stores: upper-case key -> highest slot with it.
    // Keys other than "" are unique (SetTuple replaces a match), so the highest slot of
    // a key is its only one; "" (deleted slots) only ever moves up.
    QList<Tuple> m_slots; // empty: no slot array yet; otherwise slots 0..count
    QHash<QString, int> m_index;
    QString m_fileName;
    QString m_folder;
    QString m_loadError; // why the bound file could not be read; "" when it was
};

} // namespace tavo
