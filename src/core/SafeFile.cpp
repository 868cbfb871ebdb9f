#include "core/SafeFile.h"

#include "core/FileAttributes.h"
#include "core/FileLock.h"
#include "core/HugePages.h"
#include "core/Progress.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <ctime>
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

SafeFile::Calls g_calls;

// A test's stand-in may fail this step (or end the process here, as a kill would).
bool stepAllowed(const char* what) {
    if (!g_calls.step) return true;
    const int error = g_calls.step(what);
    if (error == 0) return true;
    errno = error;
    return false;
}

int linkFile(const char* from, const char* to) {
    if (!stepAllowed("link")) return -1;
    return g_calls.link ? g_calls.link(from, to) : ::link(from, to);
}

int renameFile(const char* from, const char* to) {
    if (!stepAllowed("rename")) return -1;
    return g_calls.rename ? g_calls.rename(from, to) : ::rename(from, to);
}

int unlinkFile(const char* path) {
    if (!stepAllowed("unlink")) return -1;
    return ::unlink(path);
}

int syncFile(int fd) {
    if (!stepAllowed("sync")) return -1;
    return ::fsync(fd);
}

int truncateFile(int fd, off_t size) {
    if (!stepAllowed("truncate")) return -1;
    return ::ftruncate(fd, size);
}

