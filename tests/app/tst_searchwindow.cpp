// The Search menu and the Find and Replace dialogs on real widgets (offscreen).
#include "MainWindowFixture.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmTextEditFind.h"
#include "app/frmTextEditReplace.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {
// show sets the text before the selection, since the selection start and length are positions in
// that text.
struct Window : MainWindowFixture {
    Editor& editor() { return window.editor(); }
    void show(const QString& text, int selStart, int selLength = 0) {
        editor().setText(text);
        editor().setSelStart(selStart);
        editor().setSelLength(selLength);
    }
};
} // namespace

class TestSearchWindow : public QObject {
    Q_OBJECT
private slots:
    void searchMenu() {
        Window w;
        QStringList items;
        // Each menu item becomes its text, plus a tab and the shortcut if it has one; separators
        // become "-".
        for (QAction* a : w.window.menus().mnuSearch->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + (a->shortcut().isEmpty()
                                                          ? QString()
                                                          : "\t" + a->shortcut().toString()));
        QCOMPARE(items, QStringList({"&Find\tCtrl+F", "Find Next\tF3", "Skip to Line", "-",
                                     "Replace\tCtrl+H"}));
    }

    void findDialogSearchesAndCloses() {
        Window w;
        // Start 4, length 3 selects "two", which the Find dialog takes as its text, already
        // selected.
        w.show("one two one", 4, 3);
        w.window.menus().mnuSearchFind->trigger();
        QPointer<frmTextEditFind> d = w.window.findDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("Find"));
        QVERIFY(!d->isModal());
        QCOMPARE(d->parentWidget(), &w.window);
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        // Find has no close button, unlike Replace.
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d->txtFind->text(), QString("two"));
        QCOMPARE(d->txtFind->toolTip(), QString("Text to Find"));
        QCOMPARE(d->txtFind->selectedText(), QString("two"));
        QVERIFY(d->cmdFind->isEnabled());
        // optDirection[1] is the Down button (index 0 is "&Up") and is checked at the start.
        QVERIFY(d->optDirection[1]->isChecked());
        QCOMPARE(d->optDirection[0]->text(), QString("&Up"));
        QCOMPARE(d->optDirection[0]->toolTip(), QString("Search to Beginning of Document"));
        QCOMPARE(d->chkCase->text(), QString("Match &Case"));
        QCOMPARE(d->fraDirection->title(), QString("Direction"));

        // An empty box disables Find, and Return then leaves the dialog open.
        d->txtFind->clear();
        QVERIFY(!d->cmdFind->isEnabled());
        QTest::keyClick(d->txtFind, Qt::Key_Return);
        QVERIFY(d->isVisible());

        QTest::keyClicks(d->txtFind, "one");
        QVERIFY(d->cmdFind->isEnabled());
        // Searching down from the end of "two" (position 7) finds the second "one" at 8; the
        // dialog then closes and is deleted, which empties the QPointer.
        QTest::keyClick(d->txtFind, Qt::Key_Return);
        QTRY_VERIFY(!d);
        QCOMPARE(w.editor().selStart(), 8);
        QCOMPARE(w.editor().selLength(), 3);
        QCOMPARE(w.window.logic().search.gFindString, QString("one"));
    }

    // Regression: a window manager that offers a minimise button anyway (openbox) minimised
    // the main window with the Find dialog, and nothing was left to bring either back.
    void minimisedDialogComesBackWithTheMainWindow() {
        Window w;
        w.window.menus().mnuSearchFind->trigger();
        QPointer<frmTextEditFind> d = w.window.findDialog();
        QVERIFY(d);
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The window manager minimises the whole family from the dialog the user is in.
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        // Both windows get minimised while the dialog is active; the test waits until the dialog
        // is shown again and expects the main window not to stay minimised.
        w.window.setWindowState(Qt::WindowMinimized);
        d->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!d->isMinimized());
        QVERIFY(!w.window.isMinimized());
        QVERIFY(d->isVisible());
        // The main window itself may be minimised, and its dialogs with it.
        w.window.activateWindow();
        QTRY_VERIFY(w.window.isActiveWindow());
        // With the main window active the minimise must hold, so this waits a fixed 100 ms and
        // then checks that neither window was brought back.
        w.window.setWindowState(Qt::WindowMinimized);
        d->setWindowState(Qt::WindowMinimized);
        QTest::qWait(100);
        QVERIFY(w.window.isMinimized());
        QVERIFY(d->isMinimized());
    }

    // Regression: Up and Down sat on the top border of the "Direction" frame, its title above
    // a frame too thin for them.
    void directionFrameHoldsItsButtons() {
        Window w;
        w.window.menus().mnuSearchFind->trigger();
        QPointer<frmTextEditFind> d = w.window.findDialog();
        QVERIFY(d);
        QGroupBox* frame = d->fraDirection;
        // The font height is taken as the bottom of the frame's title: each button must start
        // below it, end above the frame's bottom border, and be wider than its text.
        const int titleBottom = frame->fontMetrics().height();
        for (QRadioButton* b : d->optDirection) {
            QVERIFY2(b->geometry().top() >= titleBottom,
                     qPrintable(QString::number(b->geometry().top())));
            QVERIFY(b->geometry().bottom() < frame->height() - 1);
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
        }
        QVERIFY(frame->geometry().bottom() < d->height());
        QVERIFY(!frame->geometry().intersects(d->chkCase->geometry()));
        QVERIFY(!frame->geometry().intersects(d->cmdCancel->geometry()));
    }

    // Find Next without a find string opens the Find dialog with an empty box, so Find is
    // disabled.
    void findNextWithoutFindStringOpensFind() {
        Window w;
        w.show("abc", 0);
        w.window.menus().mnuSearchFindNext->trigger();
        QPointer<frmTextEditFind> d = w.window.findDialog();
        QVERIFY(d && d->isVisible());
        QVERIFY(!d->cmdFind->isEnabled());
        // Clicking Up sets gFindDirection to 0 at once, before any search.
        d->optDirection[0]->click();
        QCOMPARE(w.window.logic().search.gFindDirection, 0);
        QTest::keyClicks(d->txtFind, "b");
        // Cancel still keeps the typed "b" as the find string.
        d->cmdCancel->click();
        QTRY_VERIFY(!d);
        QCOMPARE(w.window.logic().search.gFindString, QString("b"));
        // From the caret at 3, the end of "abc", Find Next searches up, as set, and selects "b" at
        // 1.
        w.editor().setSelStart(3);
        w.window.menus().mnuSearchFindNext->trigger();
        QCOMPARE(w.editor().selStart(), 1);
    }

    void replaceDialog() {
        Window w;
        // Start 2, length 4 selects "word", which Replace takes as its find text.
        w.show("a word, A word", 2, 4);
        w.window.menus().mnuReplace->trigger();
        QPointer<frmTextEditReplace> d = w.window.replaceDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("Replace"));
        QVERIFY(!d->isModal());
        QCOMPARE(d->parentWidget(), &w.window);
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(d->txtFind->text(), QString("word"));
        QVERIFY(!d->chkCase->isChecked());
        QVERIFY(!d->chkRegEx->isChecked());
        QCOMPARE(d->chkRegEx->text(), QString("Use Regular Expression"));
        QVERIFY(d->cmdFindNext->isDefault());
        QVERIFY(!d->cmdReplace->isDefault());

        // Typing a replacement moves the default button from Find Next to Replace.
        QTest::keyClicks(d->txtReplace, "term");
        QVERIFY(!d->cmdFindNext->isDefault());
        QVERIFY(d->cmdReplace->isDefault());

        // With Match Case on, only the lowercase "a" at the start matches, so Replace All changes
        // just that one; a single undo then restores the whole text.
        d->txtFind->setText("a");
        d->chkCase->click();
        d->cmdReplaceAll->click();
        QCOMPARE(w.editor().text(), QString("term word, A word"));
        w.window.logic().UndoCurrent();
        QCOMPARE(w.editor().text(), QString("a word, A word"));

        // The first click turns regular expressions on and the second turns Match Case off again;
        // both "wo" matches are replaced.
        d->chkRegEx->click();
        d->chkCase->click();
        d->txtFind->setText("(w)o");
        d->txtReplace->setText("$2$2");
        d->cmdReplaceAll->click();
        QCOMPARE(w.editor().text(), QString("a wwrd, A wwrd"));

        // A second Replace command brings the open dialog forward.
        w.window.menus().mnuReplace->trigger();
        // The second Replace command returns the same dialog object rather than a new one.
        QCOMPARE(w.window.replaceDialog(), d.data());
        d->cmdCancel->click();
        QTRY_VERIFY(!d);
    }

    // Enter presses Find Next until a replacement is typed, then Replace.
    void enterPressesTheDefaultButton() {
        Window w;
        // Start 0, length 1 selects "x"; with find text "a", Return acts as Find Next, selects the
        // "a" at 2 and changes no text; once "y" is typed, Return acts as Replace, replacing that
        // "a" and moving on to the next one at 4.
        w.show("x a a", 0, 1);
        w.window.menus().mnuReplace->trigger();
        QPointer<frmTextEditReplace> d = w.window.replaceDialog();
        QVERIFY(d);
        d->txtFind->setText("a");
        QTest::keyClick(d->txtFind, Qt::Key_Return);
        QCOMPARE(w.editor().selStart(), 2);
        QCOMPARE(w.editor().text(), QString("x a a"));
        QTest::keyClicks(d->txtReplace, "y");
        QTest::keyClick(d->txtReplace, Qt::Key_Return);
        QCOMPARE(w.editor().text(), QString("x y a"));
        QCOMPARE(w.editor().selStart(), 4);
        d->close();
        QTRY_VERIFY(!d);
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
