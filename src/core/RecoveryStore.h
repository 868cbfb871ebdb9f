// The folder of recovery copies: the unsaved text of changed documents, kept so that a
// crash, a kill or a power cut does not lose it. Pure file logic; the timing lives in
// CrashRecovery.
//
// Each copy is one file `<id>.tavo-recovery`, written through the safe writer (temporary
// file + rename), so it is either the old copy or the new one, never half of either:
//   TAVO-RECOVERY 1\n
//   {one line of JSON: path, encoding, line breaks, caret, tab, the file's stamp}\n
//   the text as UTF-8 (CR LF inside, as the program holds it)\n
//   END <bytes of the text> <checksum of the text>\n
// The reader checks the length and the checksum, so a copy damaged by other means is
// refused rather than restored as garbage.
#pragma once

#include "core/FileStamp.h"
#include "core/TextFile.h"
#include "core/TextSnapshot.h"

#include <QString>
#include <QStringList>

namespace tavo {

// What a copy says about its document besides the text.
struct RecoveryRecord {
    QString path; // "" for an untitled document
    TextFormat format;
    int selStart = 0;
    int selLength = 0;
    int tabIndex = 0; // position among the tabs, from the left
    // The file as Tavo last read or wrote it, so that a restored document still knows
    // whether another program has changed it since. Not known in copies of older builds.
    FileStamp stamp;

    friend bool operator==(const RecoveryRecord& a, const RecoveryRecord& b) {
        return a.path == b.path && a.format == b.format && a.selStart == b.selStart &&
               a.selLength == b.selLength && a.tabIndex == b.tabIndex && a.stamp == b.stamp;
    }
};

struct RecoveryCopy {
    bool ok = false;
    QString id;
    RecoveryRecord record;
    QString text;
    QString error; // why it cannot be read, when !ok
};

class RecoveryStore {
public:
    // A store in `folder`; tests use a temporary one.
    explicit RecoveryStore(const QString& folder = QString()) : m_folder(folder) {}

    // $XDG_STATE_HOME/tavo/recovery, else ~/.local/state/tavo/recovery.
    static QString defaultFolder();
    static inline const QString Suffix = QStringLiteral(".tavo-recovery");
    // Ids are made of letters, digits and '-' only, so no name from the folder or from a
    // record can reach outside it.
    static bool isValidId(const QString& id);
    // A copy the user chose to keep at a start is renamed with this in front, so the next
    // start can tell it from one that a crash left behind.
    static inline const QString KeptPrefix = QStringLiteral("kept-");
    static bool isKept(const QString& id) { return id.startsWith(KeptPrefix); }

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }
    QString filePath(const QString& id) const;

    // Creates the folder (owner only). False when it cannot be.
    bool prepare(QString* error = nullptr) const;
    // Writes (or replaces) one copy. The text is encoded a slice at a time while it is
    // written, so a large text is never copied whole. The file is readable by its owner only.
    SaveResult write(const QString& id, const RecoveryRecord& record,
                     const TextSnapshot& text) const;
    // The ids of the copies in the folder, sorted.
    QStringList ids() const;
    RecoveryCopy read(const QString& id) const;
    // True when the copy is gone (also when there was none).
    bool remove(const QString& id) const;
    // Marks a copy as kept by the user; returns its id from now on ("" when it cannot be).
    QString markKept(const QString& id) const;
    // Removes temporary files of writes that a kill interrupted. They never are copies:
    // a copy only exists once its file has been renamed into place.
    int removeLeftovers() const;

    // True when these bytes are the copy's text in its format.
    static bool holdsText(const QByteArray& bytes, const RecoveryCopy& copy);
    // True when the copy's file holds its text already: its save was done, but a kill came
    // before the copy was removed.
    static bool isSaved(const RecoveryCopy& copy);

    // The bytes of a copy, for tests that damage one.
    static QByteArray encode(const RecoveryRecord& record, const QString& text);

private:
    QString m_folder;
};

} // namespace tavo
