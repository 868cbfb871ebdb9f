/*
 * Builds a stamp from stat on Unix (nanosecond time, device, inode) or from QFileInfo elsewhere
 * (millisecond time, device and inode left 0).
 */
#include "core/FileStamp.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#endif

namespace tavo {

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
    // known is set even for an empty path or a failed stat, so such a stamp records that nothing
    // was there (exists false).
    stamp.known = true;
    if (path.isEmpty()) return stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.regular = S_ISREG(st.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists()) return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified(QTimeZone::UTC).toMSecsSinceEpoch() * 1000000;
    stamp.regular = info.isFile();
#endif
    return stamp;
}

} // namespace tavo
