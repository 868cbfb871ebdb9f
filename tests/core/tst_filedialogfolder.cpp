// Where the file dialogs open: the start folder, then wherever the user last chose a file.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "core/FileDialogFolder.h"

using namespace tavo;

// Fixture whose temporary folder holds every path the rows name; "other/gone" and
// "docs/gone/deeper" are never created, so those rows stand for folders that were removed.
class TestFileDialogFolder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Turns a name relative to the temporary folder into a cleaned absolute path; an empty name
    // stays empty, so a cancelled dialog reaches chosen() as an empty string.
    QString at(const QString& name) const {
        return name.isEmpty() ? QString() : QDir::cleanPath(m_dir.filePath(name));
    }

private slots:
    // mkpath also creates the intermediate "other" for "other/deeper", and that is the folder the
    // "removed folder" row climbs back to.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        for (const char* folder : {"start", "other/deeper", "docs"})
            QVERIFY(QDir(m_dir.path()).mkpath(folder));
    }

    // chosen: the files chosen so far, in order ("" for a dialog that was cancelled);
    // proposed: the name the next dialog proposes; folder: where it opens.
    void folderFor_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("folder");
        QTest::newRow("first dialog: the start folder") << QStringList{} << ""
                                                        << "start";
        QTest::newRow("after a choice: its folder") << QStringList{"other/deeper/a.txt"} << ""
                                                    << "other/deeper";
        QTest::newRow("the last choice counts") << QStringList{"other/a.txt", "docs/b.txt"} << ""
                                                << "docs";
        QTest::newRow("a cancelled dialog changes nothing") << QStringList{"docs/b.txt", ""} << ""
                                                            << "docs";
        QTest::newRow("a bare proposed name: the last folder")
            << QStringList{"docs/b.txt"} << "Untitled.txt"
            << "docs";
        QTest::newRow("a proposed path: its own folder")
            << QStringList{"docs/b.txt"} << "@other/deeper/c.txt"
            << "other/deeper";
        // Without "@" the name is passed unchanged, so folderFor must resolve it itself:
        // start/../docs/c.txt cleans to docs/c.txt, whose folder is docs.
        QTest::newRow("a relative proposed path counts from the start folder")
            << QStringList{} << "../docs/c.txt"
            << "docs";
        // The chosen file lies in other/gone, which does not exist, so the expected folder is the
        // closest existing one above it, other.
        QTest::newRow("a removed folder: the nearest above it")
            << QStringList{"other/gone/x.txt"} << ""
            << "other";
        QTest::newRow("a removed proposed folder: the nearest above it")
            << QStringList{} << "@docs/gone/deeper/x.txt"
            << "docs";
    }
    void folderFor() {
        QFETCH(QStringList, chosen);
        QFETCH(QString, proposed);
        QFETCH(QString, folder);
        // A fresh object per row, so choices from earlier rows cannot shift the folder.
        FileDialogFolder folders(at("start"));
        for (const QString& name : chosen)
            folders.chosen(at(name));
        // "@" marks a proposed name given with its full path.
        if (proposed.startsWith('@')) proposed = at(proposed.mid(1));
        // The expectation goes through at() too, so the result must match a cleaned absolute path
        // exactly, without a trailing slash.
        QCOMPARE(folders.folderFor(proposed), at(folder));
    }
};

QTEST_GUILESS_MAIN(TestFileDialogFolder)
#include "tst_filedialogfolder.moc"
