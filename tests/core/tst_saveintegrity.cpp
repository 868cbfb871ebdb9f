// What no save may do to a file: leave it damaged without a word after a kill or a failure
// at any step, drop what a new file cannot be given (attributes, ACLs, owner, group), write
// over a read-only file, or write over a change another program made while it ran.
#include "core/RecoveryStore.h"
#include "core/SafeFile.h"
#include "core/SaveJournal.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using tavo::FileResult;
using tavo::FileStamp;
using tavo::RecoveryRecord;
using tavo::RecoveryStore;
using tavo::SafeFile;
using tavo::SaveJournal;

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::stat(native(path).constData(), &st);
    return st;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The step stand-in: counts the steps, and fails or ends the process at one of them.
int g_steps = 0;
int g_stopAt = -1;              // end the process (as a kill does) before this step
int g_failAt = -1;              // fail this step
int g_error = EIO;              // with this errno
std::function<void()> g_atSync; // something another program does while the save syncs
int countingStep(const char* what) {
    const int step = g_steps++;
    if (step == g_stopAt) ::_exit(0);
    if (step == g_failAt) return g_error;
    if (g_atSync && qstrcmp(what, "sync") == 0) {
        const auto once = std::move(g_atSync);
        g_atSync = nullptr;
        once();
    }
    return 0;
}
void resetSteps() {
    g_steps = 0;
    g_stopAt = g_failAt = -1;
    g_error = EIO;
    g_atSync = nullptr;
    SafeFile::setCalls({nullptr, nullptr, countingStep});
}

const QString kOldText = QStringLiteral("the quick brown fox\r\njumps over the lazy dog\r\n");
// Shorter than the old text, so a rewrite cut short anywhere leaves neither of them.
const QString kNewText = QStringLiteral("THE QUICK BROWN FOX\r\njumps over a cat\r\n");
const tavo::TextFormat kFormat{tavo::TextEncoding::Utf8, tavo::LineBreakStyle::Lf};
const QByteArray kPriorBak("PRIOR BAK");

QByteArray bytesOf(const QString& text) {
    return tavo::TextFile::encode(text, kFormat);
}

// A document's file in `files`, saved the way the window saves it: the recovery copy of the
// new text and a journal entry in `state` announce an in-place rewrite.
struct SaveScene {
    QTemporaryDir root;
    QString files, state, path;
    bool link = false, bak = false;

    SaveScene(bool withLink, bool withBak) : link(withLink), bak(withBak) {
        files = root.filePath("files");
        state = root.filePath("state");
        QDir().mkpath(files);
        QDir().mkpath(state);
        path = files + "/a.txt";
        writeRaw(path, bytesOf(kOldText));
        if (link) ::link(native(path).constData(), native(files + "/link.txt").constData());
        if (bak) writeRaw(path + ".bak", kPriorBak);
    }

    FileResult save() {
        const SaveJournal journal(state);
        const RecoveryStore store(state);
        QString entry;
        SafeFile::Options options;
        options.backup = bak ? SafeFile::Backup::Keep : SafeFile::Backup::None;
        options.expected = FileStamp::of(path);
        options.beginInPlace = [&](const QString& target, const QString& safety) {
            RecoveryRecord record;
            record.path = path;
            record.format = kFormat;
            const tavo::SaveResult copy = store.write("copy-1", record, kNewText);
            FileResult r;
            r.error = copy.error;
            if (!copy.ok) return r;
            entry = journal.add({QString(), target, safety, "copy-1"}, &r.error);
            r.ok = !entry.isEmpty();
            return r;
        };
        options.endInPlace = [&](bool written) {
            if (written) store.remove("copy-1");
            journal.remove(entry);
        };
        options.keepLeftover = [&](const QString& p) { return journal.names(p); };
        // In three pieces, as a large text is encoded: a kill can come between them.
        const QByteArray bytes = bytesOf(kNewText);
        int piece = 0;
        const SafeFile::ByteSource source = [&]() -> std::optional<QByteArrayView> {
            const qsizetype third = bytes.size() / 3 + 1;
            const qsizetype from = qMin(bytes.size(), third * piece++);
            return QByteArrayView(bytes.constData() + from, qMin(third, bytes.size() - from));
        };
        return SafeFile::write(path, source, options);
    }

