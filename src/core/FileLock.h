// An advisory lock (flock) on a file, held from taking until it is released or goes away.
// A save holds one on its target and on every file it makes, so that two saves of one file
// never interleave and a save's clean-up can tell a file in use from a leftover of a save
// that was cut short. Advisory: only programs that ask for it respect it.
#pragma once

#include <QByteArray>

namespace tavo {

class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    // True once held; false when another holds it (errno EWOULDBLOCK) or the file cannot be
    // opened to lock it (errno says why).
    bool tryTake(const QByteArray& path);
    // Waits up to `timeoutMs` for another holder to let go. A file that cannot be opened for
    // reading cannot be locked: true at once, holding nothing.
    bool take(const QByteArray& path, int timeoutMs);
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace tavo
