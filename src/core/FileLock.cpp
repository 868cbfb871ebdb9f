/*
 * Locks with a non-blocking flock on a read-only descriptor kept in m_fd, and take() retries every
 * 20 ms. Elsewhere, tryTake always fails and take always succeeds.
 */
#include "core/FileLock.h"

#include <QElapsedTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tavo {

#ifdef Q_OS_UNIX

bool FileLock::tryTake(const QByteArray& path) {
    release();
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may overwrite errno, so it is saved and restored for take() to read.
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_fd = fd;
    return true;
}

bool FileLock::take(const QByteArray& path, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!tryTake(path)) {
        // Only EWOULDBLOCK means another holder: ENOENT for a missing file returns true at once,
        // holding nothing.
        if (errno != EWOULDBLOCK) return true; // cannot be locked: nothing to wait for
        if (waited.elapsed() > timeoutMs) return false;
        ::usleep(20000);
    }
    return true;
}

void FileLock::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

#else

bool FileLock::tryTake(const QByteArray&) {
    return false;
}

bool FileLock::take(const QByteArray&, int) {
    return true;
}

void FileLock::release() {}

#endif

} // namespace tavo
