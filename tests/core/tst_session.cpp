// "Reopen Files at Start": the stored list of open files, and reopening it at start-up.
#include "LogicFixture.h"
#include "core/SessionList.h"
#include "shell/Settings.h"

#include <QtTest>

using namespace tavo;

namespace {
QByteArray lines(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += "line " + QByteArray::number(i) + "\n";
    return out;
}

// Three files opened left to right, the middle one current, each with its own caret.
struct ThreeFiles : LogicFixture {
    QString a, b, c;
    ThreeFiles() {
        a = write("a.txt", lines(50));
        b = write("b b.txt", lines(60));
        c = write("c.txt", lines(70));
        logic.session.setFile(path("state/session"));
        for (const QString& p : {c, b, a})
            logic.files.OpenFile(p);
    }
    void place(const QString& file, int start, int length, int first) {
        logic.docs.SwitchToDocument(logic.docs.FindOpenDocument(file));
        editor.setSelStart(start);
        editor.setSelLength(length);
        editor.setScrollPos(QPoint(0, first));
    }
};
} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void storedForm_data() {
        QTest::addColumn<SessionList>("list");
        QTest::addColumn<QByteArray>("bytes");
        SessionList three;
        three.files = {{"/home/ann/a.txt", 12, 0, 3},
                       {QString::fromUtf8("/home/ann/caf\xc3\xa9 b.txt"), 0, 5, 0},
                       {"/tmp/c\td.txt", 7, 2, 1}};
        three.current = 1;
        QTest::newRow("three") << three
                               << QByteArray("-\t12\t0\t3\t/home/ann/a.txt\n"
                                             "*\t0\t5\t0\t/home/ann/caf\xc3\xa9 b.txt\n"
                                             "-\t7\t2\t1\t/tmp/c\td.txt\n");
        SessionList none;
        QTest::newRow("none") << none << QByteArray();
        SessionList noCurrent;
        noCurrent.files = {{"/a", 0, 0, 0}};
        QTest::newRow("current tab untitled") << noCurrent << QByteArray("-\t0\t0\t0\t/a\n");
    }
    void storedForm() {
        QFETCH(SessionList, list);
        QFETCH(QByteArray, bytes);
        QCOMPARE(SessionList::toBytes(list), bytes);
        QCOMPARE(SessionList::fromBytes(bytes), list);
    }

    void damagedLinesAreSkipped() {
        const QByteArray bytes("*\t1\t0\t0\t/good\n"
                               "garbage\n"
                               "+\t1\t0\t0\t/bad-mark\n"
                               "-\tx\t0\t0\t/bad-number\n"
                               "-\t-1\t0\t0\t/negative\n"
                               "-\t1\t0\t0\t\n"
                               "-\t2\t0\t0\t/also-good\r\n"
                               "-\t3\t0\t0");
        SessionList expected;
        expected.files = {{"/good", 1, 0, 0}, {"/also-good\r", 2, 0, 0}};
        expected.current = 0;
        QCOMPARE(SessionList::fromBytes(bytes), expected);
    }

    void pathWithLineBreakIsLeftOut() {
        SessionList list;
        list.files = {{"/a\nb", 0, 0, 0}, {"/c", 1, 0, 0}};
        QCOMPARE(SessionList::toBytes(list), QByteArray("-\t1\t0\t0\t/c\n"));
    }

    // Tab order, the current tab, every caret, selection and first line; untitled
    // documents are not part of it.
    void captureAndStore() {
        ThreeFiles f;
        f.logic.files.FileNew();
        f.editor.type("unsaved");
        QCOMPARE(f.captions(), QStringList({"Untitled", "a.txt", "b b.txt", "c.txt"}));
        f.place(f.a, 10, 0, 2);
        f.place(f.c, 30, 4, 5);
        f.place(f.b, 21, 3, 4);
        QVERIFY(f.logic.session.store());
        QCOMPARE(f.read("state/session"), "-\t10\t0\t2\t" + f.a.toUtf8() + "\n*\t21\t3\t4\t" +
                                              f.b.toUtf8() + "\n-\t30\t4\t5\t" + f.c.toUtf8() +
                                              "\n");
    }

    void reopenRestoresOrderCaretsAndCurrentTab() {
        ThreeFiles before;
        before.place(before.a, 10, 0, 2);
        before.place(before.c, 30, 4, 5);
        before.place(before.b, 21, 3, 4);
        QVERIFY(before.logic.session.store());

        LogicFixture f;
        f.logic.session.setFile(before.path("state/session"));
        QCOMPARE(f.logic.session.reopen(), 3);
        QCOMPARE(f.captions(), QStringList({"a.txt", "b b.txt", "c.txt"}));
        QCOMPARE(f.logic.docs.gCurrentFile, before.b);
        QCOMPARE(f.logic.tabs.selectedIndex(), 1);
        QCOMPARE(f.editor.selStart(), 21);
        QCOMPARE(f.editor.selLength(), 3);
        QCOMPARE(f.editor.firstVisibleLine(), 4);
        f.logic.tabs.select(0);
        QCOMPARE(f.editor.selStart(), 10);
        QCOMPARE(f.editor.firstVisibleLine(), 2);
        f.logic.tabs.select(2);
        QCOMPARE(f.editor.selStart(), 30);
        QCOMPARE(f.editor.selLength(), 4);
        QCOMPARE(f.editor.firstVisibleLine(), 5);
        QVERIFY(f.ui.messages.isEmpty());
        for (int slot = 1; slot < f.logic.docs.slotCount(); ++slot)
            QVERIFY(!f.logic.docs.doc(slot).docTextChanged);
    }

    // Files that have gone are skipped, and named in one message.
    void goneFilesAreNamedOnce() {
        LogicFixture f;
        const QString kept = f.write("kept.txt", lines(3));
        const QString gone1 = f.path("gone1.txt");
        const QString gone2 = f.path("sub/gone2.txt");
        SessionList list;
        list.files = {{gone1, 0, 0, 0}, {kept, 4, 0, 0}, {gone2, 0, 0, 0}};
        list.current = 0; // the current one is gone: the next best stays current
        QCOMPARE(f.logic.session.reopen(list), 1);
        QCOMPARE(f.captions(), QStringList({"kept.txt"}));
        QCOMPARE(f.editor.selStart(), 4);
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt,
                 "These files of the last session are gone and were not reopened:\r\n" + gone1 +
                     "\r\n" + gone2);
        QCOMPARE(f.ui.messages[0].flags, 64);
    }

    // Off by default: a plain start stays as it was; the command line wins over the list.
    void startUpReopensOnlyWhenAskedTo_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("off") << false << QString() << QStringList({"Untitled"});
        QTest::newRow("on") << true << QString() << QStringList({"a.txt", "b b.txt", "c.txt"});
        QTest::newRow("on, with a file named")
            << true << QString("other.txt") << QStringList({"other.txt"});
    }
    void startUpReopensOnlyWhenAskedTo() {
        QFETCH(bool, on);
        QFETCH(QString, commandLine);
        ThreeFiles before;
        QVERIFY(before.logic.session.store());

        LogicFixture f;
        f.write("other.txt", "x");
        f.logic.session.setFile(before.path("state/session"));
        Settings settings(f.registry);
        QVERIFY(!settings.option(Settings::ReopenFiles));
        if (on) settings.setOption(Settings::ReopenFiles, true);
        settings.setRecentFile(1, before.c);
        settings.setRecentFile(2, "/elsewhere/z.txt");
        f.logic.startUp(f.dir.path(), commandLine);
        QTEST(f.captions(), "captions");
        QVERIFY(f.ui.messages.isEmpty());
        // Reopened files are no new use of them: the recent files keep their order.
        const QString first = commandLine.isEmpty() ? before.c : f.path(commandLine);
        QCOMPARE(f.logic.recent.caption(1), first);
        QCOMPARE(Settings(f.registry).recentFile(1), first);
        QCOMPARE(Settings(f.registry).recentFile(2),
                 commandLine.isEmpty() ? QString("/elsewhere/z.txt") : before.c);
    }

    // The list is written at a normal exit only while the option is on.
    void endSessionStoresWhenOn() {
        ThreeFiles f;
        f.logic.endSession();
        QVERIFY(!QFile::exists(f.path("state/session")));
        f.logic.toggleReopenFiles();
        QVERIFY(f.logic.reopenFiles());
        QCOMPARE(f.registry.ReadSetting(Settings(f.registry).applicationKey(), "reopen"),
                 QString("True"));
        f.logic.endSession();
        QCOMPARE(SessionList::fromBytes(f.read("state/session")).files.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
