// The tabs from the keyboard and the mouse on the real window (offscreen): next and previous
// tab keys, closing keys, the middle click, the tab's menu, and the changed mark.
#include "MainWindowFixture.h"
#include "WhenModal.h"
#include "app/QtUi.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmMsgBox.h"
#include "shell/MainWindowLogic.h"

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace tavo;

namespace {

struct Window : MainWindowFixture {
    QsciScintilla* view() { return window.editor().widget(); }
    DocumentTabBar* tabs() { return window.tabBar(); }
    QString file(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Tabs "c.txt", "b.txt", "a.txt", "Untitled" from the left.
    void openFour() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            window.logic().files.OpenFile(file(name, name));
        QCOMPARE(tabs()->count(), 4);
    }
    void focusEditor() {
        window.activateWindow();
        view()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view()));
    }
    QStringList captions() {
        QStringList out;
        for (int i = 0; i < tabs()->count(); ++i)
            out << tabs()->tabText(i);
        return out;
    }
};

// Presses the box's button whose caption is `caption` ("&No", say) once the box shows.
void answer(const QString& caption, bool* asked = nullptr) {
    whenModal<frmMsgBox>([caption, asked](frmMsgBox* box) {
        if (asked) *asked = true;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == caption) QTest::mouseClick(b, Qt::LeftButton);
    });
}

} // namespace

