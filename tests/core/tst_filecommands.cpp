// Opening, saving, recent files, file lists and the exit prompts, through the logic
// with a scripted UI.
#include "LogicFixture.h"
#include "pdf/SaveAsPdfChoices.h"
#include "shell/CommandLine.h"
#include "shell/Settings.h"

#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavo;

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void openEditSaveRoundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved"); // after typing "!" at the end
        QTest::newRow("lf") << QByteArray("one\ntwo") << QByteArray("one\ntwo!");
        QTest::newRow("crlf") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\r\ntwo\r\n!");
        QTest::newRow("1252") << QByteArray("caf\xe9") << QByteArray("caf\xe9!");
        QTest::newRow("utf8 bom") << QByteArray("\xef\xbb\xbf\xc3\xa9")
                                  << QByteArray("\xef\xbb\xbf\xc3\xa9!");
        QTest::newRow("utf-16 le crlf") << QByteArray("\xff\xfe"
                                                      "a\0\r\0\n\0",
                                                      8)
                                        << QByteArray("\xff\xfe"
                                                      "a\0\r\0\n\0!\0",
                                                      10);
        QTest::newRow("utf-16 be lf")
            << QByteArray("\xfe\xff\0a\0\n", 6) << QByteArray("\xfe\xff\0a\0\n\0!", 8);
        QTest::newRow("utf-16 mark only") << QByteArray("\xff\xfe") << QByteArray("\xff\xfe!\0", 4);
        QTest::newRow("utf-32 le") << QByteArray("\xff\xfe\0\0\xe9\0\0\0", 8)
                                   << QByteArray("\xff\xfe\0\0\xe9\0\0\0!\0\0\0", 12);
        QTest::newRow("utf-16 lone surrogate kept as Windows-1252")
            << QByteArray("\xff\xfe\x00\xd8", 4) << QByteArray("\xff\xfe\x00\xd8!", 5);
    }
    void openEditSaveRoundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        LogicFixture f;
        const QString path = f.write("doc.txt", bytes);
        f.logic.files.OpenFile(path);
        QCOMPARE(f.logic.docs.gCurrentFile, path);
        QCOMPARE(f.logic.status.text(3), path);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        f.editor.setSelStart(f.editor.textLength());
        f.editor.type("!");
        QCOMPARE(f.logic.status.text(1), QString("X"));
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("doc.txt"), saved);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString());
        QVERIFY(f.ui.messages.isEmpty());
    }

    // The status bar names the current document's encoding, and an unchanged save gives the
    // file's own bytes.
    void statusNamesWideEncodings() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.logic.status.encoding(), QString("UTF-8"));
        const QByteArray utf16("\xfe\xff\0h\0i\0\r\0\n", 10);
        f.logic.files.OpenFile(f.write("wide.txt", utf16));
        QCOMPARE(f.editor.text(), QString("hi\r\n"));
        QCOMPARE(f.logic.status.encoding(), QString("UTF-16 BE"));
        QVERIFY(f.logic.files.FileSave());
        QVERIFY(f.read("wide.txt") == utf16);
        const int wideTab = f.logic.tabs.selectedIndex();
        f.logic.files.OpenFile(f.write("narrow.txt", "caf\xe9"));
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1252"));
        f.logic.tabs.select(wideTab + 1); // the new tab went in at the left
        QCOMPARE(f.logic.status.encoding(), QString("UTF-16 BE"));
        f.logic.files.FileNew();
        QCOMPARE(f.logic.status.encoding(), QString("UTF-8"));
        f.logic.files.OpenFile(f.write("u32.txt", QByteArray("\0\0\xfe\xff", 4)));
        QCOMPARE(f.logic.status.encoding(), QString("UTF-32 BE"));
        f.logic.docs.CloseCurrentTab();
        QCOMPARE(f.logic.status.encoding(), QString("UTF-8"));
    }

    void missingFileOpensEmptyTab() {
        LogicFixture f;
        const QString path = f.path("nothere.txt");
        f.logic.files.OpenFile(path);
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, "File not found.\r\n" + path);
        QCOMPARE(f.captions(), QStringList{"nothere.txt"});
        QCOMPARE(f.logic.recent.caption(1), path);
        f.editor.type("new");
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("nothere.txt"), QByteArray("new"));
    }

    // Regression: a tab's caption ended at a backslash, which on Linux is a character of the
    // file's name like any other: "a\b.txt" showed as "b.txt".
    void captionKeepsBackslashOfTheName() {
        LogicFixture f;
        const QString path = f.write("notes\\2024 v1.txt", "x");
        f.logic.files.OpenFile(path);
        QCOMPARE(f.captions(), QStringList{"notes\\2024 v1.txt"});
        QCOMPARE(f.logic.docs.current().docFileName, QString("notes\\2024 v1.txt"));
        QCOMPARE(f.logic.docs.gCurrentExt, QString("txt"));

        f.ui.fileAnswers << f.path("a\\b.c\\d");
        f.logic.files.SaveAs();
        QCOMPARE(f.captions(), QStringList{"a\\b.c\\d"});
        QCOMPARE(f.logic.docs.current().docExtension, QString("c\\d"));
    }

    // Regression: a file that exists but cannot be read opened as an empty document,
    // which the next Save wrote over the file.
    void unreadableFileOpensNoTab() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QString path = f.write("locked.txt", "secret");
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly)) path = "/proc/self/mem"; // root reads any file
        f.logic.files.OpenFile(path);
        QCOMPARE(f.logic.tabs.count(), 1);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("Can't open file: \r\n" + path + "\r\n"),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 64);
    }

    void untitledSaveAsksForName() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("a\r\nb");
        QVERIFY(!f.logic.files.FileSave()); // dialog cancelled
        QCOMPARE(f.ui.fileRequests.size(), 1);
        QVERIFY(f.ui.fileRequests[0].saveForm);
        QCOMPARE(f.ui.fileRequests[0].filterName, QString("Text Files (*.txt)"));
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.captions(), QStringList{"Untitled"});

        f.ui.fileAnswers << f.path("new.txt");
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("new.txt"), QByteArray("a\nb")); // new documents save with LF
        QCOMPARE(f.captions(), QStringList{"new.txt"});
        QCOMPARE(f.logic.docs.current().docFileNameFull, f.path("new.txt"));
    }

    void backupHoldsPreviousSave() {
        LogicFixture f;
        f.logic.files.gCreateBakFiles = true;
        f.logic.files.OpenFile(f.write("notes.txt", "v0"));
        f.editor.setText("v1");
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("notes.txt.bak"), QByteArray("v0"));
        f.editor.setText("v2");
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("notes.txt"), QByteArray("v2"));
        QCOMPARE(f.read("notes.txt.bak"), QByteArray("v1"));
    }

    void failedSaveReportsAndStaysChanged() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.write("plainfile", "x");
        f.editor.type("text");
        f.ui.fileAnswers << f.path("plainfile/inside.txt"); // a folder that is a file
        QVERIFY(!f.logic.files.FileSave());
        QCOMPARE(f.ui.messages.size(), 1);
        const auto& m = f.ui.messages[0];
        QVERIFY2(m.prompt.startsWith("Can't save file: " + f.path("plainfile/inside.txt") + "\r\n"),
                 qPrintable(m.prompt));
        QVERIFY(m.prompt.contains(':'));
        QCOMPARE(m.flags, 64);
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString("X"));
    }

    // Regression: a Windows-1252 document holding a character the encoding lacks was
    // written with that character replaced.
    void unencodableTextAsksForUtf8() {
        LogicFixture f;
        f.logic.files.OpenFile(f.write("latin.txt", "caf\xe9"));
        f.editor.setSelStart(4);
        f.editor.type(QString::fromUtf8("\xe2\x82\xac\xe4\xb8\xad")); // € is in 1252, 中 is not
        f.ui.messageAnswers << 7;
        QVERIFY(!f.logic.files.FileSave());
        QCOMPARE(f.read("latin.txt"), QByteArray("caf\xe9"));
        QVERIFY(f.logic.docs.IsCurrentChanged());
        f.ui.messageAnswers << 6;
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("latin.txt"), QByteArray("caf\xc3\xa9\xe2\x82\xac\xe4\xb8\xad"));
        QCOMPARE(f.logic.docs.current().docFormat.encoding, TextEncoding::Utf8);
    }

    void recentFilesOrder() {
        LogicFixture f;
        const QString a = f.write("a.txt", ""), b = f.write("b.txt", ""), c = f.write("c.txt", "");
        QVERIFY(!f.logic.recent.separatorShown());
        for (const QString& p : {a, b, c})
            f.logic.files.OpenFile(p);
        QCOMPARE(f.logic.recent.caption(1), c);
        QCOMPARE(f.logic.recent.caption(3), a);
        QVERIFY(!f.logic.recent.isShown(4));
        f.logic.docs.CloseCurrentTab();
        f.logic.files.OpenFile(a); // still open: switches, the list stays
        f.logic.files.OpenFile(c);
        QCOMPARE(f.logic.recent.caption(1), c);
        f.logic.docs.SwitchToDocument(1);
        f.logic.files.FileSave(); // saving moves it up too
        QStringList order;
        for (int i = 1; i <= 5; ++i)
            order << QFileInfo(f.logic.recent.caption(i)).fileName();
        QCOMPARE(order, QStringList({"a.txt", "c.txt", "b.txt", "", ""}));

        for (const char* n : {"d.txt", "e.txt", "f.txt"})
            f.logic.files.OpenFile(f.write(n, ""));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(f.logic.recent.isShown(i));
        QCOMPARE(QFileInfo(f.logic.recent.caption(5)).fileName(), QString("c.txt"));
        QVERIFY(f.logic.recent.separatorShown());

        // Stored under MRU1..MRU5 and read back at the next start.
        Settings settings(f.registry);
        QCOMPARE(settings.recentFile(1), f.path("f.txt"));
        QCOMPARE(settings.recentFile(5), f.path("c.txt"));
    }

    void recentEntriesDifferingInCaseAreTwo() {
        LogicFixture f;
        f.logic.recent.AddRecentFile("/x/A.txt");
        f.logic.recent.AddRecentFile("/x/a.txt");
        QCOMPARE(f.logic.recent.caption(1), QString("/x/a.txt"));
        QCOMPARE(f.logic.recent.caption(2), QString("/x/A.txt"));
    }

    void fileListOpensEachPath() {
        LogicFixture f;
        const QString a = f.write("a.txt", "A"), b = f.write("b.txt", "B");
        const QString list = f.write("set.tavo", ("  " + a + "  \r\n\r\n" + b + "\r\n").toUtf8());
        f.logic.files.OpenFile(list);
        QCOMPARE(f.captions(), QStringList({"b.txt", "a.txt"}));
        QVERIFY(f.ui.messages.isEmpty());

        const QString blank = f.write("blank.tavo", "  \r\n\r\n");
        f.logic.files.OpenFile(blank);
        QCOMPARE(f.logic.tabs.count(), 2);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Regression: a file list naming itself (directly or through another list) was read
    // without end.
    void selfReferencingFileListsReadOnce() {
        LogicFixture f;
        const QString a = f.write("a.txt", "A");
        const QString one = f.path("one.tavo"), two = f.path("two.tavo");
        f.write("one.tavo", (one + "\r\n" + two + "\r\n" + a + "\r\n").toUtf8());
        f.write("two.tavo", (one + "\r\n" + two + "\r\n").toUtf8());
        f.logic.files.OpenFile(one);
        QCOMPARE(f.captions(), QStringList{"a.txt"});
        f.logic.docs.CloseCurrentTab(); // single tab: stays
        f.logic.files.OpenFile(one);    // a second open reads the lists again
        QCOMPARE(f.logic.tabs.count(), 1);
    }

    void missingFileListReportsError() {
        LogicFixture f;
        f.logic.files.OpenFile(f.path("gone.tavo"));
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.startsWith("ERROR: #"));
        QCOMPARE(f.ui.messages[0].flags, 0);
    }

    void saveFileListWritesSavedDocuments() {
        LogicFixture f;
        const QString a = f.write("a.txt", ""), b = f.write("b.txt", "");
        f.logic.files.OpenFile(a);
        f.logic.files.FileNew();
        f.logic.files.OpenFile(b);
        f.ui.fileAnswers << f.path("out.tavo");
        f.logic.files.SaveFileList();
        QCOMPARE(f.ui.fileRequests[0].initialName, QString("FileList"));
        QCOMPARE(f.ui.fileRequests[0].filterName, QString("Tavo File Lists (*.tavo)"));
        QCOMPARE(f.read("out.tavo"), (a + "\r\n" + b + "\r\n").toUtf8());
        QCOMPARE(f.ui.messages.last().prompt, QString("File List Saved"));
        QCOMPARE(f.ui.messages.last().flags, 64);
    }

    // Regression: failures showed Qt's error code as if it were the system's ("5:No such
    // file or directory"; the system's number is 2). Where the system gave no number, the
    // description stands alone.
    void fileErrorsShowTheSystemsNumber_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        const QString missing = QStringLiteral("No such file or directory");
        QTest::newRow("save") << "save"
                              << "Can't save file: %1\r\n2:" + missing;
        QTest::newRow("copy to") << "copy to"
                                 << "Can't save file: %1\r\n2:" + missing;
        QTest::newRow("save as pdf") << "pdf"
                                     << "Can't save file: %1\r\n2:" + missing;
        QTest::newRow("save file list") << "save list"
                                        << "Can't save file: %1\r\n2:" + missing;
        QTest::newRow("read file list") << "read list"
                                        << "ERROR: #2 " + missing;
        QTest::newRow("open a pipe")
            << "open pipe"
            << "Can't open file: \r\n%1\r\nIt is a pipe, not a regular file.";
    }
    void fileErrorsShowTheSystemsNumber() {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("text");
        QString path = f.path("no-such-folder/out.txt");
        if (command == "save") {
            f.ui.fileAnswers << path;
            QVERIFY(!f.logic.files.FileSave());
        } else if (command == "copy to") {
            f.ui.fileAnswers << path;
            f.logic.edit.CopyTo();
        } else if (command == "pdf") {
            QVERIFY(!f.logic.pdf.SaveTo(path, SaveAsPdfEntries()));
        } else if (command == "save list") {
            f.ui.fileAnswers << path;
            f.logic.files.SaveFileList();
        } else if (command == "read list") {
            f.logic.files.OpenFile(f.path("gone.tavo"));
        } else {
            path = f.path("pipe.txt");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            f.logic.files.OpenFile(path);
        }
        QVERIFY(!f.ui.messages.isEmpty());
        QCOMPARE(f.ui.messages.first().prompt,
                 expected.contains("%1") ? expected.arg(path) : expected);
    }

    // Any line break ends a name in a file list, and tabs around a name are no part of it.
    void fileListLinesOfEverySystem_data() {
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<QByteArray>("padding");
        QTest::newRow("CR LF, spaces") << QByteArray("\r\n") << QByteArray("  ");
        QTest::newRow("LF, tabs") << QByteArray("\n") << QByteArray("\t");
        QTest::newRow("CR, tab and space") << QByteArray("\r") << QByteArray("\t ");
    }
    void fileListLinesOfEverySystem() {
        QFETCH(QByteArray, separator);
        QFETCH(QByteArray, padding);
        LogicFixture f;
        const QString a = f.write("a.txt", "A"), b = f.write("b.txt", "B");
        const QString list = f.write("set.tavo", padding + a.toUtf8() + padding + separator +
                                                     separator + b.toUtf8() + separator);
        f.logic.files.OpenFile(list);
        QCOMPARE(f.captions(), QStringList({"b.txt", "a.txt"}));
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Regression: a file reached by another name opened in a second tab, whose saves then
    // fought with the first one's.
    void sameFileByAnotherNameShowsItsTab_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link") << "symlink";
        QTest::newRow("hard link") << "hardlink";
        QTest::newRow("link to the folder") << "folder";
    }
    void sameFileByAnotherNameShowsItsTab() {
        QFETCH(QString, kind);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString a = f.write("a.txt", "A");
        f.logic.files.OpenFile(a);
        const int slot = f.logic.docs.currentSlot();
        f.logic.files.FileNew();
        QString other = f.path("other.txt");
        if (kind == "symlink") {
            QVERIFY(QFile::link(a, other));
        } else if (kind == "hardlink") {
            QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(other).constData()),
                     0);
        } else {
            QVERIFY(QFile::link(f.dir.path(), f.path("via")));
            other = f.path("via/a.txt");
        }
        const int tabs = f.logic.tabs.count();
        f.logic.files.OpenFile(other);
        QCOMPARE(f.logic.docs.currentSlot(), slot);
        QCOMPARE(f.logic.tabs.count(), tabs);
        // Another file with the same text is another file.
        const QString b = f.write("b.txt", "A");
        f.logic.files.OpenFile(b);
        QCOMPARE(f.logic.tabs.count(), tabs + 1);
    }

    // Regression: a name that is not UTF-8 (caf\xe9.txt) reached Tavo as "caf\uFFFD.txt", and
    // Save then created caf\xef\xbf\xbd.txt, another file, which a later start opened. Such
    // a name is refused wherever it comes in, and no file is made under the mangled one.
    void namesThatAreNotUtf8AreRefused_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("command line") << "command line";
        QTest::newRow("second start") << "hand-off";
        QTest::newRow("recent files") << "recent";
        QTest::newRow("open dialog") << "open dialog";
        QTest::newRow("save dialog") << "save dialog";
        QTest::newRow("file list in UTF-8") << "utf-8 list";
        QTest::newRow("file list in Windows-1252") << "1252 list";
    }
    void namesThatAreNotUtf8AreRefused() {
        QFETCH(QString, source);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QTemporaryDir files;
        const QByteArray folder = QFile::encodeName(files.path());
        const QByteArray raw = folder + "/caf\xe9.txt";
        {
            QFile theirs(QFile::decodeName(folder + "/other.txt"));
            QVERIFY(theirs.open(QIODevice::WriteOnly));
        }
        // The file with the undecodable name, as another program made it.
        {
            const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "theirs", 6), ssize_t(6));
            ::close(fd);
        }
        // Every name in the folder, as the system has them.
        const auto namesOnDisk = [&folder] {
            QByteArrayList names;
            if (DIR* d = ::opendir(folder.constData())) {
                while (const dirent* e = ::readdir(d))
                    if (e->d_name[0] != '.') names.append(e->d_name);
                ::closedir(d);
            }
            std::sort(names.begin(), names.end());
            return names;
        };
        const QByteArrayList before = namesOnDisk();
        QCOMPARE(before.size(), 2);
        const QString mangled = QFile::decodeName(raw); // what Qt makes of it
        QVERIFY(mangled.contains(QChar::ReplacementCharacter));
        const int tabs = f.logic.tabs.count();

        if (source == "command line") {
            LogicFixture g;
            g.logic.startUp(f.dir.path(), CommandLineFromArguments({mangled}));
            QCOMPARE(g.captions(), QStringList{"Untitled"});
            QCOMPARE(g.ui.messages.size(), 1);
            QVERIFY(g.ui.messages[0].prompt.contains("not valid UTF-8"));
        } else if (source == "hand-off") {
            f.logic.receiveHandOff({f.dir.path(), CommandLineFromArguments({mangled})});
            QTRY_COMPARE(f.ui.messages.size(), 1);
        } else if (source == "recent") {
            f.logic.recent.AddRecentFile(mangled); // stored by an older build
            f.logic.files.OpenFile(f.logic.recent.caption(1));
        } else if (source == "open dialog") {
            f.ui.fileAnswers << mangled;
            f.logic.files.FileOpenProc();
        } else if (source == "save dialog") {
            f.editor.type("mine");
            f.ui.fileAnswers << mangled;
            QVERIFY(!f.logic.files.FileSave());
        } else {
            const QString list = f.path("set.tavo");
            QFile out(list);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // A UTF-8 list cannot hold the bytes: it holds what a decoder made of them. A
            // Windows-1252 list holds them, and reads as "café", yet another file's name.
            out.write(source == "utf-8 list" ? mangled.toUtf8() + "\r\n" : raw + "\r\n");
            out.close();
            f.logic.files.OpenFile(list);
        }
        if (source != "command line") {
            QCOMPARE(f.logic.tabs.count(), tabs);
            QCOMPARE(f.ui.messages.size(), 1);
            QVERIFY2(f.ui.messages[0].prompt.contains("The name is not valid UTF-8"),
                     qPrintable(f.ui.messages[0].prompt));
        }
        // Nothing was made under another name: the folder holds what it held.
        QCOMPARE(namesOnDisk(), before);
        f.editor.type("x");
        f.ui.fileAnswers << f.path("fine.txt");
        QVERIFY(f.logic.files.FileSave());
    }

    void cancelledOpenChangesNothing() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("x");
        f.logic.files.FileOpenProc();
        QCOMPARE(f.ui.fileRequests.size(), 1);
        QVERIFY(!f.ui.fileRequests[0].saveForm);
        QCOMPARE(f.logic.tabs.count(), 1);
        QVERIFY(f.logic.docs.IsCurrentChanged());
    }

    // Regression: panel 3 kept the previous document's path while a file was read.
    void panelThreeSaysLoadingWhileReading() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("a.txt", "a"));
        const QString b = f.write("b.txt", "b");
        QStringList seen;
        f.ui.whileWorking = [&] { seen << f.logic.status.text(3); };
        f.logic.files.OpenFile(b);
        QCOMPARE(seen, QStringList{"Loading..."});
        QCOMPARE(f.logic.status.text(3), b);
        // A read that is cancelled leaves the panel as it was.
        f.logic.files.FileNew();
        const QString before = f.logic.status.text(3);
        f.ui.cancelJobs = true;
        f.logic.files.OpenFile(f.write("c.txt", "c"));
        QCOMPARE(f.logic.status.text(3), before);
        QCOMPARE(seen.size(), 2);
    }

    // Cancel while a file is read: no tab, no message, and a refresh keeps the document.
    void cancelledReadOpensNothing() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString path = f.write("big.txt", "stored");
        f.ui.cancelJobs = true;
        f.logic.files.OpenFile(path);
        QCOMPARE(f.ui.jobLabels, QStringList{"Opening big.txt"});
        QCOMPARE(f.logic.tabs.count(), 1);
        QVERIFY(f.ui.messages.isEmpty());
        QVERIFY(f.logic.docs.gCurrentFile.isEmpty());

        f.ui.cancelJobs = false;
        f.logic.files.OpenFile(path);
        f.editor.setText("edited");
        f.ui.cancelJobs = true;
        f.ui.messageAnswers << 6;
        f.logic.files.RefreshFromFile();
        QCOMPARE(f.editor.text(), QString("edited"));
        QCOMPARE(f.ui.messages.size(), 1); // only the question
        QCOMPARE(f.logic.docs.gCurrentFile, path);
    }

    void refreshReloadsStoredText() {
        LogicFixture f;
        f.logic.files.OpenFile(f.write("r.txt", "stored"));
        f.editor.setText("edited");
        f.ui.messageAnswers << 6;
        f.logic.files.RefreshFromFile();
        QCOMPARE(f.ui.messages[0].prompt, QString("Re-load original file?"));
        QCOMPARE(f.ui.messages[0].flags, 4);
        QCOMPARE(f.editor.text(), QString("stored"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.tabs.count(), 1);
    }

    void exitWithOneTab_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("exits");
        QTest::addColumn<bool>("toldWhy"); // a second box says why the program runs on
        QTest::newRow("unchanged") << false << QList<int>{} << QStringList() << true << false;
        QTest::newRow("cancel") << true << QList<int>{2} << QStringList() << false << false;
        QTest::newRow("no") << true << QList<int>{7} << QStringList() << true << false;
        QTest::newRow("yes, saved")
            << true << QList<int>{6} << QStringList{"s.txt"} << true << false;
        // Regression: the text was lost when the save dialog was cancelled.
        QTest::newRow("yes, dialog cancelled")
            << true << QList<int>{6} << QStringList{""} << false << true;
        // Regression: Escape or the box's close button (answer 0) went on and lost the text.
        QTest::newRow("escape") << true << QList<int>{0} << QStringList() << false << false;
    }
    void exitWithOneTab() {
        QFETCH(bool, changed);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, files);
        QFETCH(bool, exits);
        QFETCH(bool, toldWhy);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        if (changed) f.editor.type("text");
        f.ui.messageAnswers = answers;
        for (const QString& n : files)
            f.ui.fileAnswers << (n.isEmpty() ? n : f.path(n));
        QCOMPARE(f.logic.queryExit(), exits);
        QCOMPARE(f.ui.messages.size(), (changed ? 1 : 0) + (toldWhy ? 1 : 0));
        if (toldWhy)
            QCOMPARE(f.ui.messages.last().prompt,
                     QString("The changes to \"<Untitled>\" were not saved, so Tavo keeps "
                             "running."));
    }

    // Regression: after Yes in the list, a document answered No in its own box kept the
    // program running without a word. Only Cancel or a save that did not happen stops it.
    void exitAsksEachSelectedDocument_data() {
        QTest::addColumn<QList<int>>("answers"); // a.txt's box, then the untitled one's
        QTest::addColumn<QStringList>("files");  // the untitled one's save dialog
        QTest::addColumn<bool>("exits");
        QTest::addColumn<QString>("why");
        QTest::newRow("no, no") << QList<int>{7, 7} << QStringList() << true << QString();
        QTest::newRow("yes, no") << QList<int>{6, 7} << QStringList() << true << QString();
        QTest::newRow("no, yes") << QList<int>{7, 6} << QStringList{"u.txt"} << true << QString();
        QTest::newRow("no, cancel")
            << QList<int>{7, 2} << QStringList() << false
            << QString("The changes to \"<Untitled>\" were not saved, so Tavo keeps running.");
        QTest::newRow("no, yes but the dialog cancelled")
            << QList<int>{7, 6} << QStringList{""} << false
            << QString("The changes to \"<Untitled>\" were not saved, so Tavo keeps running.");
    }
    void exitAsksEachSelectedDocument() {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, files);
        QFETCH(bool, exits);
        QFETCH(QString, why);
        LogicFixture f;
        f.logic.files.OpenFile(f.write("a.txt", "a"));
        f.editor.type("1");
        f.logic.files.FileNew();
        f.editor.type("2");
        f.ui.saveChangesAnswers << ScriptedUi::SaveChangesAnswer{6, {1, 2}};
        f.ui.messageAnswers = answers;
        for (const QString& n : files)
            f.ui.fileAnswers << (n.isEmpty() ? n : f.path(n));
        QCOMPARE(f.logic.queryExit(), exits);
        QCOMPARE(f.ui.messages[0].prompt, QString("Save Changes First?"));
        QCOMPARE(f.ui.messages[1].prompt, QString("Save Changes First?"));
        QCOMPARE(f.ui.messages.size(), why.isEmpty() ? 2 : 3);
        if (!why.isEmpty()) QCOMPARE(f.ui.messages[2].prompt, why);
        QCOMPARE(f.read("a.txt"), QByteArray(answers[0] == 6 ? "1a" : "a"));
    }

    void exitWithSeveralUnchangedTabsAsksNothing() {
        LogicFixture f;
        f.logic.files.OpenFile(f.write("a.txt", "a"));
        f.logic.files.FileNew();
        QVERIFY(f.logic.queryExit());
        QVERIFY(f.ui.saveChangesRequests.isEmpty());
    }

    // Regression: the document was closed before the reload, so a file that could no longer
    // be read left a window without a tab.
    void refreshOfUnreadableFileKeepsTheDocument() {
        LogicFixture f;
        const QString path = f.write("a.txt", "old");
        f.logic.files.OpenFile(path);
        f.editor.type("typed ");
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path)); // now a folder: it exists but cannot be read
        f.ui.messageAnswers << 6;
        f.logic.files.RefreshFromFile();
        QCOMPARE(f.captions(), QStringList{"a.txt"});
        QCOMPARE(f.editor.text(), QString("typed old"));
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.ui.messages.size(), 2);
        QVERIFY(f.ui.messages[1].prompt.startsWith("Can't open file: \r\n" + path + "\r\n"));
        f.editor.type("more ");
        QCOMPARE(f.logic.docs.doc(f.logic.docs.currentSlot()).docText.toString(),
                 QString("typed more old"));
    }

    // Regression: a FIFO, a device, a link to /dev/zero or a folder opened as an empty tab (or
    // hung the window, or read until the memory ran out) and Save then replaced it.
    void nonRegularFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("FIFO named as a file list") << "fifo.tavo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("file list linking to /dev/zero") << "zero.tavo";
        QTest::newRow("folder") << "folder";
    }
    void nonRegularFilesAreRefused() {
        QFETCH(QString, kind);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString path = f.path("x-" + kind);
        if (kind.startsWith("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind.startsWith("zero"))
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(QDir().mkdir(path));
        f.logic.files.OpenFile(path);
        QCOMPARE(f.captions(), QStringList{"Untitled"});
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.contains("not a regular file") ||
                     f.ui.messages[0].prompt.contains("folder"),
                 qPrintable(f.ui.messages[0].prompt));

        // Save As onto it is refused as well, and reported.
        if (!kind.endsWith(".tavo")) {
            f.editor.type("text");
            f.ui.fileAnswers << path;
            f.logic.files.SaveAs();
            QCOMPARE(f.ui.messages.size(), 2);
            QVERIFY(f.ui.messages[1].prompt.startsWith("Can't save file: "));
            QVERIFY(f.logic.docs.IsCurrentChanged());
            QVERIFY(!QFileInfo(path).isFile());
        }
    }

    // Regression: File > New left the changed mark of the previous document in panel 1.
    void newDocumentIsShownUnchanged() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("x");
        QCOMPARE(f.logic.status.text(1), QString("X"));
        f.logic.files.FileNew();
        QCOMPARE(f.logic.status.text(1), QString());
    }

    // Regression: the opened text was not recorded, so the first change (a Replace All or a
    // transform) could never be undone.
    void firstChangeAfterOpeningCanBeUndone() {
        LogicFixture f;
        f.logic.files.OpenFile(f.write("a.txt", "original"));
        QVERIFY(!f.logic.docs.CanUndoCurrent());
        f.editor.setText("replaced");
        QVERIFY(f.logic.docs.CanUndoCurrent());
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("original"));
        QVERIFY(f.logic.docs.IsCurrentChanged()); // as after any Undo
        QVERIFY(!f.logic.docs.CanUndoCurrent());
        f.logic.RedoCurrent();
        QCOMPARE(f.editor.text(), QString("replaced"));

        // The base counts among the ten kept texts: nine steps back at most.
        f.logic.files.FileNew();
        for (int i = 1; i <= 12; ++i)
            f.editor.setText(QString::number(i));
        int undos = 0;
        while (f.logic.docs.CanUndoCurrent()) {
            f.logic.UndoCurrent();
            ++undos;
        }
        QCOMPARE(undos, 9);
        QCOMPARE(f.editor.text(), QString("3"));
    }

    void exitWithSeveralTabs() {
        LogicFixture f;
        const QString a = f.write("a.txt", "a");
        f.logic.files.OpenFile(a);
        f.editor.type("1");
        f.logic.files.FileNew();
        f.editor.type("2");
        f.logic.files.FileNew();
        f.editor.type("3");

        f.ui.saveChangesAnswers << ScriptedUi::SaveChangesAnswer{2, {}};
        QVERIFY(!f.logic.queryExit());
        const auto& entries = f.ui.saveChangesRequests[0];
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].caption, QString("a.txt"));
        QCOMPARE(entries[1].caption, QString("<Untitled>"));
        QCOMPARE(entries[1].slot, 2);

        // Regression: Escape or the list's close button (0) discarded every change.
        f.ui.saveChangesAnswers << ScriptedUi::SaveChangesAnswer{0, {}};
        QVERIFY(!f.logic.queryExit());

        f.ui.saveChangesAnswers << ScriptedUi::SaveChangesAnswer{7, {}};
        QVERIFY(f.logic.queryExit());
        QCOMPARE(f.read("a.txt"), QByteArray("a"));

        // Yes saves the selected ones; an untitled one whose dialog is cancelled stops the exit.
        f.ui.saveChangesAnswers << ScriptedUi::SaveChangesAnswer{6, {1, 2}};
        f.ui.messageAnswers << 6 << 6;
        f.ui.fileAnswers << "";
        QVERIFY(!f.logic.queryExit());
        QCOMPARE(f.read("a.txt"), QByteArray("1a"));

        f.ui.saveChangesAnswers << ScriptedUi::SaveChangesAnswer{6, {2}};
        f.ui.messageAnswers << 6;
        f.ui.fileAnswers << f.path("two.txt");
        QVERIFY(f.logic.queryExit());
        QCOMPARE(f.read("two.txt"), QByteArray("2"));
    }
};

QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
