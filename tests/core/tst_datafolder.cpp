#include <QtTest>

#include "TestPaths.h"
#include "shell/DataFolder.h"

using namespace tavo;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // The per-user data folder then lies inside the temporary folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("share")));
        QCoreApplication::setOrganizationName("Oskarn");
        QCoreApplication::setApplicationName("Tavo");
    }

    void seedCopiesOnlyMissingFiles() {
        QTemporaryDir root;
        const QDir defaults(root.filePath("defaults"));
        const QDir data(root.filePath("data"));
        QVERIFY(defaults.mkpath(".") && data.mkpath("."));
        writeFile(defaults.filePath("dictionary.dat"), "shipped words\r\n");
        writeFile(defaults.filePath("vulgar.txt"), "shipped vulgar\r\n");
        writeFile(defaults.filePath("Snippets.lib"), "a\r\nb\r\n");
        writeFile(defaults.filePath(".keep"), "");
        QVERIFY(defaults.mkpath("nested"));
        writeFile(defaults.filePath("nested/inner.lib"), "x");
        // The user's own word list, grown over time.
        writeFile(data.filePath("dictionary.dat"), "my words\r\n");
        // Shipped read-only, but the user's copy must stay writable.
        QFile::setPermissions(defaults.filePath("vulgar.txt"), QFile::ReadOwner | QFile::ReadGroup);

        QStringList copied = SeedDataFolder(defaults.path(), data.path());
        copied.sort();
        QCOMPARE(copied, QStringList({"Snippets.lib", "vulgar.txt"}));
        QCOMPARE(readFile(data.filePath("dictionary.dat")), QByteArray("my words\r\n"));
        QCOMPARE(readFile(data.filePath("vulgar.txt")), QByteArray("shipped vulgar\r\n"));
        QCOMPARE(readFile(data.filePath("Snippets.lib")), QByteArray("a\r\nb\r\n"));
        QVERIFY(!QFileInfo::exists(data.filePath(".keep")));
        QVERIFY(!QFileInfo::exists(data.filePath("nested")));
        QVERIFY(QFileInfo(data.filePath("vulgar.txt")).permissions() & QFile::WriteOwner);

        // A library the user emptied or changed stays as it is at the next start.
        writeFile(data.filePath("Snippets.lib"), "");
        QCOMPARE(SeedDataFolder(defaults.path(), data.path()), QStringList());
        QCOMPARE(readFile(data.filePath("Snippets.lib")), QByteArray());
        QCOMPARE(readFile(data.filePath("dictionary.dat")), QByteArray("my words\r\n"));
    }

    void seedWithoutDefaults() {
        QTemporaryDir data;
        QCOMPARE(SeedDataFolder(QString(), data.path()), QStringList());
        QCOMPARE(SeedDataFolder(data.filePath("none"), data.path()), QStringList());
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void findDefaultsFolder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("second") && QDir(root.path()).mkpath("third"));
        writeFile(root.filePath("file"), "not a folder");
        QCOMPARE(FindDefaultsFolder({root.filePath("missing"), root.filePath("file"),
                                     root.filePath("second"), root.filePath("third")}),
                 root.filePath("second"));
        QCOMPARE(FindDefaultsFolder({QString(), root.filePath("missing")}), QString());
        // An installed program looks beside itself first; from the build tree, where nothing
        // is installed beside it, the source tree's data folder is found.
        QCOMPARE(DefaultsFolderCandidates().value(0),
                 QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tavo"));
        QVERIFY(DefaultsFolderCandidates().contains(QStringLiteral(TAVO_SOURCE_DATADIR)));
        QCOMPARE(FindDefaultsFolder(), QStringLiteral(TAVO_SOURCE_DATADIR));
    }

    void findDefaultFile() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("first") && QDir(root.path()).mkpath("second"));
        writeFile(root.filePath("first/vulgar.txt"), "v");
        writeFile(root.filePath("second/dictionary.dat"), "d");
        QVERIFY(QDir(root.path()).mkpath("first/dictionary.dat")); // a folder, not a file
        const QStringList candidates{root.filePath("missing"), root.filePath("first"),
                                     root.filePath("second")};
        QCOMPARE(FindDefaultFile("dictionary.dat", candidates),
                 root.filePath("second/dictionary.dat"));
        QCOMPARE(FindDefaultFile("vulgar.txt", candidates), root.filePath("first/vulgar.txt"));
        QCOMPARE(FindDefaultFile("none.lib", candidates), QString());
        // The word list made at build time lies in the build tree.
        QVERIFY(DefaultsFolderCandidates().contains(QStringLiteral(TAVO_BUILD_DATADIR)));
    }

    void prepareCreatesTheFolder() {
        const QString working = QDir::currentPath();
        const QString folder = PrepareDataFolder();
        QCOMPARE(folder, m_home.filePath("share/Oskarn/Tavo"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir::currentPath(), working);
        // A second start finds it in place.
        QCOMPARE(PrepareDataFolder(), folder);
        // tavo-text, running under its own name, finds the same folder.
        QCOMPARE(UserDataFolder(), folder);
    }

    // The shipped word list is made at build time into the build tree; a first start
    // from the build tree copies it into the user's folder, and never over the user's.
    void prepareSeedsTheBuiltWordList() {
        const QString built = QDir(QStringLiteral(TAVO_BUILD_DATADIR)).filePath("dictionary.dat");
        if (!QFileInfo::exists(built)) QSKIP("no dictionary.dat was made in this build");
        const QString folder = PrepareDataFolder();
        const QString copy = QDir(folder).filePath("dictionary.dat");
        QCOMPARE(readFile(copy), readFile(built));
        writeFile(copy, ";mine;");
        PrepareDataFolder();
        QCOMPARE(readFile(copy), QByteArray(";mine;"));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