int closeFile(int fd) {
    if (!stepAllowed("close")) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

// Writes all bytes from `offset` on; false with errno set when the disk refuses any.
bool writeAll(int fd, QByteArrayView bytes, off_t offset = -1) {
    const char* p = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        if (!stepAllowed("write")) return false;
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

// Every file this save made, locked while it runs.
using HeldLocks = std::vector<std::unique_ptr<FileLock>>;

void holdLock(HeldLocks* locks, const QByteArray& path) {
    if (!locks) return;
    auto lock = std::make_unique<FileLock>();
    if (lock->tryTake(path)) locks->push_back(std::move(lock));
}

// A file of an earlier save that no save holds any more: one left by a crash or a kill.
// One that cannot be opened to test its lock counts as left over once it is a minute old.
bool isUnheld(const QByteArray& path, const struct stat& st) {
    FileLock probe;
    if (probe.tryTake(path)) return true;
    if (errno == EWOULDBLOCK) return false;
    return ::time(nullptr) - st.st_mtim.tv_sec > 60;
}

// Removes files of earlier saves of this target that a crash or a kill left behind: the
// temporary files (`<name>.tavo-save.XXXXXX`), safety copies (`<name>.tavo-old.XXXXXX`) and
// their partial temporary files, the user's own, that no live save holds and that `keep`
// does not want kept.
void removeLeftovers(const QString& target, const std::function<bool(const QString&)>& keep) {
    const QFileInfo info(target);
    const QString name = info.fileName();
    const QString savePrefix = SafeFile::temporaryPrefix(name);
    const QString oldPrefix = SafeFile::safetyPrefix(name);
    QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({savePrefix + QStringLiteral("*"), oldPrefix + QStringLiteral("*")},
                      QDir::Files | QDir::Hidden | QDir::System);
    const qsizetype saveLength = savePrefix.size() + 6;
    const qsizetype oldLength = oldPrefix.size() + 6;
    const qsizetype partialLength = oldLength + SaveTag.size() + 6;
    for (const QString& leftover : names) {
        const bool ours = (leftover.startsWith(savePrefix) && leftover.size() == saveLength) ||
                          (leftover.startsWith(oldPrefix) &&
                           (leftover.size() == oldLength ||
                            (leftover.size() == partialLength &&
                             leftover.mid(oldLength, SaveTag.size()) == SaveTag)));
        if (!ours) continue;
        const QString path = dir.filePath(leftover);
        if (keep && keep(path)) continue;
        struct stat st {};
        const QByteArray p = native(path);
        if (::lstat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            isUnheld(p, st))
            unlinkFile(p.constData());
    }
}

// Gives the new file `fd` what the old file `from` (status `model`) has besides its bytes:
// owner, group, mode and extended attributes (POSIX ACLs are two of them). False, with
// errno set, when any of them cannot be carried over.
bool carryOver(int fd, const QByteArray& from, const struct stat& model) {
    if (!stepAllowed("attributes")) return false;
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    // Owner and group first: changing them may clear set-id bits that fchmod then restores.
    if ((mine.st_uid != model.st_uid || mine.st_gid != model.st_gid) &&
        ::fchown(fd, model.st_uid, model.st_gid) != 0)
        return false;
    return FileAttributes::copy(from, fd, model.st_mode & 07777);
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

// How the new file takes on the old one's status.
enum class Model {
    ModeOnly,   // permissions; owner and group where allowed
    Everything, // owner, group, permissions and attributes, or the write fails (KeepsAll)
};
constexpr int CannotKeepAll = -1; // FileResult::errorCode of Model::Everything's failure

// Writes a new file next to `target`, synced and closed; its name goes to *tmp. `model` (may
// be null) is the status of the file whose permissions and owner the new one keeps.
FileResult writeTemporary(const QString& target, const SafeFile::ByteSource& source,
                          const struct stat* model, QByteArray* tmp, HeldLocks* locks,
                          Model keep = Model::ModeOnly, const QByteArray& modelPath = {}) {
    int fd = -1;
    const FileResult made = temporaryBeside(target, tmp, [&fd](const QByteArray& name) {
        if (!stepAllowed("create")) return false;
        // 0666 less the umask, like any new file; an existing file's mode is copied below.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    if (!made.ok) return made;
    holdLock(locks, *tmp);

    auto fail = [&](int code) {
        const int error = errno;
        ::close(fd);
        unlinkFile(tmp->constData());
        return systemFailure(code, error);
    };
    if (model && keep == Model::Everything) {
        if (!carryOver(fd, modelPath, *model)) {
            FileResult r = fail(QFileDevice::PermissionsError);
            r.errorCode = CannotKeepAll;
            return r;
        }
    } else if (model) {
        if (::fchown(fd, model->st_uid, model->st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), model->st_gid);
        if (::fchmod(fd, model->st_mode & 07777) != 0) return fail(QFileDevice::PermissionsError);
    }
    qint64 written = 0;
    if (!writeAll(fd, source, -1, &written)) return fail(QFileDevice::WriteError);
    if (syncFile(fd) != 0) return fail(QFileDevice::WriteError);
    if (closeFile(fd) != 0) {
        const int error = errno;
        unlinkFile(tmp->constData());
        return systemFailure(QFileDevice::WriteError, error);
    }
    return success();
}

// The old file under a temporary name beside `bak`, with the old file's status `model`: a
// hard link when the file system allows one (and `copy` is false), else a copy of its bytes.
FileResult backupTemporary(const QString& target, const struct stat& model, const QString& bak,
                           QByteArray* tmp, HeldLocks* locks, bool copy = false,
                           const QByteArray* oldBytes = nullptr) {
    const QByteArray from = native(target);
    if (!copy) {
        const FileResult linked = temporaryBeside(bak, tmp, [&from](const QByteArray& name) {
            return linkFile(from.constData(), name.constData()) == 0;
        });
        if (linked.ok) return linked;
    }
    if (oldBytes) return writeTemporary(bak, onePiece(*oldBytes), &model, tmp, locks);
    const FileResult old = SafeFile::read(target);
    if (!old.ok) return old;
    return writeTemporary(bak, onePiece(old.bytes), &model, tmp, locks);
}

// A ".bak" that exists must be a regular file to be replaced.
FileResult checkBackupName(const QString& bak) {
    struct stat st {};
    if (::stat(native(bak).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return failure(QFileDevice::OpenError, kindOf(st.st_mode));
    return success();
}

// The result when the file is not the one the save found.
FileResult changedMeanwhile() {
    FileResult r = failure(QFileDevice::OpenError,
                           QStringLiteral("The file was changed by another program while it "
                                          "was being saved."));
    r.changedMeanwhile = true;
    return r;
}

bool stillAsFound(const QString& target, const std::optional<FileStamp>& expected) {
    return !expected || FileStamp::of(target) == *expected;
}

// Moves the old ".bak" aside (a link where possible) under a temporary name until a save is
// done, so a failed save can put it back.
struct KeptBackup {
    QByteArray bak;  // the ".bak" name
    QByteArray kept; // where the old one is meanwhile ("" when there was none)
    FileResult keep(const QString& bakPath) {
        bak = native(bakPath);
        struct stat st {};
        if (::lstat(bak.constData(), &st) != 0) return success();
        const FileResult r = temporaryBeside(bakPath, &kept, [this](const QByteArray& name) {
            if (linkFile(bak.constData(), name.constData()) == 0) return true;
            if (errno == EEXIST) return false;
            // No hard links here: the old ".bak" moves aside instead.
            if (::access(name.constData(), F_OK) == 0) {
                errno = EEXIST;
                return false;
            }
            return renameFile(bak.constData(), name.constData()) == 0;
        });
        if (!r.ok) kept.clear();
        return r;
    }
    // The old ".bak" back at its name, over the new one when that is in place already, or
    // no ".bak" when there was none: false when it stays under the kept name.
    bool restore(bool newOneInPlace) {
        if (kept.isEmpty()) return !newOneInPlace || unlinkFile(bak.constData()) == 0;
        if (!newOneInPlace && ::access(bak.constData(), F_OK) == 0) {
            // Linked, not moved: the name still holds the old ".bak".
            unlinkFile(kept.constData());
            kept.clear();
            return true;
        }
        if (renameFile(kept.constData(), bak.constData()) != 0) return false;
        kept.clear();
        return true;
    }
    // The save is done: the second name goes.
    void drop() {
        if (!kept.isEmpty()) unlinkFile(kept.constData());
        kept.clear();
    }
};

// Writes a new file next to `target` and renames it over it. `model` (may be null) is the
// status of the file whose permissions and owner the new one keeps. With a `bak` name, the
// old file (which `model` describes) replaces it once the new text is synced, and before the
// new text replaces the old; the old ".bak" stays under a temporary name until then, so it
// can be put back when that last rename fails. With Model::Everything, a new file that
// cannot have all of the old one's status fails with CannotKeepAll before a byte is written.
FileResult replaceFile(const QString& target, const SafeFile::ByteSource& source,
                       const struct stat* model, const QString& bak = QString(),
                       const SafeFile::Options* options = nullptr, HeldLocks* locks = nullptr,
                       Model keep = Model::ModeOnly) {
    const bool backingUp = model && !bak.isEmpty();
    if (backingUp) {
        const FileResult usable = checkBackupName(bak);
        if (!usable.ok) return usable;
    }
    QByteArray tmp;
    const FileResult written =
        writeTemporary(target, source, model, &tmp, locks, keep, native(target));
    if (!written.ok) return written;

    QByteArray bakTmp;
    KeptBackup kept;
    auto undo = [&](int code, int error) {
        unlinkFile(tmp.constData());
        if (!bakTmp.isEmpty()) unlinkFile(bakTmp.constData());
        FileResult r = systemFailure(code, error);
        // Still under the kept name only when it could not go back: never removed then.
        if (!kept.kept.isEmpty())
            r.error += QStringLiteral(" The old backup is kept in ") + QFile::decodeName(kept.kept);
        return r;
    };
    if (options && !stillAsFound(target, options->expected)) {
        unlinkFile(tmp.constData());
        return changedMeanwhile();
    }
    if (backingUp) {
        const FileResult copy = backupTemporary(target, *model, bak, &bakTmp, locks);
        if (!copy.ok) {
            unlinkFile(tmp.constData());
            return copy;
        }
        const FileResult aside = kept.keep(bak);
        if (!aside.ok) {
            unlinkFile(tmp.constData());
            unlinkFile(bakTmp.constData());
            return aside;
        }
        if (renameFile(bakTmp.constData(), kept.bak.constData()) != 0) {
            const int error = errno;
            kept.restore(false);
            return undo(QFileDevice::RenameError, error);
        }
        bakTmp.clear();
    }
    // The last look before the old text goes: a change made while the new one was written
    // is not lost without a word.
    if (options && !stillAsFound(target, options->expected)) {
        if (backingUp) kept.restore(true);
        unlinkFile(tmp.constData());
        FileResult r = changedMeanwhile();
        if (!kept.kept.isEmpty())
            r.error += QStringLiteral(" The old backup is kept in ") + QFile::decodeName(kept.kept);
        return r;
    }
    if (renameFile(tmp.constData(), native(target).constData()) != 0) {
        const int error = errno;
        // The old ".bak" comes back, or, when there was none, the new one goes.
        if (backingUp) kept.restore(true);
        return undo(QFileDevice::RenameError, error);
    }
    kept.drop();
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

QString SafeFile::safetyPrefix(const QString& fileName) {
    return fileName + SafetyTag;
}

SafeFile::WriteMode SafeFile::chooseWriteMode(bool exists, bool folderWritable, int hardLinks,
                                              bool keepsAll) {
    if (exists && (!folderWritable || hardLinks > 1 || !keepsAll)) return WriteMode::InPlace;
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

FileResult SafeFile::write(const QString& path, const QByteArray& bytes, const Options& options) {
    return write(path, onePiece(bytes), options);
}

FileResult SafeFile::write(const QString& path, const ByteSource& bytes, Backup backup) {
    Options options;
    options.backup = backup;
    return write(path, bytes, options);
}

bool SafeFile::mayWrite(const QString& path) {
    const QByteArray p = native(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) return true; // nothing there yet
    if (::access(p.constData(), W_OK) != 0) return false;
    // The owner's own bit counts even where access() would pass (root's file); root passes
    // access() for every file, so a file nobody may write is read-only to root too.
    const uid_t uid = ::geteuid();
    if (st.st_uid == uid) return st.st_mode & S_IWUSR;
    if (uid == 0) return st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
    return true;
}

namespace {

// Rewrites the file in place: a safety copy of the old bytes first (beside it, or in the
// cache folder when its folder cannot be written), announced with it before the first byte,
// so that neither a failure nor a kill half-way can leave the user's text only in a damaged
// file. `st` is the file's status.
FileResult rewriteInPlace(const QString& target, const QString& bak,
                          const SafeFile::ByteSource& bytes, const struct stat& st,
                          bool folderWritable, const SafeFile::Options& options, HeldLocks* locks) {
    const QByteArray nativeTarget = native(target);
    const QString folder = QFileInfo(target).absolutePath();

    // In place the old file's own bytes are overwritten: a new ".bak" must be a copy.
    const FileResult old = SafeFile::read(target);
    if (!old.ok) return old;
    QByteArray bakTmp;
    if (!bak.isEmpty()) {
        const FileResult usable = checkBackupName(bak);
        if (!usable.ok) return usable;
        const FileResult copied =
            backupTemporary(target, st, bak, &bakTmp, locks, true, &old.bytes);
        if (!copied.ok) return copied;
    }
    auto dropBackup = [&] {
        if (!bakTmp.isEmpty()) unlinkFile(bakTmp.constData());
    };

    QString safetyFolder = folder;
    if (!folderWritable) {
        safetyFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (safetyFolder.isEmpty() || !QDir().mkpath(safetyFolder)) {
            dropBackup();
            return failure(QFileDevice::WriteError,
                           QStringLiteral("No folder for a safety copy of the old text."));
        }
    }
    const QString safety =
        QDir(safetyFolder)
            .filePath(SafeFile::safetyPrefix(QFileInfo(target).fileName()) + randomSuffix());
    struct stat privateModel = st;
    privateModel.st_mode = st.st_mode & 0700; // readable by nobody the original did not allow
    const FileResult copied = replaceFile(safety, onePiece(old.bytes), &privateModel);
    if (!copied.ok) {
        dropBackup();
        return failure(copied.errorCode,
                       QStringLiteral("No safety copy of the old text: ") + copied.error);
    }
    const QByteArray nativeSafety = native(safety);
    holdLock(locks, nativeSafety);
    auto dropSafety = [&] { unlinkFile(nativeSafety.constData()); };

    if (!stillAsFound(target, options.expected)) {
        dropSafety();
        dropBackup();
        return changedMeanwhile();
    }
    // The new ".bak" in place before the rewrite, the old one aside until it is done, so
    // that a failure can put the old one back and a kill leaves the old text there.
    KeptBackup kept;
    if (!bakTmp.isEmpty()) {
        const FileResult aside = kept.keep(bak);
        if (!aside.ok) {
            dropSafety();
            dropBackup();
            return aside;
        }
        if (renameFile(bakTmp.constData(), kept.bak.constData()) != 0) {
            const int error = errno;
            kept.restore(false);
            dropSafety();
            dropBackup();
            return systemFailure(QFileDevice::RenameError, error);
        }
        bakTmp.clear();
    }
    // A failed save leaves the old ".bak": false when it stays under the kept name, named.
    auto restoreBackup = [&](FileResult r) {
        if (!bak.isEmpty() && !kept.restore(true))
            r.error += QStringLiteral(" The old backup is kept in ") + QFile::decodeName(kept.kept);
        return r;
    };
    if (options.beginInPlace) {
        const FileResult announced = options.beginInPlace(target, safety);
        if (!announced.ok) {
            dropSafety();
            return restoreBackup(announced);
        }
    }
    auto end = [&](bool written) {
        if (options.endInPlace) options.endInPlace(written);
    };

    const int fd = ::open(nativeTarget.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        dropSafety();
        end(false);
        return restoreBackup(systemFailure(QFileDevice::OpenError, error));
    }
    qint64 size = 0;
    const bool written =
        writeAll(fd, bytes, 0, &size) && truncateFile(fd, off_t(size)) == 0 && syncFile(fd) == 0;
    const int error = errno;
    // Cut short (the source gave up, or a write failed): the old bytes go back where they
    // were, so the file reads as before and the safety copy is not needed.
    const bool restored = !written && writeAll(fd, QByteArrayView(old.bytes), 0) &&
                          truncateFile(fd, off_t(old.bytes.size())) == 0 && syncFile(fd) == 0;
    // Once fsync has taken the bytes, a failing close() changes nothing of what the file holds.
    closeFile(fd);
    if (written) {
        kept.drop();
        dropSafety();
        end(true);
        return success();
    }
    if (restored) {
        dropSafety();
        end(false);
        FileResult r = systemFailure(QFileDevice::WriteError, error);
        r.error += QStringLiteral(" The file was being rewritten in place; its old text is "
                                  "back.");
        r.restored = true;
        return restoreBackup(r);
    }
    // Neither text is whole in the file: the safety copy and whatever announced it stay.
    return failure(QFileDevice::WriteError, errnoText(written ? EIO : error) +
                                                QStringLiteral(" The old text is kept in ") +
                                                safety);
}

} // namespace

FileResult SafeFile::write(const QString& path, const ByteSource& bytes, const Options& options) {
    const QString target = finalPath(path);
    const QByteArray nativeTarget = native(target);
    HeldLocks locks;
    struct stat st {};
    if (::stat(nativeTarget.constData(), &st) != 0) {
        if (errno != ENOENT) return systemFailure(QFileDevice::OpenError, errno);
        const FileResult r = replaceFile(target, bytes, nullptr, QString(), &options, &locks);
        locks.clear();
        if (r.ok) removeLeftovers(target, options.keepLeftover);
        return r;
    }
    if (!S_ISREG(st.st_mode)) return failure(QFileDevice::OpenError, kindOf(st.st_mode));
    // Read-only means read-only, even where the folder would let the file be replaced.
    if (!mayWrite(target)) return systemFailure(QFileDevice::PermissionsError, EACCES);

    // One save of a file at a time, and its status as it is once this save has the file.
    FileLock targetLock;
    if (!targetLock.take(nativeTarget, 10000))
        return failure(QFileDevice::OpenError,
                       QStringLiteral("Another save of this file is still running."));
    if (::stat(nativeTarget.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !stillAsFound(target, options.expected))
        return changedMeanwhile();

    const QString folder = QFileInfo(target).absolutePath();
    const bool folderWritable = ::access(native(folder).constData(), W_OK) == 0;
    const QString bak =
        options.backup == Backup::Keep ? finalPath(path + QStringLiteral(".bak")) : QString();
    FileResult r;
    r.errorCode = CannotKeepAll;
    if (chooseWriteMode(true, folderWritable, int(st.st_nlink)) == WriteMode::Replace)
        r = replaceFile(target, bytes, &st, bak, &options, &locks, Model::Everything);
    // A new file would lose what the old one has (its owner, group or attributes): the old
    // one is rewritten instead, which keeps them all.
    if (!r.ok && r.errorCode == CannotKeepAll)
        r = rewriteInPlace(target, bak, bytes, st, folderWritable, options, &locks);
    if (!r.ok) return r;
    // Leftovers of earlier saves go once this one holds nothing: the old file, still locked
    // until now, may have another name among them (a ".bak" link a kill left).
    locks.clear();
    targetLock.release();
    removeLeftovers(target, options.keepLeftover);
    if (!bak.isEmpty()) removeLeftovers(bak, {});
    return r;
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

bool SafeFile::mayWrite(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() || info.isWritable();
}

FileResult SafeFile::write(const QString& path, const ByteSource& source, Backup backup) {
    Options options;
    options.backup = backup;
    return write(path, source, options);
}

FileResult SafeFile::write(const QString& path, const QByteArray& bytes, const Options& options) {
    return write(path, onePiece(bytes), options);
}

FileResult SafeFile::write(const QString& path, const ByteSource& source, const Options& options) {
    if (!mayWrite(path))
        return failure(QFileDevice::PermissionsError, QStringLiteral("The file is read-only."));
    if (options.expected && FileStamp::of(path) != *options.expected) {
        FileResult r = failure(
            QFileDevice::OpenError,
            QStringLiteral("The file was changed by another program while it was being saved."));
        r.changedMeanwhile = true;
        return r;
    }
    if (options.backup == Backup::Keep) {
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
