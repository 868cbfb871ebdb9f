// Keys and the view on real widgets (offscreen): which window a key acts in, keys that must
// not type, and the view following the caret.
#include "MainWindowFixture.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmTextEditFind.h"
#include "app/frmTextEditReplace.h"
#include "shell/MainWindowLogic.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace tavo;

namespace {
struct Window : MainWindowFixture {
    ScintillaEditor& editor() { return window.editor(); }
    QsciScintilla* view() { return window.editor().widget(); }
    void focusEditor() {
        window.activateWindow();
        view()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view()));
    }
    QDialog* openDialog(const QString& which) {
        QDialog* d = nullptr;
        if (which == "Find") {
            window.menus().mnuSearchFind->trigger();
            d = window.findDialog();
        } else {
            window.menus().mnuReplace->trigger();
            d = window.replaceDialog();
        }
        if (!d || !QTest::qWaitForWindowActive(d)) return nullptr;
        // The dialog puts the focus into its first field when it becomes active.
        const bool focused = QTest::qWaitFor([d] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == d;
        });
        QApplication::processEvents();
        return focused ? d : nullptr;
    }
};
} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT
private slots:
    // Regression: with the focus on a check box of the Replace dialog, Ctrl+A selected the
    // whole document and Ctrl+U upper-cased it; the Find dialog did the same, and Alt+F
    // opened the main window's File menu.
    void mainWindowKeysStayOutOfDialogs_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Find") << "Find";
        QTest::newRow("Replace") << "Replace";
    }
    void mainWindowKeysStayOutOfDialogs() {
        QFETCH(QString, dialog);
        Window w;
        w.editor().setText("some text\r\nmore text");
        w.editor().setSelStart(5);
        QDialog* d = w.openDialog(dialog);
        QVERIFY(d);
        QCheckBox* box = d->findChild<QCheckBox*>();
        QVERIFY(box);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(w.editor().text(), QString("some text\r\nmore text"));
        QCOMPARE(w.editor().selStart(), 5);
        QCOMPARE(w.editor().selLength(), 0);
        QVERIFY(!w.window.menus().mnuFile->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));

        // Back in the main window the same keys work there.
        w.focusEditor();
        QTest::keyClick(w.view(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.editor().selLength(), w.editor().textLength());
        QTest::keyClick(w.view(), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("SOME TEXT\r\nMORE TEXT"));
    }

    // Regression: Alt+E, Alt+T and Alt+S typed "e", "t" and "s" into the document, and Alt+A
    // typed "a" into the Replace dialog's "Replace With".
    void altAndCtrlKeysTypeNothing_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("Alt+E") << "editor" << int(Qt::Key_E) << int(Qt::AltModifier) << "e";
        QTest::newRow("Alt+T") << "editor" << int(Qt::Key_T) << int(Qt::AltModifier) << "t";
        QTest::newRow("Alt+S") << "editor" << int(Qt::Key_S) << int(Qt::AltModifier) << "s";
        QTest::newRow("Alt+Shift+S")
            << "editor" << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ShiftModifier) << "S";
        QTest::newRow("Ctrl+1") << "editor" << int(Qt::Key_1) << int(Qt::ControlModifier) << "1";
        QTest::newRow("Replace With, Alt+A")
            << "replace" << int(Qt::Key_A) << int(Qt::AltModifier) << "a";
        QTest::newRow("Find What, Alt+Q")
            << "find" << int(Qt::Key_Q) << int(Qt::AltModifier) << "q";
    }
    void altAndCtrlKeysTypeNothing() {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        Window w;
        w.editor().setText("ab");
        w.editor().setSelStart(1);
        QWidget* target = nullptr;
        std::function<QString()> content;
        if (where == "editor") {
            w.focusEditor();
            target = w.view();
            content = [&w] { return w.editor().text(); };
        } else {
            QDialog* d = w.openDialog(where == "find" ? "Find" : "Replace");
            QVERIFY(d);
            QLineEdit* field = where == "find" ? w.window.findDialog()->txtFind
                                               : w.window.replaceDialog()->txtReplace;
            field->setText("ab");
            field->setCursorPosition(1);
            field->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
            target = field;
            content = [field] { return field->text(); };
        }
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(content(), QString("ab"));
        QCOMPARE(w.editor().text(), QString("ab"));
        // Plain keys still type.
        QTest::keyClicks(target, "x");
        QCOMPARE(content(), QString("axb"));
    }

    // The File menu's caption gives Alt+F, which opens it from the editor.
    void menuCaptionsKeepTheirKeys() {
        Window w;
        w.focusEditor();
        QTest::keyClick(w.view(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(w.window.menus().mnuFile->isVisible());
        w.window.menus().mnuFile->hide();
        QCOMPARE(w.editor().text(), QString());
    }

    // Regression: at line 30000, Upper Case and then Undo put the caret at 1:0 while the view
    // stayed at line 30000, and the next key typed at the top, out of sight.
    void undoShowsTheCaret() {
        Window w;
        w.window.resize(600, 400);
        QString text;
        for (int i = 0; i < 40000; ++i)
            text += QStringLiteral("line %1\r\n").arg(i);
        const QString path = w.dir.filePath("long.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        w.window.logic().files.OpenFile(path);
        QCOMPARE(w.editor().lineCount(), 40001);
        w.focusEditor();
        const int at = w.editor().lineIndex(30000);
        w.editor().setSelStart(at);
        w.editor().setSelLength(10);
        QApplication::processEvents();
        QVERIFY(w.editor().firstVisibleLine() > 29000);
        w.window.menus().mnuUpperCase->trigger();
        QCOMPARE(w.editor().text().mid(at, 10), QString("LINE 30000"));
        w.window.menus().mnuUndo->trigger();
        QApplication::processEvents();
        QCOMPARE(w.editor().text().mid(at, 10), QString("line 30000"));
        const int caretLine = w.editor().lineFromChar(-1);
        const int first = w.editor().firstVisibleLine();
        const int onScreen = int(w.view()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY2(
            caretLine >= first && caretLine < first + onScreen,
            qPrintable(
                QString("caret line %1, view %2 + %3").arg(caretLine).arg(first).arg(onScreen)));
        // The next key types where the user looks.
        QTest::keyClicks(w.view(), "x");
        const int typedLine = w.editor().lineFromChar(w.editor().text().indexOf('x'));
        QVERIFY(typedLine >= w.editor().firstVisibleLine() &&
                typedLine < w.editor().firstVisibleLine() + onScreen);
    }
};

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