class TestTabKeys : public QObject {
    Q_OBJECT
private slots:
    // Each key from the tab `from` shows the tab `to`, wrapping round at both ends, and
    // types nothing into the editor.
    void switchKeys_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+Tab") << 0 << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Tab wraps") << 3 << int(Qt::Key_Tab) << ctrl << 0;
        QTest::newRow("Ctrl+Shift+Tab (Backtab)") << 2 << int(Qt::Key_Backtab) << ctrlShift << 1;
        QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << int(Qt::Key_Backtab) << ctrlShift << 3;
        QTest::newRow("Ctrl+Shift+Tab (Tab)") << 1 << int(Qt::Key_Tab) << ctrlShift << 0;
        QTest::newRow("Ctrl+PgDn") << 1 << int(Qt::Key_PageDown) << ctrl << 2;
        QTest::newRow("Ctrl+PgDn wraps") << 3 << int(Qt::Key_PageDown) << ctrl << 0;
        QTest::newRow("Ctrl+PgUp") << 2 << int(Qt::Key_PageUp) << ctrl << 1;
        QTest::newRow("Ctrl+PgUp wraps") << 0 << int(Qt::Key_PageUp) << ctrl << 3;
    }
    void switchKeys() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        Window w;
        w.openFour();
        w.tabs()->setCurrentIndex(from);
        w.focusEditor();
        const QString before = w.window.editor().text();
        QTest::keyClick(w.view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.tabs()->currentIndex(), to);
        QCOMPARE(w.window.logic().tabs.selectedIndex(), to);
        // The document shown is the tab's, and the one left keeps its text.
        QCOMPARE(w.window.editor().text(), QStringList({"c.txt", "b.txt", "a.txt", ""}).at(to));
        w.tabs()->setCurrentIndex(from);
        QCOMPARE(w.window.editor().text(), before);
        QVERIFY(!w.window.logic().docs.IsCurrentChanged());
    }

    // Tab and Shift+Tab stay the editor's: a tab character, and the selected lines' indent.
    void tabStaysTheEditors() {
        Window w;
        w.focusEditor();
        QTest::keyClicks(w.view(), "x");
        QTest::keyClick(w.view(), Qt::Key_Tab);
        QCOMPARE(w.window.editor().text(), QString("x\t"));
        w.view()->selectAll();
        QTest::keyClick(w.view(), Qt::Key_Tab);
        QCOMPARE(w.window.editor().text(), QString("\tx\t"));
        QTest::keyClick(w.view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.window.editor().text(), QString("x\t"));
    }

    // Ctrl+W and Ctrl+F4 close like the close button: a changed document asks first, and
    // Cancel keeps it; the last tab stays, as it has no close button.
    void closeKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+W") << int(Qt::Key_W);
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4);
    }
    void closeKeys() {
        QFETCH(int, key);
        Window w;
        w.openFour();
        w.tabs()->setCurrentIndex(1); // b.txt
        w.focusEditor();
        QTest::keyClick(w.view(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(w.captions(), QStringList({"c.txt", "a.txt", "Untitled"}));
        QCOMPARE(w.window.editor().text(), QString("a.txt"));

        QTest::keyClicks(w.view(), "!");
        bool asked = false;
        answer(QStringLiteral("Cancel"), &asked);
        QTest::keyClick(w.view(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(asked);
        QCOMPARE(w.captions(), QStringList({"c.txt", "a.txt", "Untitled"}));
        w.focusEditor(); // back from the box
        asked = false;
        answer(QStringLiteral("&No"), &asked);
        QTest::keyClick(w.view(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(asked);
        QCOMPARE(w.captions(), QStringList({"c.txt", "Untitled"}));

        w.focusEditor();
        QTest::keyClick(w.view(), Qt::Key(key), Qt::ControlModifier);
        QTest::keyClick(w.view(), Qt::Key(key), Qt::ControlModifier);
        // The tab to the right of the closed one was shown: "Untitled" goes, "c.txt" stays.
        QCOMPARE(w.captions(), QStringList({"c.txt"}));
        QCOMPARE(w.window.editor().text(), QString("c.txt"));
    }

    void middleClickCloses() {
        Window w;
        w.openFour();
        const QRect b = w.tabs()->tabRect(1);
        QTest::mouseClick(w.tabs(), Qt::MiddleButton, {}, b.center());
        QCOMPARE(w.captions(), QStringList({"c.txt", "a.txt", "Untitled"}));
        QCOMPARE(w.tabs()->currentIndex(), w.window.logic().tabs.selectedIndex());
    }

    // The tab's menu, for a tab other than the one shown.
    void tabMenu() {
        Window w;
        w.openFour();
        QMenu* menu = w.tabs()->buildMenu(2, w.dir.filePath("a.txt"));
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(texts, QStringList({"&Close", "Close &Other Tabs", "-", "Copy Full &Path",
                                     "Open Containing &Folder"}));
        menu->findChild<QAction*>("mnuTabCopyPath")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), w.dir.filePath("a.txt"));
        delete menu;

        // A document never saved has no path to copy or folder to open.
        menu = w.tabs()->buildMenu(3, QString());
        QVERIFY(!menu->findChild<QAction*>("mnuTabCopyPath")->isEnabled());
        QVERIFY(!menu->findChild<QAction*>("mnuTabOpenFolder")->isEnabled());
        delete menu;

        // Close Other Tabs asks for each changed one; Cancel keeps it and the rest.
        w.tabs()->setCurrentIndex(1); // b.txt changed
        QTest::keyClicks(w.view(), "!");
        QVERIFY(w.tabs()->hasChangedMark(1));
        answer(QStringLiteral("Cancel"));
        w.tabs()
            ->buildMenu(2, w.dir.filePath("a.txt"))
            ->findChild<QAction*>("mnuTabCloseOthers")
            ->trigger();
        QCOMPARE(w.captions(), QStringList({"c.txt", "b.txt", "a.txt"}));
        answer(QStringLiteral("&No"));
        w.tabs()
            ->buildMenu(2, w.dir.filePath("a.txt"))
            ->findChild<QAction*>("mnuTabCloseOthers")
            ->trigger();
        QCOMPARE(w.captions(), QStringList({"a.txt"}));
        QCOMPARE(w.window.editor().text(), QString("a.txt"));
        QVERIFY(
            !w.tabs()->buildMenu(0, QString())->findChild<QAction*>("mnuTabClose")->isEnabled());
    }

    // A changed document shows a mark on its tab, whichever tab is shown; saving clears it.
    // The caption stays as it was; a long one is shortened, with the full path as tooltip.
    void changedMarkAndCaption() {
        Window w;
        const QString longName = "a rather long file name for a tab caption.txt";
        w.window.logic().files.OpenFile(w.file(longName, "x"));
        w.window.logic().files.OpenFile(w.file("b.txt", "b"));
        QCOMPARE(w.tabs()->tabText(1), QString("a rather long fi…tab caption.txt"));
        QCOMPARE(w.tabs()->tabToolTip(1), w.dir.filePath(longName));
        QCOMPARE(w.tabs()->tabToolTip(2), QString("Untitled"));

        QVERIFY(!w.tabs()->hasChangedMark(0));
        w.focusEditor();
        QTest::keyClicks(w.view(), "!");
        QVERIFY(w.tabs()->hasChangedMark(0));
        QCOMPARE(w.tabs()->tabText(0), QString("b.txt"));
        QTest::keyClick(w.view(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(w.tabs()->hasChangedMark(0));
        QVERIFY(!w.tabs()->hasChangedMark(1));
        QTest::keyClick(w.view(), Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(w.window.logic().files.FileSave());
        QVERIFY(!w.tabs()->hasChangedMark(0));
        w.window.logic().UndoCurrent();
        QVERIFY(w.tabs()->hasChangedMark(0));
    }
};

QTEST_MAIN(TestTabKeys)
#include "tst_tabkeys.moc"
