/*
 * Pure rules over file stamps: compare says what a check found, offer drops a change the user has
 * already answered, and saveMayWrite lets Save write without asking only when the file is gone or
 * unchanged.
 */
#include "core/DiskChangeWatch.h"

namespace tavo {

DiskChange DiskChangeWatch::compare(const FileStamp& base, const FileStamp& now,
                                    bool changedInTavo) {
    if (!base.known || !now.known) return DiskChange::None;
    // A file absent both when read and now is no change, so a document whose file never existed
    // reports nothing.
    if (!now.exists) return base.exists ? DiskChange::Missing : DiskChange::None;
    if (now == base) return DiskChange::None;
    if (!now.regular) return DiskChange::NotAFile;
    return changedInTavo ? DiskChange::ChangedBoth : DiskChange::Changed;
}

bool DiskChangeWatch::offer(DiskChange change, const FileStamp& answered, const FileStamp& now) {
    return change != DiskChange::None && !(answered.known && answered == now);
}

bool DiskChangeWatch::saveMayWrite(const FileStamp& base, const FileStamp& now) {
    if (!now.known || !now.exists) return true;
    return base.known && now == base;
}

} // namespace tavo
