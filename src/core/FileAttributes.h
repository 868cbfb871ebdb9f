// A file's extended attributes (`user.*`, `security.*`, and the POSIX ACLs
// `system.posix_acl_access` and `system.posix_acl_default`), carried over to the new file
// that replaces it, so a save keeps what a colleague's ACL or another program's attribute
// gave the old one.
#pragma once

#include <QByteArray>
#include <QList>

namespace tavo {

class FileAttributes {
public:
    // The names of the attributes of the file at `path` (fd < 0) or of the open file `fd`;
    // none, and true, where the file system keeps none. False with errno set on an error.
    static bool names(int fd, const QByteArray& path, QList<QByteArray>* names);
    // Gives the open file `fd` the permission bits `mode` and exactly the attributes of the
    // file at `from`: those it has of its own (an ACL inherited from its folder) go. False,
    // with errno set, when one of them cannot be set or removed (an attribute the user may
    // not set, a file system that keeps none).
    static bool copy(const QByteArray& from, int fd, unsigned mode);
};

} // namespace tavo
