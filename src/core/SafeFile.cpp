#include "core/SafeFile.h"

#include "core/HugePages.h"
#include "core/Progress.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace tavo {

namespace {

constexpr qint64 OneGiB = qint64(1) << 30;
const QString SaveTag = QStringLiteral(".tavo-save.");
const QString SafetyTag = QStringLiteral(".tavo-old.");

FileResult failure(int code, const QString& description) {
    FileResult r;
    r.errorCode = code;
    r.error = description;
    return r;
}

FileResult success() {
    FileResult r;
    r.ok = true;
    return r;
}

QString randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// The whole of `bytes` as one piece.
SafeFile::ByteSource onePiece(const QByteArray& bytes) {
    auto given = std::make_shared<bool>(false);
    return [&bytes, given]() -> std::optional<QByteArrayView> {
        if (*given) return QByteArrayView();
        *given = true;
        return bytes;
    };
}

#ifdef Q_OS_UNIX

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult systemFailure(int code, int error) {
    FileResult r = failure(code, errnoText(error));
    r.systemError = error;
    return r;
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode)) return QStringLiteral("It is a pipe, not a regular file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a regular file.");
    if (S_ISSOCK(mode)) return QStringLiteral("It is a socket, not a regular file.");
    return QStringLiteral("It is not a regular file.");
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all bytes from `offset` on; false with errno set when the disk refuses any.
bool writeAll(int fd, QByteArrayView bytes, off_t offset = -1) {
    const char* p = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, p, size_t(qMin<qint64>(left, 1 << 30)))
                                     : ::pwrite(fd, p, size_t(qMin<qint64>(left, 1 << 30)), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
        if (offset >= 0) offset += n;
    }
    return true;
}

// Writes every piece of the source from `offset` on (appending when negative); *total
// receives the number of bytes written.
bool writeAll(int fd, const SafeFile::ByteSource& source, off_t offset, qint64* total) {
    *total = 0;
    for (;;) {
        const std::optional<QByteArrayView> piece = source();
        if (!piece) {
            errno = EILSEQ;
            return false;
        }
        if (piece->isEmpty()) return true;
        if (!writeAll(fd, *piece, offset < 0 ? -1 : off_t(offset + *total))) return false;
        *total += piece->size();
    }
}

// The file a name finally stands for: a symbolic link is written through, never replaced.
QString finalPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty()) return canonical;
        return info.symLinkTarget();
    }
    return info.absoluteFilePath();
}

// Removes temporary files of earlier saves of this target that a crash left behind.
void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = SafeFile::temporaryPrefix(info.fileName());
    QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.size() != prefix.size() + 6) continue;
        struct stat st {};
        const QByteArray p = native(dir.filePath(name));
        if (::lstat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(p.constData());
    }
}

SafeFile::Calls g_calls;

int linkFile(const char* from, const char* to) {
    return g_calls.link ? g_calls.link(from, to) : ::link(from, to);
}

int renameFile(const char* from, const char* to) {
    return g_calls.rename ? g_calls.rename(from, to) : ::rename(from, to);
}

