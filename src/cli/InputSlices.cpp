#include "cli/InputSlices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavo::cli {

namespace {

// Reads up to size bytes, as many as come before the end of input; a read error ends the
// input as it would for a whole read.
qsizetype readFully(char* data, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(0, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

} // namespace

bool InputSlices::next(qsizetype keep) {
    keep = qBound<qsizetype>(0, keep, m_size);
    if (keep > 0 && keep < m_size)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_size - keep, size_t(keep));
    if (m_buffer.size() < keep + m_slice) m_buffer.resize(keep + m_slice);
    const qsizetype read = readFully(m_buffer.data() + keep, m_slice);
    m_size = keep + read;
    return read > 0;
}

QByteArray InputSlices::rest(qsizetype from) {
    QByteArray all = bytes().sliced(qBound<qsizetype>(0, from, m_size)).toByteArray();
    // A redirected file says how much is left; a pipe is read until it ends.
    struct stat st {};
    const off_t at = ::lseek(0, 0, SEEK_CUR);
    qsizetype chunk = m_slice;
    if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode) && at >= 0 && st.st_size > at)
        chunk = qMax<qsizetype>(chunk, qsizetype(st.st_size - at) + 1);
    for (;;) {
        const qsizetype size = all.size();
        if (all.capacity() < size + chunk) all.reserve(qMax(2 * all.capacity(), size + chunk));
        all.resize(size + chunk);
        const qsizetype read = readFully(all.data() + size, chunk);
        all.resize(size + read);
        if (read < chunk) return all;
    }
}

} // namespace tavo::cli
