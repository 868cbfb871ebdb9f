// Announces in-place rewrites of documents' files, so that a start after a kill or a crash
// half-way through one finds out whether the file was damaged and can give back both texts.
//
// Before the first byte of an in-place rewrite, the document's recovery copy holds the new
// text and a safety copy holds the old bytes; an entry then names the file and both copies.
// Once the rewrite is synced (or the old bytes are back) the entry goes. Each entry is one
// file `<id>.tavo-journal` in the recovery folder, written through the safe writer:
//   TAVO-JOURNAL 1\n
//   {one line of JSON: file, safety (the safety copy's path), recovery (the copy's id)}\n
#pragma once

#include <QList>
#include <QString>

namespace tavo {

class RecoveryStore;

class SaveJournal {
public:
    explicit SaveJournal(const QString& folder = QString()) : m_folder(folder) {}

    static inline const QString Suffix = QStringLiteral(".tavo-journal");

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }

    struct Entry {
        QString id;
        QString file;       // the file being rewritten
        QString safetyCopy; // the old bytes
        QString recoveryId; // the recovery copy of the new text ("" when there is none)
    };

    // Writes an entry and returns its id ("" with *error when it cannot be written).
    QString add(const Entry& entry, QString* error = nullptr) const;
    bool remove(const QString& id) const;
    // Every entry that can be read, in the order of their ids.
    QList<Entry> entries() const;
    // True when an entry names this file as its file or its safety copy: it must stay.
    bool names(const QString& path) const;

    enum class Outcome {
        Unchanged, // the file holds the old bytes (or is gone): the save never began
        Saved,     // the file holds the new text: the save was done
        CutShort,  // anything else: the file is damaged
    };
    // What an entry's file holds now, compared with its safety copy and with the new text of
    // its recovery copy (in the format the save used).
    static Outcome examine(const Entry& entry, const RecoveryStore& store);

private:
    QString m_folder;
};

} // namespace tavo
