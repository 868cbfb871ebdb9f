// File associations: the dialog's list and its "assoc" text, the editing of the user's
// mimeapps.list, and the freedesktop registration on temporary XDG folders, checked with
// xdg-mime as another program would read it.
#include "assoc/AssociationsList.h"
#include "assoc/FreedesktopAssociations.h"
#include "assoc/MimeAppsList.h"
#include "core/SafeFile.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;

Q_DECLARE_METATYPE(QList<AssociationsList::Entry>)

namespace {

QList<AssociationsList::Entry> ticked(const AssociationsList& list) {
    QList<AssociationsList::Entry> out;
    for (const auto& e : list.entries())
        if (e.ticked) out.append(e);
    return out;
}

QStringList names(const AssociationsList& list) {
    QStringList out;
    for (const auto& e : list.entries())
        out << e.extension;
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Another program's lines, a comment and another group, which must survive every edit.
const QByteArray OtherPrograms = "# kept as it is\n"
                                 "[Default Applications]\n"
                                 "text/html=firefox.desktop;\n"
                                 "image/png=viewer.desktop;\n"
                                 "\n"
                                 "[Removed Associations]\n"
                                 "text/plain=nano.desktop;\n";

} // namespace

class TestAssociations : public QObject {
    Q_OBJECT
private slots:
    void listOpensWithBuiltInEntries() {
        AssociationsList list;
        list.open(QString());
        QCOMPARE(names(list),
                 QStringList({"1st", "asp", "htm", "html", "log", "shtml", "sql", "txt", "xml"}));
        QVERIFY(ticked(list).isEmpty());
        QCOMPARE(list.assocText(), QString(";"));

        list.setTicked("txt", true);
        list.setTicked("html", true);
        QCOMPARE(list.assocText(), QString(";html;txt;"));

        // Remembered extensions come back, ticked, whatever their case.
        list.open(";foo;TXT;");
        QCOMPARE(list.indexOf("foo"), 2);
        QCOMPARE(ticked(list), (QList<AssociationsList::Entry>{{"foo", true}, {"txt", true}}));
    }

