// The rules for a document whose file another program may have changed: what a check
// finds, whether the user is still to hear of it, and whether Save may write without asking.
#pragma once

#include "core/FileStamp.h"

namespace tavo {

enum class DiskChange {
    None,        // as Tavo last read or wrote it (or never read: untitled, restored)
    Changed,     // changed or replaced; the document has no unsaved change
    ChangedBoth, // changed or replaced, and the document has unsaved changes too
    Missing,     // deleted or moved away
    NotAFile,    // replaced by something that is no regular file (a pipe, a device, a folder)
};

class DiskChangeWatch {
public:
    // base: the file when Tavo last read or wrote it; now: the file as it is.
    static DiskChange compare(const FileStamp& base, const FileStamp& now, bool changedInTavo);
    // Whether the user is still to hear of it: not of the very change they answered already.
    static bool offer(DiskChange change, const FileStamp& answered, const FileStamp& now);
    // Save writes without asking unless the file is there and is not the one Tavo last
    // read or wrote (a file that is gone is simply written again). A base never taken (a
    // document restored from a recovery copy of an older build) asks whenever a file is
    // there: nothing tells whether it is the one the text came from.
    static bool saveMayWrite(const FileStamp& base, const FileStamp& now);
};

} // namespace tavo