// A free temporary name beside `target` for a file the caller makes with `make`, which
// returns false with errno set; EEXIST tries another name.
FileResult temporaryBeside(const QString& target, QByteArray* tmp,
                           const std::function<bool(const QByteArray&)>& make) {
    const QFileInfo info(target);
    const QString prefix = info.absoluteDir().filePath(SafeFile::temporaryPrefix(info.fileName()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmp = native(prefix + randomSuffix());
        if (make(*tmp)) return success();
        if (errno != EEXIST) return systemFailure(QFileDevice::OpenError, errno);
    }
    return failure(QFileDevice::OpenError, QStringLiteral("No temporary file name."));
}

// Writes a new file next to `target`, synced and closed; its name goes to *tmp. `model` (may
// be null) is the status of the file whose permissions and owner the new one keeps.
FileResult writeTemporary(const QString& target, const SafeFile::ByteSource& source,
                          const struct stat* model, QByteArray* tmp) {
    int fd = -1;
    const FileResult made = temporaryBeside(target, tmp, [&fd](const QByteArray& name) {
        // 0666 less the umask, like any new file; an existing file's mode is copied below.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    if (!made.ok) return made;

    auto fail = [&](int code) {
        const int error = errno;
        ::close(fd);
        ::unlink(tmp->constData());
        return systemFailure(code, error);
    };
    if (model) {
        // Owner and group first: changing them may clear set-id bits that fchmod then restores.
        if (::fchown(fd, model->st_uid, model->st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), model->st_gid);
        if (::fchmod(fd, model->st_mode & 07777) != 0) return fail(QFileDevice::PermissionsError);
    }
    qint64 written = 0;
    if (!writeAll(fd, source, -1, &written)) return fail(QFileDevice::WriteError);
    if (::fsync(fd) != 0) return fail(QFileDevice::WriteError);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tmp->constData());
        return systemFailure(QFileDevice::WriteError, error);
    }
    return success();
}

// The old file under a temporary name beside `bak`, with the old file's status `model`: a
// hard link when the file system allows one, else a copy of its bytes.
FileResult backupTemporary(const QString& target, const struct stat& model, const QString& bak,
                           QByteArray* tmp) {
    const QByteArray from = native(target);
    const FileResult linked = temporaryBeside(bak, tmp, [&from](const QByteArray& name) {
        return linkFile(from.constData(), name.constData()) == 0;
    });
    if (linked.ok) return linked;
    const FileResult old = SafeFile::read(target);
    if (!old.ok) return old;
    return writeTemporary(bak, onePiece(old.bytes), &model, tmp);
}

// A ".bak" that exists must be a regular file to be replaced.
FileResult checkBackupName(const QString& bak) {
    struct stat st {};
    if (::stat(native(bak).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return failure(QFileDevice::OpenError, kindOf(st.st_mode));
    return success();
}

// Writes a new file next to `target` and renames it over it. `model` (may be null) is the
// status of the file whose permissions and owner the new one keeps. With a `bak` name, the
// old file (which `model` describes) replaces it once the new text is synced, and before the
// new text replaces the old; the old ".bak" stays under a temporary name until then, so it
// can be put back when that last rename fails.
FileResult replaceFile(const QString& target, const SafeFile::ByteSource& source,
                       const struct stat* model, const QString& bak = QString()) {
    const bool backingUp = model && !bak.isEmpty();
    if (backingUp) {
        const FileResult usable = checkBackupName(bak);
        if (!usable.ok) return usable;
    }
    QByteArray tmp;
    const FileResult written = writeTemporary(target, source, model, &tmp);
    if (!written.ok) return written;

    QByteArray bakTmp, kept;
    const QByteArray nativeBak = native(bak);
    // The old ".bak" back at its name: false when it stays under the kept name.
    auto restoreKept = [&] {
        if (renameFile(kept.constData(), nativeBak.constData()) != 0) return false;
        kept.clear();
        return true;
    };
    auto undo = [&](int code, int error) {
        ::unlink(tmp.constData());
        if (!bakTmp.isEmpty()) ::unlink(bakTmp.constData());
        FileResult r = systemFailure(code, error);
        // Still under the kept name only when it could not go back: never removed then.
        if (!kept.isEmpty())
            r.error += QStringLiteral(" The old backup is kept in ") + QFile::decodeName(kept);
        return r;
    };
    if (backingUp) {
        const FileResult copy = backupTemporary(target, *model, bak, &bakTmp);
        if (!copy.ok) {
            bakTmp.clear();
            ::unlink(tmp.constData());
            return copy;
        }
        // The old ".bak" under a second name (a link where possible), until the save is done.
        struct stat st {};
        if (::lstat(nativeBak.constData(), &st) == 0) {
            const FileResult keep = temporaryBeside(bak, &kept, [&](const QByteArray& name) {
                if (linkFile(nativeBak.constData(), name.constData()) == 0) return true;
                if (errno == EEXIST) return false;
                // No hard links here: the old ".bak" moves aside instead.
                if (::access(name.constData(), F_OK) == 0) {
                    errno = EEXIST;
                    return false;
                }
                return renameFile(nativeBak.constData(), name.constData()) == 0;
            });
            if (!keep.ok) {
                kept.clear();
                ::unlink(tmp.constData());
                ::unlink(bakTmp.constData());
                return keep;
            }
        }
        if (renameFile(bakTmp.constData(), nativeBak.constData()) != 0) {
            const int error = errno;
            // A kept ".bak" that was moved rather than linked goes back to its name; a link
            // to it is not needed.
            if (!kept.isEmpty()) {
                if (::access(nativeBak.constData(), F_OK) == 0) {
                    ::unlink(kept.constData());
                    kept.clear();
                } else {
                    restoreKept();
                }
            }
            return undo(QFileDevice::RenameError, error);
        }
        bakTmp.clear();
    }
    if (renameFile(tmp.constData(), native(target).constData()) != 0) {
        const int error = errno;
        if (backingUp) {
            // The old ".bak" comes back, or, when there was none, the new one goes.
            if (kept.isEmpty())
                ::unlink(nativeBak.constData());
            else
                restoreKept();
        }
        return undo(QFileDevice::RenameError, error);
    }
    if (!kept.isEmpty()) ::unlink(kept.constData());
    removeLeftovers(target);
    if (backingUp) removeLeftovers(bak);
    return success();
}

FileResult cancelledRead() {
    FileResult r = failure(QFileDevice::AbortError, QStringLiteral("Cancelled."));
    r.cancelled = true;
    return r;
}

FileResult readFd(int fd, qint64 expected, Progress* progress) {
    // Slices small enough to show progress and to stop soon after Cancel.
    constexpr qint64 Slice = qint64(16) << 20;
    if (progress) progress->total = qMax<qint64>(expected, 1);
    const qint64 limit = SafeFile::maxReadSize();
    // Room for the size the file reports and one byte more, so one read usually takes it
    // all and the end shows at once; files that report no size (those under /proc) still
    // have content, and the buffer grows for them.
    QByteArray bytes(qMin(expected, limit) + 1, Qt::Uninitialized);
    adviseHugePages(bytes.data(), bytes.size());
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) bytes.resize(qMax<qint64>(total + 65536, total * 2));
        if (progress && progress->cancelled()) return cancelledRead();
        const qint64 room = bytes.size() - total;
        const ssize_t n =
            ::read(fd, bytes.data() + total, size_t(progress ? qMin(room, Slice) : room));
        if (n < 0) {
            if (errno == EINTR) continue;
            return systemFailure(QFileDevice::ReadError, errno);
        }
        if (n == 0) break;
        total += n;
        if (progress) progress->done = total;
        if (total > limit)
            return failure(QFileDevice::ResourceError,
                           QStringLiteral("The file is too large to open (the limit is %1 MB).")
                               .arg(limit >> 20));
    }
    bytes.resize(total);
    FileResult r = success();
    r.bytes = std::move(bytes);
    return r;
}

#endif

} // namespace

