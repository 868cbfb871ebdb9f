// A file changed by another program, in the real window (offscreen): the bar shows when the
// window becomes active, Reload and Keep work, and Save asks before writing over the change.
#include "app/DiskChangeBar.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmMsgBox.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include "WhenModal.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tavo;

namespace {
// A real frmMain on a temporary directory; members are built in declaration order, so the
// directory exists before the registry takes a path in it, and the registry exists before the
// window is given it.
struct Window {
    QTemporaryDir dir;
    Registry registry{dir.filePath("tavo.ini")};
    frmMain window{registry};
    QString path = dir.filePath("notes.txt");

    Window() {
        // notes.txt is written with an LF line end before the window opens it, and the editor then
        // shows it as "first\r\n".
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("first\n");
        f.close();
        window.startUp(dir.path(), "notes.txt");
        window.show();
        // Each test starts from an active window, so switchAwayAndBack makes a real loss and
        // return of activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Append mode adds after what is already there, so "second\n" makes the file
    // "first\nsecond\n"; the QFile closes when it is destroyed at the end of the call.
    void appendOnDisk(const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(bytes);
    }
    // Raw bytes with the LF ends as saved; a file that cannot be opened gives an empty array.
    QByteArray onDisk() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Another window takes the focus and gives it back.
    void switchAwayAndBack() {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    DiskChangeBar* bar() { return window.diskChangeBar(); }
    QsciScintilla* view() { return window.editor().widget(); }
};
} // namespace

class TestDiskChangeBar : public QObject {
    Q_OBJECT
private slots:
    void changedFileShowsTheBarAndReloads() {
        Window w;
        QVERIFY(!w.bar()->isVisible());
        w.appendOnDisk("second\n");
        w.switchAwayAndBack();
        QVERIFY(w.bar()->isVisible());
        QCOMPARE(w.bar()->message()->text(), w.path + " has been changed by another program.");
        QVERIFY(w.bar()->reloadButton()->isVisible());
        // Reload reads the file again, hides the bar and keeps the plain tab name; the two LF
        // lines on disk come back with CR LF ends.
        QTest::mouseClick(w.bar()->reloadButton(), Qt::LeftButton);
        QVERIFY(!w.bar()->isVisible());
        QCOMPARE(w.view()->text(), QString("first\r\nsecond\r\n"));
        QCOMPARE(w.window.tabBar()->tabText(0), QString("notes.txt"));
        // One Undo step brings the old text back.
        QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.view()->text(), QString("first\r\n"));
    }

    // Keep holds for the change already seen: another activation with the file unchanged leaves
    // the bar hidden and the text old, while a further append shows the bar again.
    void keepHidesTheBarUntilTheNextChange() {
        Window w;
        w.appendOnDisk("second\n");
        w.switchAwayAndBack();
        QTest::mouseClick(w.bar()->keepButton(), Qt::LeftButton);
        QVERIFY(!w.bar()->isVisible());
        w.switchAwayAndBack();
        QVERIFY(!w.bar()->isVisible());
        QCOMPARE(w.view()->text(), QString("first\r\n"));
        w.appendOnDisk("third\n");
        w.switchAwayAndBack();
        QVERIFY(w.bar()->isVisible());
    }

    // Save of a document whose file changed asks first; Enter answers No.
    void saveAsksFirst() {
        Window w;
        w.view()->setCursorPosition(1, 0);
        QTest::keyClicks(w.view(), "mine");
        // The file changes while the window stays active, so no bar is shown yet; Save itself
        // finds the change.
        w.appendOnDisk("theirs\n");
        QString prompt;
        // Set up before the Ctrl+S that opens the modal box; the handler notes the prompt text and
        // presses Return.
        whenModal<frmMsgBox>([&prompt](frmMsgBox* box) {
            prompt = box->findChild<QLabel*>(QStringLiteral("lbText"))->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(w.view(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt, w.path + " has been changed by another program since it was opened. "
                                  "Overwrite it?");
        // No keeps the other program's line on disk and brings up the bar, whose message now
        // mentions the unsaved changes.
        QCOMPARE(w.onDisk(), QByteArray("first\ntheirs\n"));
        QVERIFY(w.bar()->isVisible());
        QVERIFY(w.bar()->message()->text().endsWith("this document has unsaved changes."));

        whenModal<frmMsgBox>([](frmMsgBox* box) {
            auto* yes = box->findChild<QPushButton*>(QStringLiteral("cmdButton0"));
            QCOMPARE(yes->text(), QString("&Yes"));
            QTest::mouseClick(yes, Qt::LeftButton);
        });
        // The offscreen platform does not hand the activation back after a box.
        w.window.menus().mnuFileSave->trigger();
        // Yes writes the document over the file, so the "theirs" line is gone and the bar hides.
        QCOMPARE(w.onDisk(), QByteArray("first\nmine"));
        QVERIFY(!w.bar()->isVisible());
    }

    // Regression: a file replaced by a pipe showed the bar with no button at all.
    void fileReplacedByAPipeOffersKeepAndSaveAs() {
        Window w;
        QVERIFY(QFile::remove(w.path));
        // The path now names a FIFO with mode 0600 in place of the removed file; mkfifo returns 0
        // on success.
        QCOMPARE(::mkfifo(QFile::encodeName(w.path).constData(), 0600), 0);
        w.switchAwayAndBack();
        QVERIFY(w.bar()->isVisible());
        QVERIFY(w.bar()->message()->text().contains("no Reload"));
        QVERIFY(!w.bar()->reloadButton()->isVisible());
        QVERIFY(w.bar()->keepButton()->isVisible());
        QVERIFY(w.bar()->saveAsButton()->isVisible());
        QCOMPARE(w.bar()->saveAsButton()->text(), QString("Save As..."));
        // Keep hides the bar and leaves the document text as it was.
        QTest::mouseClick(w.bar()->keepButton(), Qt::LeftButton);
        QVERIFY(!w.bar()->isVisible());
        QCOMPARE(w.view()->text(), QString("first\r\n"));
    }

    void deletedFileSaysSoOnItsTab() {
        Window w;
        QVERIFY(QFile::remove(w.path));
        w.switchAwayAndBack();
        // The deleted file marks its tab "(missing)" and sets panel 1 to "X"; Ctrl+S then writes
        // the document back to the path with LF ends, the tab name returns to plain and the bar
        // hides.
        QCOMPARE(w.window.tabBar()->tabText(0), QString("notes.txt (missing)"));
        QVERIFY(w.bar()->isVisible());
        QVERIFY(!w.bar()->reloadButton()->isVisible());
        QCOMPARE(w.window.panel(1)->text(), QString("X"));
        QTest::keyClick(w.view(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.onDisk(), QByteArray("first\n"));
        QCOMPARE(w.window.tabBar()->tabText(0), QString("notes.txt"));
        QVERIFY(!w.bar()->isVisible());
    }
};

QTEST_MAIN(TestDiskChangeBar)
#include "tst_diskchangebar.moc"
