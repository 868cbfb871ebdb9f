// What a document's file was when Tavo last read or wrote it: enough to tell later whether
// another program has changed, replaced or removed it. A replacement by rename keeps the
// size and may keep the time, but never the inode.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tavo {

struct FileStamp {
    bool known = false;  // false: never taken (untitled or restored documents)
    bool exists = false; // taken, and a file was there
    qint64 size = 0;
    qint64 modifiedNs = 0; // modification time, nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    // False when what is there is no regular file (a folder, a pipe, a device), which
    // Tavo can neither read nor write.
    bool regular = true;

    // The file as it is now (following links, as reading and writing do).
    static FileStamp of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};

} // namespace tavo
