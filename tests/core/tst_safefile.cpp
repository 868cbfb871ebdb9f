// The one reader and writer of whole files: what it refuses, what it keeps of the old file
// (permissions, owner, hard links, symbolic links) and what it leaves behind.
#include "core/SafeFile.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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
