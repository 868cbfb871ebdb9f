// Reading and writing whole files without ever damaging them: the one place that touches
// the file system for every file the program reads as text or writes (documents, backups,
// file lists, libraries, the dictionary, PDFs).
#pragma once

#include "core/FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace tavo {

struct FileResult {
    bool ok = false;
    QByteArray bytes;       // what was read, for read()
    QString error;          // a description for the user when !ok
    int errorCode = 0;      // a QFileDevice::FileError number when !ok
    bool cancelled = false; // !ok because the user stopped it
    int systemError = 0;    // the system's errno when !ok and it gave one, else 0
    // !ok because the file is no longer the one the save found (another program wrote,
    // replaced or removed it meanwhile): nothing was written.
    bool changedMeanwhile = false;
    // !ok after the file was rewritten in place and its old bytes were put back: the file
    // reads as before, though its modification time is new.
    bool restored = false;
};

class Progress;

class SafeFile {
public:
    // Reads a whole regular file (a symbolic link to one is fine) without blocking:
    // folders, pipes, devices and sockets are refused with a description, and so is a file
    // larger than maxReadSize(). With `progress`, it counts the bytes read and stops when
    // cancelled.
    static FileResult read(const QString& path, Progress* progress = nullptr);

    // Replaces the file with exactly these bytes. Normally a temporary file beside it is
    // written, synced and renamed over it, so the old file stays whole on any failure; the
    // new file keeps the old one's permissions, owner, group and extended attributes (POSIX
    // ACLs among them). When the folder cannot be written, the file has other hard links that
    // must see the new text, or something of the old file cannot be carried over to a new one
    // (another user's file, a group the user is not in, an attribute the user may not set),
    // the file is rewritten in place instead, after a safety copy of the old bytes exists
    // (beside it, or in the user's cache folder). Never writes over anything that is not a
    // regular file, nor over a file the user may not write (even where its folder allows it).
    // With Backup::Keep an existing file also becomes path + ".bak" (its bytes, permissions and
    // owner): a replaced file by a hard link made once the new text is synced, just before the
    // rename, so nothing is copied; a copy is written where links are impossible (another
    // file system, FAT) or when the file is rewritten in place. A save that fails leaves the
    // old file and the old ".bak" as they were.
    // While it runs, the save holds an advisory lock (flock) on the file and on each file it
    // makes, so two saves of one file never interleave and no save removes another's files.
    enum class Backup { None, Keep };
    static FileResult write(const QString& path, const QByteArray& bytes,
                            Backup backup = Backup::None);
    // The same, with the bytes handed out piece by piece (an empty piece ends them), so a
    // large text can be encoded into a small buffer as it is written. A source that cannot
    // give its next piece returns nothing: the write fails (EILSEQ) and the file is left as
    // it was.
    using ByteSource = std::function<std::optional<QByteArrayView>()>;
    static FileResult write(const QString& path, const ByteSource& source,
                            Backup backup = Backup::None);

    // What a document's save asks for besides the bytes.
    struct Options {
        Backup backup = Backup::None;
        // The file as the save found it (a stamp of a missing file when there was none). When
        // it is no longer that file just before it would be replaced or rewritten, nothing is
        // written and the result says changedMeanwhile.
        std::optional<FileStamp> expected;
        // An in-place rewrite is announced before its first byte, once the safety copy of the
        // old bytes is synced: `beginInPlace` gets the file and the safety copy and may refuse
        // (an error: the save then fails and the file is untouched). `endInPlace` follows once
        // the rewrite is synced (true) or the old bytes are back (false); when neither could
        // be done it is not called, and whatever the announcement left stays.
        std::function<FileResult(const QString& target, const QString& safetyCopy)> beginInPlace;
        std::function<void(bool written)> endInPlace;
        // Files of earlier saves beside the target that must stay (a journal still names
        // them); every other leftover of Tavo's own that no live save holds is removed.
        std::function<bool(const QString& path)> keepLeftover;
    };
    static FileResult write(const QString& path, const ByteSource& source, const Options& options);
    static FileResult write(const QString& path, const QByteArray& bytes, const Options& options);

    // Copies an existing file to path + ".bak", keeping its permissions. Nothing to do (and
    // success) when the file does not exist.
    static FileResult backUp(const QString& path);

    // The system calls a save makes a hard link and renames with; tests put in failing ones
    // (a file system without hard links, a rename refused half-way). `step` is called before
    // every step of a write that changes the disk, named ("create", "write", "sync", "close",
    // "attributes", "link", "rename", "unlink", "truncate"): an errno it returns fails that
    // step, 0 lets it go on; tests also end the process there, as a kill would. Null restores
    // them all.
    struct Calls {
        int (*link)(const char* from, const char* to) = nullptr;
        int (*rename)(const char* from, const char* to) = nullptr;
        int (*step)(const char* what) = nullptr;
    };
    static void setCalls(const Calls& calls);

    // The largest file read() accepts: 1 GiB, or an eighth of the physical memory when that
    // is less (the text needs several times the file's size once it is open).
    static qint64 maxReadSize();

    // Temporary files of a save are named `<name>.tavo-save.XXXXXX`, so one left behind by a
    // crash can be told apart from everything else and removed at the next good save.
    static QString temporaryPrefix(const QString& fileName);
    // The safety copy of an in-place rewrite is `<name>.tavo-old.XXXXXX`.
    static QString safetyPrefix(const QString& fileName);

    // False when the user may not write the file: access(W_OK) refuses, or the mode lacks
    // the write bit of the user's class (owner, group or others), which even root respects.
    static bool mayWrite(const QString& path);

    enum class WriteMode { Replace, InPlace };
    // How an existing file is written: in place only when replacing it is not possible
    // (the folder is read-only), would cut it off from its other hard links, or would lose
    // what a new file cannot be given (owner, group, attributes).
    static WriteMode chooseWriteMode(bool exists, bool folderWritable, int hardLinks,
                                     bool keepsAll = true);
};

} // namespace tavo
