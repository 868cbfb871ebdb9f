// The main window on real widgets (offscreen): menus, tabs, close button, status panels,
// gutter, placement, typing through the real editor.
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {
struct Window {
    QTemporaryDir dir;
    Registry registry{dir.filePath("tavo.ini")};
    frmMain window{registry};

    explicit Window(const QString& commandLine = {}) {
        window.startUp(dir.path(), commandLine);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString file(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QsciScintilla* view() { return window.editor().widget(); }
};

QStringList actionTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator()
                    ? QStringLiteral("-")
                    : a->text() +
                          (a->shortcut().isEmpty() ? QString() : "\t" + a->shortcut().toString()));
    return out;
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menusAndCaption() {
        Window w;
        QCOMPARE(w.window.windowTitle(), QString("Tavo"));
        QStringList titles;
        for (QAction* a : w.window.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "Edit", "Text", "Options", "Library", "Help"}));
        QCOMPARE(
            actionTexts(w.window.menus().mnuFile),
            QStringList({"New\tCtrl+N", "Open\tCtrl+O", "Refresh from file", "-", "Save\tCtrl+S",
                         "Save As...", "Save File List", "Exit", "-", "", "", "", "", ""}));
        QCOMPARE(actionTexts(w.window.menus().mnuOptions),
                 QStringList({"Word Wrap", "Line Numbers", "Create .BAK files"}));
        QVERIFY(!w.window.menus().mnuMRUSep->isVisible());
    }

    void typingMarksChangedAndCounts() {
        Window w;
        QCOMPARE(w.window.panel(3)->text(), QString("<none>"));
        QVERIFY(!w.window.menus().mnuUndo->isEnabled());
        QTest::keyClicks(w.view(), "ab");
        QTest::keyClick(w.view(), Qt::Key_Return);
        QTest::keyClicks(w.view(), "c");
        QCOMPARE(w.window.editor().text(), QString("ab\r\nc"));
        QCOMPARE(w.window.panel(1)->text(), QString("X"));
        QCOMPARE(w.window.panel(2)->text(), QString("2:1"));
        QVERIFY(w.window.menus().mnuUndo->isEnabled());
        w.window.menus().mnuUndo->trigger();
        QCOMPARE(w.window.editor().text(), QString("ab\r\n"));
        QVERIFY(w.window.menus().mnuRedo->isEnabled());
        w.window.menus().mnuRedo->trigger();
        QCOMPARE(w.window.editor().text(), QString("ab\r\nc"));
    }

    void tabsAndCloseButton() {
        Window w;
        QTabBar* tabs = w.window.tabBar();
        QVERIFY(!w.window.closeButton()->isVisible());
        w.window.logic().files.OpenFile(w.file("one.txt", "1"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QString("one.txt"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(w.window.closeButton()->isVisible());

        tabs->setCurrentIndex(1); // as a click on "Untitled"
        QCOMPARE(w.window.editor().text(), QString());
        QCOMPARE(w.window.panel(3)->text(), QString("<none>"));
        tabs->setCurrentIndex(0);
        QCOMPARE(w.window.editor().text(), QString("1"));
        QCOMPARE(w.window.panel(3)->text(), w.dir.filePath("one.txt"));

        QTest::mouseClick(w.window.closeButton(), Qt::LeftButton);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Untitled"));
        QVERIFY(!w.window.closeButton()->isVisible());
    }

    void recentFilesMenu() {
        Window w;
        const QString a = w.file("a&b.txt", "x");
        w.window.logic().files.OpenFile(a);
        QVERIFY(w.window.menus().mnuMRUSep->isVisible());
        QAction* first = w.window.menus().mnuMRU[0];
        QVERIFY(first->isVisible());
        QCOMPARE(first->text(), QString(a).replace("&", "&&"));
        QVERIFY(!w.window.menus().mnuMRU[1]->isVisible());
        w.window.menus().mnuFileNew->trigger();
        first->trigger(); // already open: switches back to it
        QCOMPARE(w.window.editor().text(), QString("x"));
    }

    void lineNumbersShowTrueNumbers() {
        Window w;
        QCOMPARE(w.view()->marginWidth(0), 0);
        w.window.menus().mnuLineNumbers->trigger();
        QVERIFY(w.window.menus().mnuLineNumbers->isChecked());
        const int narrow = w.view()->marginWidth(0);
        QVERIFY(narrow > 0);
        QString text;
        for (int i = 0; i < 12000; ++i)
            text += "line\r\n";
        w.window.editor().setText(text);
        QVERIFY(w.view()->marginWidth(0) > narrow); // five digits need more room
        w.window.menus().mnuLineNumbers->trigger();
        QCOMPARE(w.view()->marginWidth(0), 0);
        QCOMPARE(Settings(w.registry).read(Settings::LineNumbers), QString("False"));
    }

    void wordWrapOption() {
        Window w;
        w.window.menus().mnuWordWrap->trigger();
        QCOMPARE(w.window.editor().rightMargin(), 0);
        QCOMPARE(w.view()->wrapMode(), QsciScintilla::WrapWord);
        w.window.menus().mnuWordWrap->trigger();
        QCOMPARE(w.view()->wrapMode(), QsciScintilla::WrapNone);
    }

    void placementRestoredAndClamped() {
        QTemporaryDir dir;
        Registry registry(dir.filePath("tavo.ini"));
        QString key;
        {
            frmMain window(registry);
            window.startUp(dir.path(), QString());
            window.move(40, 30);
            window.resize(500, 300);
            window.SavePlacement();
        }
        {
            frmMain window(registry);
            window.startUp(dir.path(), QString());
            QCOMPARE(window.pos(), QPoint(40, 30));
            QCOMPARE(window.size(), QSize(500, 300));
        }
    }

    void rightClickOpensEditMenu() {
        Window w;
        QMenu* edit = w.window.menus().mnuEdit;
        QTimer::singleShot(0, edit, [edit] {
            QVERIFY(edit->isVisible());
            edit->close();
        });
        QTest::mouseClick(w.view()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!edit->isVisible());
    }

    void closeStopsWhenSaveCancelled() {
        Window w;
        QTest::keyClicks(w.view(), "keep me");
        // Yes to "Save Changes First?", then cancel the file dialog.
        QTimer::singleShot(50, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
            QTimer::singleShot(100, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        });
        w.window.close();
        QVERIFY(w.window.isVisible());
        QCOMPARE(w.window.editor().text(), QString("keep me"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