    // What a start finds: each entry of the journal and what its file holds.
    QList<SaveJournal::Outcome> outcomes() const {
        QList<SaveJournal::Outcome> out;
        for (const SaveJournal::Entry& e : SaveJournal(state).entries())
            out << SaveJournal::examine(e, RecoveryStore(state));
        return out;
    }
    // What the start does with a file left whole: the entry and the safety copy go.
    void cleanUpWhole() const {
        const SaveJournal journal(state);
        for (const SaveJournal::Entry& e : journal.entries()) {
            QFile::remove(e.safetyCopy);
            journal.remove(e.id);
        }
    }
    QStringList expectedFiles() const {
        QStringList out{"a.txt"};
        if (bak) out << "a.txt.bak";
        if (link) out << "link.txt";
        return out;
    }
};

// How many steps a whole save of this scene takes (0 when it fails).
int stepsOfASave(bool link, bool bak) {
    SaveScene counted(link, bak);
    resetSteps();
    const bool ok = counted.save().ok;
    SafeFile::setCalls({});
    return ok ? g_steps : 0;
}

} // namespace

class TestSaveIntegrity : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SafeFile::setCalls({}); }

    void saveScenes_data() {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("bak");
        QTest::newRow("replaced") << false << false;
        QTest::newRow("replaced, .bak") << false << true;
        QTest::newRow("in place (hard link)") << true << false;
        QTest::newRow("in place (hard link), .bak") << true << true;
    }

    // A kill before any step of a save leaves the file old or new, or, in place, announced by
    // the journal so the next start can tell and give back both texts. A later save cleans
    // up whatever the kill left.
    void killAtEveryStep_data() { saveScenes_data(); }
    void killAtEveryStep() {
        QFETCH(bool, link);
        QFETCH(bool, bak);
        const int steps = stepsOfASave(link, bak);
        QVERIFY(steps > 5);
        int cutShort = 0;
        for (int k = 0; k <= steps; ++k) {
            SaveScene scene(link, bak);
            const int status = inChild([&] {
                resetSteps();
                g_stopAt = k;
                return scene.save().ok ? 1 : 2;
            });
            QVERIFY2(status == 0 || (k == steps && status == 1), qPrintable(QString::number(k)));
            const QByteArray now = readRaw(scene.path);
            const QList<SaveJournal::Outcome> outcomes = scene.outcomes();
            const bool whole = now == bytesOf(kOldText) || now == bytesOf(kNewText);
            if (!whole) {
                ++cutShort;
                QVERIFY2(link, "only an in-place rewrite can damage the file");
                QVERIFY2(outcomes.contains(SaveJournal::Outcome::CutShort),
                         qPrintable(QStringLiteral("step %1: damaged without an entry").arg(k)));
                continue;
            }
            QVERIFY2(!outcomes.contains(SaveJournal::Outcome::CutShort),
                     qPrintable(QString::number(k)));
            if (link) QCOMPARE(readRaw(scene.files + "/link.txt"), now);
            if (bak && now == bytesOf(kOldText) && QFile::exists(scene.path + ".bak") &&
                readRaw(scene.path + ".bak") != kPriorBak)
                QCOMPARE(readRaw(scene.path + ".bak"), bytesOf(kOldText));
            // The next start and the next save leave nothing behind.
            scene.cleanUpWhole();
            SafeFile::setCalls({});
            QVERIFY(scene.save().ok);
            QCOMPARE(readRaw(scene.path), bytesOf(kNewText));
            QVERIFY2(
                entries(scene.files) == scene.expectedFiles(),
                qPrintable(
                    QStringLiteral("step %1: %2").arg(k).arg(entries(scene.files).join(", "))));
        }
        // Writing in place is what can be cut short: the test must have caught it there.
        QCOMPARE(cutShort > 0, link);
    }

    // A failure at any step (a full disk, an I/O error, a refused rename) leaves the file
    // and the old ".bak" as they were, or the save is done; either way a later save leaves
    // nothing of it behind.
    void failureAtEveryStep_data() { saveScenes_data(); }
    void failureAtEveryStep() {
        QFETCH(bool, link);
        QFETCH(bool, bak);
        const int steps = stepsOfASave(link, bak);
        for (int k = 0; k < steps; ++k) {
            SaveScene scene(link, bak);
            resetSteps();
            g_failAt = k;
            g_error = k % 2 ? ENOSPC : EIO;
            const FileResult r = scene.save();
            SafeFile::setCalls({});
            const QString where = QStringLiteral("step %1: %2").arg(k).arg(r.error);
            if (r.ok) {
                QCOMPARE(readRaw(scene.path), bytesOf(kNewText));
                if (bak) QCOMPARE(readRaw(scene.path + ".bak"), bytesOf(kOldText));
            } else {
                QVERIFY2(readRaw(scene.path) == bytesOf(kOldText), qPrintable(where));
                QVERIFY2(!r.error.isEmpty(), qPrintable(where));
                if (bak) QVERIFY2(readRaw(scene.path + ".bak") == kPriorBak, qPrintable(where));
                QVERIFY2(scene.outcomes().isEmpty(), qPrintable(where));
            }
            QVERIFY(scene.save().ok);
            QCOMPARE(entries(scene.files), scene.expectedFiles());
        }
    }

    // Regression: a full disk during an in-place save with ".bak" on replaced the older
    // ".bak" with a copy of the current text.
    void failedInPlaceSaveKeepsTheOldBackup() {
        SaveScene scene(true, true);
        // The disk fills as the rewrite ends (its first truncation); the old bytes go back.
        SafeFile::setCalls({nullptr, nullptr, [](const char* what) -> int {
                                static bool failed = false;
                                if (failed || qstrcmp(what, "truncate") != 0) return 0;
                                failed = true;
                                return ENOSPC;
                            }});
        const FileResult r = scene.save();
        SafeFile::setCalls({});
        QVERIFY(!r.ok);
        QVERIFY(r.restored);
        QVERIFY2(r.error.contains("old text is back"), qPrintable(r.error));
        QCOMPARE(readRaw(scene.path), bytesOf(kOldText));
        QCOMPARE(readRaw(scene.path + ".bak"), kPriorBak);
        QCOMPARE(entries(scene.files), scene.expectedFiles());
        QVERIFY(SaveJournal(scene.state).entries().isEmpty());
    }

    // Extended attributes and POSIX ACLs stay with the file when it is replaced.
    void attributesAndAclsAreKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, "old"));
        const QByteArray p = native(path);
        if (::setxattr(p.constData(), "user.tavo-test", "value", 5, 0) != 0)
            QSKIP("the file system keeps no user attributes here");
        const bool acl = QProcess::execute("setfacl", {"-m", "u:nobody:rw", path}) == 0;
        QByteArray aclBefore(512, '\0');
        const ssize_t aclSize = acl ? ::getxattr(p.constData(), "system.posix_acl_access",
                                                 aclBefore.data(), aclBefore.size())
                                    : -1;
        aclBefore.truncate(qMax<ssize_t>(aclSize, 0));
        const mode_t modeBefore = statOf(path).st_mode;

        QVERIFY(SafeFile::write(path, QByteArray("new text")).ok);
        QCOMPARE(readRaw(path), QByteArray("new text"));
        char value[16] = {};
        QCOMPARE(::getxattr(p.constData(), "user.tavo-test", value, sizeof value), ssize_t(5));
        QCOMPARE(QByteArray(value, 5), QByteArray("value"));
        QCOMPARE(statOf(path).st_mode, modeBefore);
        if (aclSize > 0) {
            QByteArray aclAfter(512, '\0');
            aclAfter.truncate(qMax<ssize_t>(::getxattr(p.constData(), "system.posix_acl_access",
                                                       aclAfter.data(), aclAfter.size()),
                                            0));
            QCOMPARE(aclAfter, aclBefore);
        } else {
            qInfo("setfacl is missing or refused: ACLs not checked");
        }
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
    }

    // An ordinary user's save keeps the file's owner and group: by replacing the file where a
    // new one can be given them, by rewriting it in place where not.
    void ownerAndGroupStayForAnOrdinaryUser_data() {
        QTest::addColumn<int>("fileUid");
        QTest::addColumn<int>("fileGid");
        QTest::addColumn<bool>("userInGroup");
        QTest::addColumn<bool>("setgidFolder");
        const int nobody = 65534;
        QTest::newRow("group the user is not in") << nobody << 0 << false << false;
        QTest::newRow("another user's file") << 0 << nobody << false << false;
        QTest::newRow("own group in a setgid folder") << nobody << 100 << true << true;
        QTest::newRow("own file, own group") << nobody << nobody << false << false;
    }
    void ownerAndGroupStayForAnOrdinaryUser() {
        QFETCH(int, fileUid);
        QFETCH(int, fileGid);
        QFETCH(bool, userInGroup);
        QFETCH(bool, setgidFolder);
        if (::geteuid() != 0) QSKIP("needs root to become another user");
        QTemporaryDir dir;
        const QString folder = dir.filePath("shared");
        QVERIFY(QDir().mkdir(folder));
        const gid_t folderGroup = setgidFolder ? 50 : 65534; // "staff" in Debian's base groups
        QVERIFY(::chown(native(dir.path()).constData(), 65534, 65534) == 0);
        QVERIFY(::chown(native(folder).constData(), 65534, folderGroup) == 0);
        QVERIFY(::chmod(native(folder).constData(), setgidFolder ? 02777 : 0777) == 0);
        const QString path = folder + "/a.txt";
        QVERIFY(writeRaw(path, "old text"));
        QVERIFY(::chown(native(path).constData(), uid_t(fileUid), gid_t(fileGid)) == 0);
        QVERIFY(::chmod(native(path).constData(), 0666) == 0);

        const int status = inChild([&] {
            const gid_t groups[] = {gid_t(fileGid)};
            if (::setgroups(userInGroup ? 1 : 0, groups) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0)
                return 3;
            return SafeFile::write(path, QByteArray("new text")).ok ? 0 : 4;
        });
        QCOMPARE(status, 0);
        QCOMPARE(readRaw(path), QByteArray("new text"));
        QCOMPARE(int(statOf(path).st_uid), fileUid);
        QCOMPARE(int(statOf(path).st_gid), fileGid);
        QCOMPARE(int(statOf(path).st_mode & 07777), 0666);
        QCOMPARE(entries(folder), QStringList{"a.txt"});
    }

    // A file its user may not write is never replaced, even where the folder would allow it.
    void readOnlyFileIsNotReplaced_data() {
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<int>("mode");
        QTest::newRow("root, 0444") << false << 0444;
        QTest::newRow("root, 0400") << false << 0400;
        QTest::newRow("ordinary user, own file 0444") << true << 0444;
        QTest::newRow("ordinary user, own file 0464") << true << 0464;
    }
    void readOnlyFileIsNotReplaced() {
        QFETCH(bool, asNobody);
        QFETCH(int, mode);
        if (asNobody && ::geteuid() != 0) QSKIP("needs root to become another user");
        QTemporaryDir dir;
        QVERIFY(::chmod(native(dir.path()).constData(), 0777) == 0);
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, "old text"));
        QVERIFY(::chmod(native(path).constData(), mode_t(mode)) == 0);
        if (asNobody) QVERIFY(::chown(native(path).constData(), 65534, 65534) == 0);
        const ino_t inode = statOf(path).st_ino;
        const int status = inChild([&] {
            if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
            const FileResult r = SafeFile::write(path, QByteArray("new text"));
            return r.ok ? 1 : r.errorCode == QFileDevice::PermissionsError ? 0 : 2;
        });
        QCOMPARE(status, 0);
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(int(statOf(path).st_mode & 07777), mode);
        QVERIFY(::chmod(native(path).constData(), 0600) == 0);
        QCOMPARE(readRaw(path), QByteArray("old text"));
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
    }

    // Another program writes or replaces the file while the save runs: the save leaves the
    // file as that program left it and says so.
    void changeDuringTheSaveIsNotOverwritten_data() {
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("how");
        for (bool inPlace : {false, true})
            for (const char* how : {"rewritten", "replaced", "removed"})
                QTest::addRow("%s, %s", inPlace ? "in place" : "replaced", how)
                    << inPlace << QString::fromLatin1(how);
    }
    void changeDuringTheSaveIsNotOverwritten() {
        QFETCH(bool, link);
        QFETCH(QString, how);
        SaveScene scene(link, false);
        const QString path = scene.path;
        const QByteArray theirs("the other program's text");
        resetSteps();
        g_atSync = [&] {
            if (how == "rewritten") {
                QFile f(path);
                f.open(QIODevice::ReadWrite | QIODevice::Truncate);
                f.write(theirs);
            } else if (how == "replaced") {
                writeRaw(path + ".theirs", theirs);
                ::rename(native(path + ".theirs").constData(), native(path).constData());
            } else {
                QFile::remove(path);
            }
        };
        const FileResult r = scene.save();
        SafeFile::setCalls({});
        QVERIFY(!r.ok);
        QVERIFY(r.changedMeanwhile);
        if (how == "removed")
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(readRaw(path), theirs);
        QStringList left = entries(scene.files);
        left.removeAll("link.txt");
        QCOMPARE(left, how == "removed" ? QStringList() : QStringList{"a.txt"});
    }

    // Regression: two saves of one file close together interleaved; the second overwrote
    // the first without a question, or failed when the first removed its temporary file.
    void secondSaveWaitsAndSeesTheFirst() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, "old"));
        const FileStamp found = FileStamp::of(path);
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t first = ::fork();
        if (first == 0) {
            // The first save: slow to sync, as a large file is.
            static int signalFd = ready[1];
            SafeFile::setCalls({nullptr, nullptr, [](const char* what) -> int {
                                    if (qstrcmp(what, "create") == 0) {
                                        (void)!::write(signalFd, "x", 1);
                                    } else if (qstrcmp(what, "sync") == 0) {
                                        ::usleep(300000);
                                    }
                                    return 0;
                                }});
            SafeFile::Options options;
            options.expected = found;
            ::_exit(SafeFile::write(path, QByteArray("first"), options).ok ? 0 : 1);
        }
        char c = 0;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1)); // the first is writing now
        SafeFile::Options options;
        options.expected = found;
        const FileResult r = SafeFile::write(path, QByteArray("second"), options);
        int status = 0;
        QCOMPARE(::waitpid(first, &status, 0), first);
        ::close(ready[0]);
        ::close(ready[1]);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!r.ok);
        QVERIFY(r.changedMeanwhile);
        QCOMPARE(readRaw(path), QByteArray("first"));
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
    }

    // Leftovers of Tavo's own saves go at the next save of the file, except those a live
    // save holds (its lock) or a journal entry still names.
    void leftoversGoUnlessHeldOrNamed() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, "old"));
        const QString tmp = SafeFile::temporaryPrefix("a.txt");
        const QString old = SafeFile::safetyPrefix("a.txt");
        const QStringList left{tmp + "Aaaaaa", old + "Bbbbbb", old + "Cccccc" + ".tavo-save.Dddddd",
                               tmp + "Held00", old + "Named0"};
        for (const QString& name : left)
            QVERIFY(writeRaw(dir.filePath(name), "leftover"));
        // Another save still writing this one: it holds its lock.
        const int held = ::open(native(dir.filePath(tmp + "Held00")).constData(), O_RDONLY);
        QVERIFY(held >= 0);
        QVERIFY(::flock(held, LOCK_EX) == 0);
        SafeFile::Options options;
        options.keepLeftover = [&](const QString& p) {
            return QFileInfo(p).fileName() == old + "Named0";
        };
        QVERIFY(SafeFile::write(path, QByteArray("new"), options).ok);
        QCOMPARE(entries(dir.path()), QStringList({"a.txt", old + "Named0", tmp + "Held00"}));
        ::close(held);
        QVERIFY(SafeFile::write(path, QByteArray("newer")).ok);
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
    }
};

QTEST_GUILESS_MAIN(TestSaveIntegrity)
#include "tst_saveintegrity.moc"