QString SafeFile::temporaryPrefix(const QString& fileName) {
    return fileName + SaveTag;
}

SafeFile::WriteMode SafeFile::chooseWriteMode(bool exists, bool folderWritable, int hardLinks) {
    if (exists && (!folderWritable || hardLinks > 1)) return WriteMode::InPlace;
    return WriteMode::Replace;
}

qint64 SafeFile::maxReadSize() {
#ifdef Q_OS_UNIX
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) return qMin(OneGiB, qint64(pages) * pageSize / 8);
#endif
    return OneGiB;
}

#ifdef Q_OS_UNIX

FileResult SafeFile::read(const QString& path, Progress* progress) {
    // Non-blocking, so a pipe that nobody writes cannot hang the window before the type
    // check below refuses it.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return failure(QFileDevice::OpenError, kindOf(st.st_mode));
        return systemFailure(QFileDevice::OpenError, error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return systemFailure(QFileDevice::ReadError, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(QFileDevice::OpenError, kindOf(st.st_mode));
    }
    if (st.st_size > maxReadSize()) {
        ::close(fd);
        return failure(QFileDevice::ResourceError,
                       QStringLiteral("The file is too large to open (%1 MB; the limit is %2 MB).")
                           .arg(st.st_size >> 20)
                           .arg(maxReadSize() >> 20));
    }
    FileResult r = readFd(fd, st.st_size, progress);
    ::close(fd);
    return r;
}

FileResult SafeFile::write(const QString& path, const QByteArray& bytes, Backup backup) {
    return write(path, onePiece(bytes), backup);
}

void SafeFile::setCalls(const Calls& calls) {
    g_calls = calls;
}

FileResult SafeFile::write(const QString& path, const ByteSource& bytes, Backup backup) {
    const QString target = finalPath(path);
    const QByteArray nativeTarget = native(target);
    struct stat st {};
    if (::stat(nativeTarget.constData(), &st) != 0) {
        if (errno != ENOENT) return systemFailure(QFileDevice::OpenError, errno);
        return replaceFile(target, bytes, nullptr);
    }
    if (!S_ISREG(st.st_mode)) return failure(QFileDevice::OpenError, kindOf(st.st_mode));

    const QString folder = QFileInfo(target).absolutePath();
    const bool folderWritable = ::access(native(folder).constData(), W_OK) == 0;
    if (chooseWriteMode(true, folderWritable, int(st.st_nlink)) == WriteMode::Replace)
        return replaceFile(target, bytes, &st,
                           backup == Backup::Keep ? finalPath(path + QStringLiteral(".bak"))
                                                  : QString());
    if (backup == Backup::Keep) {
        // In place the old file's own bytes are overwritten: the ".bak" must be a copy.
        const FileResult copied = backUp(path);
        if (!copied.ok) return copied;
    }

    // In place: first a safety copy of the old bytes, so a failure half-way through the
    // rewrite can never be the only copy of the user's text.
    const FileResult old = read(target);
    if (!old.ok) return old;
    QString safetyFolder = folder;
    if (!folderWritable) {
        safetyFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (safetyFolder.isEmpty() || !QDir().mkpath(safetyFolder))
            return failure(QFileDevice::WriteError,
                           QStringLiteral("No folder for a safety copy of the old text."));
    }
    const QString safety =
        QDir(safetyFolder).filePath(QFileInfo(target).fileName() + SafetyTag + randomSuffix());
    struct stat privateModel = st;
    privateModel.st_mode = st.st_mode & 0700; // readable by nobody the original did not allow
    const FileResult copied = replaceFile(safety, onePiece(old.bytes), &privateModel);
    if (!copied.ok)
        return failure(copied.errorCode,
                       QStringLiteral("No safety copy of the old text: ") + copied.error);

    const int fd = ::open(nativeTarget.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        ::unlink(native(safety).constData());
        return systemFailure(QFileDevice::OpenError, error);
    }
    qint64 size = 0;
    const bool written =
        writeAll(fd, bytes, 0, &size) && ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    // Cut short (the source gave up, or a write failed): the old bytes go back where they
    // were, so the file reads as before and the safety copy is not needed.
    const bool restored = !written && writeAll(fd, QByteArrayView(old.bytes), 0) &&
                          ::ftruncate(fd, off_t(old.bytes.size())) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (closed && (written || restored)) ::unlink(native(safety).constData());
    if (closed && written) return success();
    if (closed && restored) return systemFailure(QFileDevice::WriteError, error);
    return failure(QFileDevice::WriteError, errnoText(written ? EIO : error) +
                                                QStringLiteral(" The old text is kept in ") +
                                                safety);
}

FileResult SafeFile::backUp(const QString& path) {
    const QString target = finalPath(path);
    struct stat st {};
    if (::stat(native(target).constData(), &st) != 0)
        return errno == ENOENT ? success() : systemFailure(QFileDevice::OpenError, errno);
    const FileResult old = read(target);
    if (!old.ok) return old;
    const QString bak = path + QStringLiteral(".bak");
    struct stat bakStatus {};
    if (::stat(native(finalPath(bak)).constData(), &bakStatus) == 0 && !S_ISREG(bakStatus.st_mode))
        return failure(QFileDevice::OpenError, kindOf(bakStatus.st_mode));
    return replaceFile(finalPath(bak), onePiece(old.bytes), &st);
}

#else

FileResult SafeFile::read(const QString& path, Progress* progress) {
    Q_UNUSED(progress);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failure(QFileDevice::OpenError, QStringLiteral("It is not a regular file."));
    if (info.size() > maxReadSize())
        return failure(QFileDevice::ResourceError,
                       QStringLiteral("The file is too large to open."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure(file.error(), file.errorString());
    FileResult r = success();
    r.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return failure(file.error(), file.errorString());
    return r;
}

FileResult SafeFile::write(const QString& path, const QByteArray& bytes, Backup backup) {
    return write(path, onePiece(bytes), backup);
}

void SafeFile::setCalls(const Calls&) {}

FileResult SafeFile::write(const QString& path, const ByteSource& source, Backup backup) {
    if (backup == Backup::Keep) {
        const FileResult copied = backUp(path);
        if (!copied.ok) return copied;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.error(), file.errorString());
    for (;;) {
        const std::optional<QByteArrayView> piece = source();
        if (!piece) {
            file.cancelWriting();
            return failure(QFileDevice::WriteError, QStringLiteral("The text cannot be encoded."));
        }
        if (piece->isEmpty()) break;
        const QByteArrayView bytes = *piece;
        qint64 written = 0;
        while (written < bytes.size()) {
            const qint64 n = file.write(bytes.data() + written, bytes.size() - written);
            if (n <= 0) {
                const FileResult r = failure(
                    file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error(),
                    file.errorString());
                file.cancelWriting();
                return r;
            }
            written += n;
        }
    }
    if (!file.commit()) return failure(file.error(), file.errorString());
    return success();
}

FileResult SafeFile::backUp(const QString& path) {
    if (!QFileInfo(path).isFile()) return success();
    const FileResult old = read(path);
    if (!old.ok) return old;
    return write(path + QStringLiteral(".bak"), old.bytes);
}

#endif

} // namespace tavo