    void addingEntries_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("tickedNames");
        QTest::addColumn<int>("count");
        QTest::newRow("new with a dot") << "new"
                                        << ".C" << QStringList{"c"} << 10;
        QTest::newRow("two at once: the last is ticked") << "new"
                                                         << "c;h" << QStringList{"h"} << 11;
        QTest::newRow("new, already listed") << "new"
                                             << "xml" << QStringList{"xml"} << 9;
        // "." alone names no extension: nothing is added (it could never be associated).
        QTest::newRow("just a dot") << "new"
                                    << "." << QStringList{} << 9;
        QTest::newRow("empty") << "new"
                               << "" << QStringList{} << 9;
        QTest::newRow("current, listed") << "current"
                                         << "/home/a/README.TXT" << QStringList{"txt"} << 9;
        QTest::newRow("current, new") << "current"
                                      << "/home/a/notes.md" << QStringList{"md"} << 10;
        QTest::newRow("current, dot only in a folder") << "current"
                                                       << "/home/a.b/README" << QStringList{} << 9;
        QTest::newRow("current, Windows folder") << "current"
                                                 << "C:\\a.b\\README" << QStringList{} << 9;
        QTest::newRow("current, none") << "current"
                                       << "" << QStringList{} << 9;
    }
    void addingEntries() {
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QStringList, tickedNames);
        QFETCH(int, count);
        AssociationsList list;
        list.open(QString());
        if (how == "new")
            list.addNew(input);
        else
            list.addCurrent(input);
        QStringList got;
        for (const auto& e : ticked(list))
            got << e.extension;
        QCOMPARE(got, tickedNames);
        QCOMPARE(list.entries().size(), count);
        QStringList sorted = names(list);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names(list), sorted);
    }

    void builtInEntriesAreNeverDeleted() {
        AssociationsList list;
        list.open(";md;");
        for (const QString& e : AssociationsList::BuiltIn)
            QVERIFY(!list.canDelete(e));
        QVERIFY(list.canDelete("md"));
        QVERIFY(!list.canDelete("nothere"));
    }

    void mimeAppsEditing() {
        MimeAppsList list(OtherPrograms);
        QVERIFY(list.isValid());
        QVERIFY(list.associate("text/plain", "tavo.desktop"));
        QVERIFY(list.associate("text/html", "tavo.desktop"));
        QVERIFY(!list.associate("text/plain", "tavo.desktop")); // already so
        QCOMPARE(list.defaultApplication("text/plain"), QString("tavo.desktop"));
        QCOMPARE(list.entries(MimeAppsList::DefaultGroup, "text/html"),
                 QStringList({"tavo.desktop", "firefox.desktop"}));
        QCOMPARE(list.entries(MimeAppsList::AddedGroup, "text/plain"), QStringList{"tavo.desktop"});

        QVERIFY(list.dissociate("text/plain", "tavo.desktop"));
        QVERIFY(list.dissociate("text/html", "tavo.desktop"));
        QVERIFY(!list.dissociate("image/png", "tavo.desktop"));
        // Back to the other programs' file, byte for byte, plus the empty group we added.
        QCOMPARE(list.toBytes(), OtherPrograms + "\n[Added Associations]\n");
        QCOMPARE(list.defaultApplication("text/html"), QString("firefox.desktop"));

        QVERIFY(!MimeAppsList("[Default Applications]\nthis line means nothing\n").isValid());
        QVERIFY(!MimeAppsList("\xff\xfe[Default").isValid());
        QVERIFY(MimeAppsList(QByteArray()).isValid());
    }

    void mimeTypesOfExtensions() {
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("txt"), QString("text/plain"));
        QCOMPARE(FreedesktopAssociations::mimeTypeFor(".HTML"), QString("text/html"));
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("tavo"), QString("text/x-tavo-file-list"));
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("zq9 x"), QString("text/x-tavo-ext-zq9_x"));
    }

    // The package the install ships is the one Tavo writes for the file-list type alone.
    void shippedMimePackageMatches() {
        QCOMPARE(readAll(QStringLiteral(TAVO_PACKAGING_DIR "/tavo-mime.xml")),
                 FreedesktopAssociations::mimePackage({}));
    }

    void registrationOnTemporaryFolders() {
        QTemporaryDir home;
        const QString config = home.filePath("config");
        const QString data = home.filePath("data");
        QVERIFY(writeAll(config + "/mimeapps.list", OtherPrograms));
        FreedesktopAssociations platform(config, data, "/opt/my tavo/bin/tavo");

        // Start-up: the file-list type, every time, and no write when nothing changed.
        QVERIFY(
            platform.AssociateExtension("tavo", "TavoBatch", "Tavo Batch", QString(), QString()));
        const QByteArray package = readAll(platform.mimePackagePath());
        QVERIFY(package.contains("text/x-tavo-file-list"));
        QVERIFY(package.contains("*.tavo"));
        QVERIFY(
            readAll(platform.userDesktopEntryPath()).contains("Exec=\"/opt/my tavo/bin/tavo\" %F"));
        QVERIFY(
            platform.AssociateExtension("tavo", "TavoBatch", "Tavo Batch", QString(), QString()));

        AssociationsList list;
        list.open(QString());
        list.setTicked("txt", true);
        list.addNew("zqx");
        QVERIFY(list.apply(platform, QString()).isEmpty());
        QVERIFY(platform.isAssociated("txt"));
        QVERIFY(platform.isAssociated("zqx"));
        QVERIFY(!platform.isAssociated("html")); // firefox's stays firefox's
        QVERIFY(readAll(platform.mimePackagePath()).contains("text/x-tavo-ext-zqx"));
        QVERIFY(readAll(platform.mimePackagePath()).contains("text/x-tavo-file-list"));

        list.setTicked("txt", false);
        QVERIFY(list.remove("zqx", platform).isEmpty());
        QVERIFY(list.apply(platform, QString()).isEmpty());
        QVERIFY(!platform.isAssociated("txt"));
        QVERIFY(!platform.isAssociated("zqx"));
        const QByteArray after = readAll(config + "/mimeapps.list");
        for (const QByteArray& line : OtherPrograms.split('\n'))
            QVERIFY2(after.contains(line + '\n'), line.constData());
        QVERIFY(after.contains("text/x-tavo-file-list=tavo.desktop;"));
        // Written safely: nothing but the list itself in the folder.
        QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden), QStringList{"mimeapps.list"});
    }

    void failuresAreReported() {
        QTemporaryDir home;
        // A malformed list is left exactly as it is.
        const QString config = home.filePath("config");
        const QByteArray malformed = "[Default Applications]\nnot a key value line\n";
        QVERIFY(writeAll(config + "/mimeapps.list", malformed));
        FreedesktopAssociations platform(config, home.filePath("data"), "/usr/bin/tavo");
        QVERIFY(!platform.AssociateExtension("txt", "Tavo", "Tavo File", QString(), QString()));
        QVERIFY(platform.lastError().contains("mimeapps.list"));
        QCOMPARE(readAll(config + "/mimeapps.list"), malformed);

        // A config "folder" that is a file cannot take the list.
        QVERIFY(writeAll(home.filePath("blocker"), "x"));
        FreedesktopAssociations blocked(home.filePath("blocker/config"), home.filePath("data"),
                                        "/usr/bin/tavo");
        AssociationsList list;
        list.open(";txt;");
        const QStringList failures = list.apply(blocked, QString());
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures[0].contains("mimeapps.list"));
    }

    // What another program sees: xdg-mime reads the same files.
    void xdgMimeQueryDefault() {
        const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
        if (xdgMime.isEmpty()) QSKIP("xdg-mime (xdg-utils) is not installed");
        QTemporaryDir home;
        const QString config = home.filePath("config");
        const QString data = home.filePath("data");
        // xdg-mime only names an entry whose program exists.
        FreedesktopAssociations platform(config, data, QCoreApplication::applicationFilePath());
        auto query = [&] {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", config);
            env.insert("XDG_DATA_HOME", data);
            env.insert("XDG_DATA_DIRS", home.filePath("none"));
            env.remove("XDG_CURRENT_DESKTOP");
            env.remove("DESKTOP_SESSION");
            p.setProcessEnvironment(env);
            p.start(xdgMime, {"query", "default", "text/plain"});
            p.waitForFinished();
            return p.readAllStandardOutput().trimmed();
        };
        AssociationsList list;
        list.open(";txt;");
        QVERIFY(list.apply(platform, QString()).isEmpty());
        QCOMPARE(query(), QByteArray("tavo.desktop"));
        list.setTicked("txt", false);
        QVERIFY(list.apply(platform, QString()).isEmpty());
        QCOMPARE(query(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestAssociations)
#include "tst_associations.moc"
