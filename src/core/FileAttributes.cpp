/*
 * Makes a new file carry the old one's extended attributes and mode. On Unix, names() lists
 * attributes by fd or path and copy() removes the new file's extra ones, sets the mode, then
 * copies each value; elsewhere both succeed doing nothing. Each list or value is read by asking
 * its size first and then fetching it, and the read is tried again when it grew in between
 * (ERANGE).
 */
#include "core/FileAttributes.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

namespace tavo {

#ifdef Q_OS_UNIX

namespace {

// Reads one attribute's value of the file at path into value; false with errno set when it cannot.
bool valueOf(const QByteArray& path, const QByteArray& name, QByteArray* value) {
    for (;;) {
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0) return false;
        value->resize(size);
        const ssize_t got =
            ::getxattr(path.constData(), name.constData(), value->data(), size_t(size));
        if (got < 0 && errno == ERANGE) continue; // grew meanwhile
        if (got < 0) return false;
        value->truncate(got);
        return true;
    }
}

} // namespace

bool FileAttributes::names(int fd, const QByteArray& path, QList<QByteArray>* names) {
    names->clear();
    for (;;) {
        const ssize_t size =
            fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        // ENOTSUP: the file system keeps no attributes, which counts as none.
        if (size < 0) return errno == ENOTSUP;
        if (size == 0) return true;
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), size_t(size))
                                    : ::listxattr(path.constData(), list.data(), size_t(size));
        if (got < 0) {
            if (errno == ERANGE) continue; // grew meanwhile
            return false;
        }
        list.truncate(got);
        // The kernel's list is names each ending in NUL, so the last split piece is empty and
        // dropped.
        for (const QByteArray& name : list.split('\0'))
            if (!name.isEmpty()) names->append(name);
        return true;
    }
}

bool FileAttributes::copy(const QByteArray& from, int fd, unsigned mode) {
    QList<QByteArray> oldNames, newNames;
    if (!names(-1, from, &oldNames) || !names(fd, QByteArray(), &newNames)) return false;
    // The new file's own attributes the old one lacks go first.
    for (const QByteArray& name : std::as_const(newNames))
        if (!oldNames.contains(name) && ::fremovexattr(fd, name.constData()) != 0) return false;
    // The mode before the ACL: setting an ACL sets the group bits to its mask, as the old
    // file has them; the other way round chmod would change the mask.
    if (::fchmod(fd, mode_t(mode)) != 0) return false;
    QByteArray value;
    for (const QByteArray& name : std::as_const(oldNames)) {
        // An attribute that vanished or cannot be read fails the whole copy.
        if (!valueOf(from, name, &value)) return false;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

#else

// No attributes on this platform: none, and true.
bool FileAttributes::names(int, const QByteArray&, QList<QByteArray>* names) {
    names->clear();
    return true;
}

bool FileAttributes::copy(const QByteArray&, int, unsigned) {
    return true;
}

#endif

} // namespace tavo
