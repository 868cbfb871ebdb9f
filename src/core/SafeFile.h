// Reading and writing whole files without ever damaging them: the one place that touches
// the file system for every file the program reads as text or writes (documents, backups,
// file lists, libraries, the dictionary, PDFs).
#pragma once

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
    // new file keeps the old one's permissions, and its owner and group where allowed. When
    // the folder cannot be written, or the file has other hard links that must see the new
    // text, the file is rewritten in place instead, after a safety copy of the old bytes
    // exists (beside it, or in the user's cache folder). Never writes over anything that is
    // not a regular file.
    // With Backup::Keep an existing file also becomes path + ".bak" (its bytes, permissions and
    // owner): a replaced file by a hard link made once the new text is synced, just before the
    // rename, so nothing is copied; a copy is written where links are impossible (another
    // file system, FAT) or when the file is rewritten in place. A save that fails leaves the
    // old file and the old ".bak" as they were.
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

    // Copies an existing file to path + ".bak", keeping its permissions. Nothing to do (and
    // success) when the file does not exist.
    static FileResult backUp(const QString& path);

    // The system calls a save makes a hard link and renames with; tests put in failing ones
    // (a file system without hard links, a rename refused half-way). Null restores both.
    struct Calls {
        int (*link)(const char* from, const char* to) = nullptr;
        int (*rename)(const char* from, const char* to) = nullptr;
    };
    static void setCalls(const Calls& calls);

    // The largest file read() accepts: 1 GiB, or an eighth of the physical memory when that
    // is less (the text needs several times the file's size once it is open).
    static qint64 maxReadSize();

    // Temporary files of a save are named `<name>.tavo-save.XXXXXX`, so one left behind by a
    // crash can be told apart from everything else and removed at the next good save.
    static QString temporaryPrefix(const QString& fileName);

    enum class WriteMode { Replace, InPlace };
    // How an existing file is written: in place only when replacing it is not possible
    // (the folder is read-only) or would cut it off from its other hard links.
    static WriteMode chooseWriteMode(bool exists, bool folderWritable, int hardLinks);
};

} // namespace tavo
