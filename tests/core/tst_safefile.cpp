// The one reader and writer of whole files: what it refuses, what it keeps of the old file
// (permissions, owner, hard links, symbolic links) and what it leaves behind.
#include "core/SafeFile.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using tavo::SafeFile;

namespace {

bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Stand-ins for the system calls of a save (SafeFile::setCalls).
int linkRefused(const char*, const char*) {
    errno = EPERM; // as on FAT
    return -1;
}

QByteArray g_refusedRenameTo; // the first rename to a name ending so fails
int renameRefusedTo(const char* from, const char* to) {
    if (!g_refusedRenameTo.isEmpty() && QByteArray(to).endsWith(g_refusedRenameTo)) {
        g_refusedRenameTo.clear();
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

// Bytes no conversion would keep: CR, LF, CR LF, NUL, a lone 0xFF.
const QByteArray kOldBytes("old\r\nline\rtwo\n\0\xff end", 20);
const QByteArray kNewBytes("new\n\r\n\0\xfe", 8);

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    void writeModeChoice_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("new file") << false << true << 0 << false;
        QTest::newRow("new file, read-only folder") << false << false << 0 << false;
        QTest::newRow("ordinary file") << true << true << 1 << false;
        QTest::newRow("read-only folder") << true << false << 1 << true;
        QTest::newRow("hard-linked") << true << true << 2 << true;
    }
    void writeModeChoice() {
        QFETCH(bool, exists);
        QFETCH(bool, folderWritable);
        QFETCH(int, links);
        QFETCH(bool, inPlace);
        QCOMPARE(SafeFile::chooseWriteMode(exists, folderWritable, links) ==
                     SafeFile::WriteMode::InPlace,
                 inPlace);
    }

    // Regression: the ".bak" of a 0600 file was readable by everyone (0644).
    void permissionsAreKept_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("private") << 0600;
        QTest::newRow("group readable") << 0640;
        QTest::newRow("executable script") << 0750;
    }
    void permissionsAreKept() {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, "old"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        const tavo::SaveResult r = tavo::TextFile::save(path, "new", {}, true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(int(statOf(path).st_mode & 07777), mode);
        QCOMPARE(int(statOf(path + ".bak").st_mode & 07777), mode);
        QCOMPARE(readRaw(path + ".bak"), QByteArray("old"));
        QCOMPARE(readRaw(path), QByteArray("new"));
    }

    void ownerAndGroupAreKept() {
        if (::geteuid() != 0) QSKIP("only root may give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, "old"));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 4321, 4322) == 0);
        QVERIFY(tavo::TextFile::save(path, "new", {}, true).ok);
        QCOMPARE(int(statOf(path).st_uid), 4321);
        QCOMPARE(int(statOf(path).st_gid), 4322);
        QCOMPARE(int(statOf(path + ".bak").st_uid), 4321);
    }

    // With backups on, a replaced file becomes the ".bak" by a hard link (the same inode, so
    // the same bytes, permissions and owner, and nothing copied); where links are refused a
    // copy is written instead. Any old ".bak" is replaced, and nothing is left beside them.
    void backupOfAReplacedFile_data() {
        QTest::addColumn<bool>("linksWork");
        QTest::addColumn<bool>("oldBackup");
        QTest::addColumn<int>("mode");
        QTest::newRow("linked") << true << false << 0644;
        QTest::newRow("linked, old .bak replaced") << true << true << 0600;
        QTest::newRow("no links: copied") << false << false << 0640;
        QTest::newRow("no links, old .bak replaced") << false << true << 0750;
    }
    void backupOfAReplacedFile() {
        QFETCH(bool, linksWork);
        QFETCH(bool, oldBackup);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, kOldBytes));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        if (oldBackup) QVERIFY(writeRaw(path + ".bak", "an older backup, longer than the rest"));
        const ino_t oldInode = statOf(path).st_ino;

        if (!linksWork) SafeFile::setCalls({linkRefused, nullptr});
        const tavo::FileResult r = SafeFile::write(path, kNewBytes, SafeFile::Backup::Keep);
        SafeFile::setCalls({});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readRaw(path), kNewBytes);
        QCOMPARE(readRaw(path + ".bak"), kOldBytes);
        QCOMPARE(int(statOf(path).st_mode & 07777), mode);
        QCOMPARE(int(statOf(path + ".bak").st_mode & 07777), mode);
        QCOMPARE(statOf(path + ".bak").st_ino == oldInode, linksWork);
        QCOMPARE(int(statOf(path + ".bak").st_nlink), 1);
        QCOMPARE(entries(dir.path()), QStringList({"a.txt", "a.txt.bak"}));
    }

    // A save that fails at any step reports the failure and leaves the old file and the old
    // ".bak" (or no ".bak") as they were, with nothing beside them: the new text cannot be
    // written, the ".bak" cannot be renamed into place, or the file itself cannot be.
    void failedSaveKeepsOldFileAndBackup_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("linksWork");
        QTest::addColumn<bool>("oldBackup");
        for (const char* failure : {"source", "bak rename", "target rename"})
            for (bool links : {true, false})
                for (bool old : {true, false})
                    QTest::addRow("%s, %s, %s", failure, links ? "links" : "no links",
                                  old ? "old .bak" : "no .bak")
                        << QString::fromLatin1(failure) << links << old;
    }
    void failedSaveKeepsOldFileAndBackup() {
        QFETCH(QString, failure);
        QFETCH(bool, linksWork);
        QFETCH(bool, oldBackup);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeRaw(path, kOldBytes));
        const QByteArray olderBackup("an older backup");
        if (oldBackup) QVERIFY(writeRaw(path + ".bak", olderBackup));
        const QStringList before = entries(dir.path());

        g_refusedRenameTo = failure == "bak rename" ? QByteArray("a.txt.bak") : "a.txt";
        SafeFile::setCalls(
            {linksWork ? nullptr : linkRefused, failure == "source" ? nullptr : renameRefusedTo});
        int pieces = 0;
        const SafeFile::ByteSource source = [&pieces]() -> std::optional<QByteArrayView> {
            if (++pieces == 1) return QByteArrayView("new text");
            return QByteArrayView(); // the end
        };
        const SafeFile::ByteSource failing = []() -> std::optional<QByteArrayView> {
            return std::nullopt;
        };
        const tavo::FileResult r =
            SafeFile::write(path, failure == "source" ? failing : source, SafeFile::Backup::Keep);
        SafeFile::setCalls({});
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(readRaw(path), kOldBytes);
        if (oldBackup)
            QCOMPARE(readRaw(path + ".bak"), olderBackup);
        else
            QVERIFY(!QFile::exists(path + ".bak"));
        QCOMPARE(entries(dir.path()), before);
    }

    // A file rewritten in place (it has another hard link) gets a copy as its ".bak": the
    // link sees the new text, the ".bak" keeps the old.
    void backupOfAFileWrittenInPlace() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        const QString link = dir.filePath("link.txt");
        QVERIFY(writeRaw(path, kOldBytes));
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) ==
                0);
        const tavo::FileResult r = SafeFile::write(path, kNewBytes, SafeFile::Backup::Keep);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readRaw(link), kNewBytes);
        QCOMPARE(readRaw(path), kNewBytes);
        QCOMPARE(readRaw(path + ".bak"), kOldBytes);
        QCOMPARE(entries(dir.path()), QStringList({"a.txt", "a.txt.bak", "link.txt"}));
    }

    // Regression: every save replaced the file, so its other hard links kept the old text.
    void hardLinksSeeTheNewText() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        const QString link = dir.filePath("link.txt");
        QVERIFY(writeRaw(path, "a much longer old text"));
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) ==
                0);
        const tavo::FileResult r = SafeFile::write(path, "new");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readRaw(link), QByteArray("new"));
        QCOMPARE(readRaw(path), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList({"a.txt", "link.txt"})); // no safety copy left
    }

    // A source that gives up half-way (a character its encoding cannot hold) fails the write
    // and leaves the file as it was, whether it is replaced or rewritten in place (a second
    // hard link), with nothing left beside it.
    void failingSourceLeavesFileUntouched_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replaced") << false;
        QTest::newRow("in place") << true;
    }
    void failingSourceLeavesFileUntouched() {
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        const QByteArray old = QByteArray(3000, 'o');
        QVERIFY(writeRaw(path, old));
        QStringList expected{"a.txt"};
        if (inPlace) {
            QVERIFY(::link(QFile::encodeName(path).constData(),
                           QFile::encodeName(dir.filePath("link.txt")).constData()) == 0);
            expected << "link.txt";
        }
        const QByteArray piece(5000, 'n');
        int calls = 0;
        const SafeFile::ByteSource source = [&]() -> std::optional<QByteArrayView> {
            if (++calls == 1) return QByteArrayView(piece);
            return std::nullopt;
        };
        const tavo::FileResult r = SafeFile::write(path, source);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(readRaw(path), old);
        QCOMPARE(entries(dir.path()), expected);
    }

    // Regression: a writable file in a folder the user cannot write could not be saved.
    void writableFileInReadOnlyFolder() {
        if (::geteuid() == 0) QSKIP("root writes into read-only folders anyway");
        QTemporaryDir dir;
        const QString folder = dir.filePath("ro");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/a.txt";
        QVERIFY(writeRaw(path, "old"));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        const tavo::FileResult r = SafeFile::write(path, "new text");
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readRaw(path), QByteArray("new text"));
        QCOMPARE(entries(folder), QStringList{"a.txt"});
    }

    void symbolicLinkIsWrittenThrough() {
        QTemporaryDir dir;
        const QString target = dir.filePath("target.txt");
        const QString link = dir.filePath("link.txt");
        QVERIFY(writeRaw(target, "old"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(SafeFile::write(link, "new").ok);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readRaw(target), QByteArray("new"));
    }

    // Regression: a crash during a save left a full-size temporary file that nothing removed.
    void leftoverTemporaryFilesOfTheTargetAreRemoved() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        const QString prefix = SafeFile::temporaryPrefix("a.txt");
        QVERIFY(writeRaw(dir.filePath(prefix + "Xy12Zq"), "left by a crash"));
        QVERIFY(writeRaw(dir.filePath(SafeFile::temporaryPrefix("b.txt") + "Xy12Zq"), "other"));
        QVERIFY(writeRaw(dir.filePath(prefix + "longer-name"), "not ours"));
        QVERIFY(SafeFile::write(path, "text").ok);
        QCOMPARE(entries(dir.path()), QStringList({"a.txt", prefix + "longer-name",
                                                   SafeFile::temporaryPrefix("b.txt") + "Xy12Zq"}));
    }

    void nothingButRegularFilesIsWritten() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const tavo::FileResult r = SafeFile::write(fifo, "text");
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("pipe"));
        QVERIFY(S_ISFIFO(statOf(fifo).st_mode));
        QVERIFY(!SafeFile::write(dir.path(), "text").ok);
        QVERIFY(!SafeFile::write("/dev/null", "text").ok);
    }

    void readRefuses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("pipe") << "fifo"
                              << "pipe";
        QTest::newRow("device") << "/dev/null"
                                << "device";
        QTest::newRow("link to a device") << "zero"
                                          << "device";
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("too large") << "sparse"
                                   << "too large";
    }
    void readRefuses() {
        QFETCH(QString, kind);
        QFETCH(QString, description);
        QTemporaryDir dir;
        QString path = dir.filePath("x");
        if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "sparse") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(SafeFile::maxReadSize() + 1)); // sparse: no disk space used
        } else {
            path = kind;
        }
        const tavo::FileResult r = SafeFile::read(path);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(description), qPrintable(r.error));
        QVERIFY(r.bytes.isEmpty());
    }

    void maxReadSizeFitsTheMachine() {
        QVERIFY(SafeFile::maxReadSize() <= qint64(1) << 30);
        QVERIFY(SafeFile::maxReadSize() >= qint64(64) << 20);
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
