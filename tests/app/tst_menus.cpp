// The Edit and Text menus in the real window (offscreen): structure, captions, names and
// keys, and the keys reaching their commands through the real editor.
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {
// Each test builds its own Window, so nothing carries over between tests. Members are initialised
// in declaration order, and that order is needed here: the registry's ini file lies in the
// temporary directory, and the main window is built on that registry.
struct Window {
    QTemporaryDir dir;
    Registry registry{dir.filePath("tavo.ini")};
    frmMain window{registry};

    // The window starts up in the temporary directory, is shown and activated, and the editor's
    // view takes focus, so key clicks sent later reach the view. A failing QVERIFY here only
    // returns from the constructor; the failure is recorded and the test body still runs.
    Window() {
        window.startUp(dir.path(), QString());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        view()->setFocus();
    }
    // view() is the widget that key events are sent to; editor() is the wrapper whose text and
    // selection the checks read.
    QsciScintilla* view() { return window.editor().widget(); }
    ScintillaEditor& editor() { return window.editor(); }
    // The text is set first and only then the selection start and length, so the selection applies
    // to the new text. The defaults leave the caret at offset 0 with nothing selected.
    void setText(const QString& text, int selStart = 0, int selLength = 0) {
        editor().setText(text);
        editor().setSelStart(selStart);
        editor().setSelLength(selLength);
    }
};

// One line per item: caption, key, name; "(hidden)" for items not shown yet; submenus
// indented under their caption.
QStringList describe(QMenu* menu, const QString& indent = QString()) {
    QStringList out;
    // Items are walked in menu order. A submenu adds its own line, ending in " >" and its object
    // name, and then its items two spaces deeper. That line gets no key and no hidden mark. For
    // example, Upper Case inside Format comes out as "  Upper Case [Ctrl+U] mnuUpperCase".
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << indent + "-";
        } else if (a->menu()) {
            out << indent + a->text() + " >" + " " + a->menu()->objectName();
            out << describe(a->menu(), indent + "  ");
        } else {
            QString line = indent + a->text();
            if (!a->shortcut().isEmpty()) line += " [" + a->shortcut().toString() + "]";
            line += " " + a->objectName();
            if (!a->isVisible()) line += " (hidden)";
            out << line;
        }
    }
    return out;
}

// Only leaf commands are collected, depth first. Separators are skipped, and a submenu's own
// action is replaced by its items.
void allActions(QMenu* menu, QList<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            allActions(a->menu(), out);
        else if (!a->isSeparator())
            out << a;
    }
}
} // namespace

// Every slot makes a fresh Window, so the order in which the tests run does not matter.
class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void menuBarOrder() {
        Window w;
        QStringList titles;
        for (QAction* a : w.window.menuBar()->actions())
            titles << a->text();
        // Only File carries a mnemonic ampersand in its title. The menu titled Text is the object
        // named mnuFunct, which the other tests use.
        QCOMPARE(titles,
                 QStringList({"&File", "Edit", "Search", "Text", "Options", "Library", "Help"}));
        QCOMPARE(w.window.menus().mnuFunct->objectName(), QString("mnuFunct"));
    }

    void editMenu() {
        Window w;
        // describe() reads the raw caption, so the ampersand in Spell Check's caption shows up in
        // the expected line.
        QCOMPARE(
            describe(w.window.menus().mnuEdit),
            QStringList({"Undo [Ctrl+Z] mnuUndo", "Redo [Ctrl+Y] mnuRedo", "-",
                         "Cut [Ctrl+X] mnuEditCut", "Copy [Ctrl+C] mnuEditCopy",
                         "Copy To... [Ctrl+T] mnuCopyTo", "Paste [Ctrl+V] mnuEditPaste",
                         "Delete [Del] mnuEditDelete", "-", "Select All [Ctrl+A] mnuEditSelectAll",
                         "-", "Spell Chec&k [Ctrl+K] mnuSpellCheck"}));
    }

    void textMenu() {
        Window w;
        // The symbols are given as explicit UTF-8 bytes, so the caption compares the same whatever
        // encoding the source file is read in.
        const QString symbols = QString::fromUtf8("( \xc2\xa9,\xc2\xae,\xe2\x84\xa2 )");
        // The Indent items have no shortcut, so no bracketed key appears for them. TAB and
        // SHIFT+TAB are only caption text after a tab character, and the real keys reach the
        // commands through the editor (see tabKeysIndent).
        QCOMPARE(describe(w.window.menus().mnuFunct),
                 QStringList({
                     "Format > mnuFormat",
                     "  Convert > mnuConvert",
                     "    Numbers to text mnuNumbers2text",
                     "    Special Characters " + symbols + " mnuSpecialChars",
                     "    Tabs to Spaces mnuTabsToSpaces",
                     "    Vulgar Words to * mnuVulgar",
                     "  Justify > mnuJustify",
                     "    Left mnuJustifyLeft",
                     "    Right mnuJustifyRight",
                     "    Center mnuJustifyCenter",
                     "  Indent > mnuIndent",
                     "    Increase\tTAB mnuIndentIncrease",
                     "    Decrease\tSHIFT+TAB mnuIndentDecrease",
                     "  -",
                     "  Wrap mnuFuncWrap",
                     "  Un-Wrap mnuFunctUnWrap",
                     "  -",
                     "  Upper Case [Ctrl+U] mnuUpperCase",
                     "  Lower Case [Ctrl+L] mnuLowerCase",
                     "  Proper Case [Ctrl+P] mnuProperCase",
                     "  Toggle Case mnuToggleCase",
                     "  Clown Case mnuClownCase",
                     "  -",
                     "  Scramble mnuScramble",
                     "  Reverse mnuReverse",
                     "  -",
                     "  Encode mnuEncode",
                     "  Decode mnuDecode",
                     "-",
                     "Insert > mnuInsert",
                     "  Special Characters mnuInsertSpecialChars",
                     "  Time / Date (Now) [F1] mnuEditTimeNow",
                     "  Time / Date (Calendar) [F2] mnuEditTime",
                     "  Text at Column # mnuInsertTextAtColumn",
                     "  From Calculator [F4] mnuInsertFromCalc",
                     "  From File mnuInsertfromFile",
                     "  Double Spacing mnuDblSpace",
                     "Strip > mnuStrip",
                     "  Blank Lines mnuStripExtraLines",
                     "  Lines Containing Content mnuLinesContainingContent",
                     "  Lines Not Containing Content mnuLinesNotContainingContent",
                     "  Columns mnuStripExtraColumns",
                     "  HTML mnuStripHTML",
                     "  Tabs mnuStripTabs",
                     "  Trailing Spaces mnuStripExtraSpaces",
                     "  Leading Characters mnuStripLeadingCharacters",
                     "Compress > mnuCompress",
                     "  Lines (Join) mnuJoinLines",
                     "  Spaces mnuCompressSpaces",
                     "  Tabs mnuCompressTabs",
                     "  -",
                     "  HTML mnuCompressHTML",
                     "-",
                     "Sort lines mnuSortLines",
                 }));
        // The first item of the Help menu is checked on its own, and it must be visible rather
        // than one of the hidden items.
        QList<QAction*> help = w.window.menus().mnuHelp->actions();
        QCOMPARE(help.first()->text(), QString("Word Count/Readability"));
        QCOMPARE(help.first()->objectName(), QString("mnuReadability"));
        QVERIFY(help.first()->isVisible());
    }

    // Every key of a shown item must reach the menus: the editor may not keep it for itself.
    void editorLeavesMenuKeysAlone() {
        // A shortcut fires only if the focused widget does not accept the ShortcutOverride event
        // for that key. The probe stands in for what Qt sends before a shortcut. Hidden items are
        // skipped, and only the first key combination of each sequence is tried.
        Window w;
        QList<QAction*> actions;
        allActions(w.window.menus().mnuEdit, actions);
        allActions(w.window.menus().mnuFunct, actions);
        for (QAction* a : actions) {
            if (!a->isVisible()) continue;
            for (const QKeySequence& key : a->shortcuts()) {
                QKeyEvent probe(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
                // The event starts out ignored, so any acceptance can only come from the editor.
                // The failure message names the action and its key.
                probe.ignore();
                QCoreApplication::sendEvent(w.view(), &probe);
                QVERIFY2(!probe.isAccepted(), qPrintable(a->objectName() + " " + key.toString()));
            }
        }
    }

    void keysRunTheCommands() {
        Window w;
        // Clearing the clipboard keeps text from an earlier test from reaching the paste below.
        QGuiApplication::clipboard()->clear();
        // The selection is offsets 0 to 2, so "ab". Ctrl+U upper-cases only that part, and Ctrl+Z
        // undoes it in one step.
        w.setText("ab\r\ncd", 0, 2);
        QTest::keyClick(w.view(), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("AB\r\ncd"));
        QTest::keyClick(w.view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("ab\r\ncd"));

        QTest::keyClick(w.view(), Qt::Key_A, Qt::ControlModifier);
        // Select All counts the CR LF pair as two characters: a, b, CR, LF, c and d make 6.
        QCOMPARE(w.editor().selLength(), 6);
        QTest::keyClick(w.view(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("Ab\r\nCd"));
        QTest::keyClick(w.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.view(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("ab\r\ncd"));

        w.editor().setSelStart(0);
        w.editor().setSelLength(1);
        QTest::keyClick(w.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("a"));
        // Offset 4 is the c, after a, b, CR and LF. Cutting it leaves "ab\r\nd" and puts "c" on
        // the clipboard. Pasting at 0 then gives "cab\r\nd".
        w.editor().setSelStart(4);
        w.editor().setSelLength(1);
        QTest::keyClick(w.view(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("ab\r\nd"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("c"));
        w.editor().setSelStart(0);
        QTest::keyClick(w.view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("cab\r\nd"));

        QSignalSpy deletes(w.window.menus().mnuEditDelete, &QAction::triggered);
        // In "cab\r\nd", offset 3 is the CR. One Delete removes the whole CR LF pair, giving
        // "cabd". At offset 4, the end of the text, Delete changes nothing.
        w.editor().setSelStart(3);
        QTest::keyClick(w.view(), Qt::Key_Delete);
        QCOMPARE(deletes.count(), 1); // the menu's command, not the editor's own
        QCOMPARE(w.editor().text(), QString("cabd"));
        w.editor().setSelStart(4);
        QTest::keyClick(w.view(), Qt::Key_Delete);
        QCOMPARE(w.editor().text(), QString("cabd"));
    }

    void pasteNormalisesLineBreaks() {
        Window w;
        QGuiApplication::clipboard()->setText("a\nb");
        // The caret is at 1 in "xy". The pasted LF becomes CR LF in the document, so the result is
        // "xa\r\nby".
        w.setText("xy", 1);
        QTest::keyClick(w.view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.editor().text(), QString("xa\r\nby"));
        // The clipboard keeps the desktop's breaks for other programs.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\nb"));
    }

    // Regression: Copy and Cut put the program's CR LF breaks on the desktop's clipboard,
    // where other programs expect LF. They get LF now, and a paste in Tavo still gives back
    // exactly what was copied, a lone CR or LF of a file kept with mixed breaks included.
    void copyGivesOtherProgramsLfBreaks_data() {
        // Only CR LF pairs turn into LF. A lone CR or a lone LF passes through unchanged. For
        // example, "\ra\r\nb\n" changes only its middle pair.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("desktop"); // what other programs read
        QTest::newRow("CR LF") << "a\r\nb\r\n"
                               << "a\nb\n";
        QTest::newRow("no break") << "ab"
                                  << "ab";
        QTest::newRow("lone LF") << "a\nb"
                                 << "a\nb";
        QTest::newRow("CR LF and lone LF") << "a\r\nb\nc"
                                           << "a\nb\nc";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\rb";
        QTest::newRow("lone CR, then lone LF") << "a\rb\nc"
                                               << "a\rb\nc";
        QTest::newRow("all three") << "\ra\r\nb\n"
                                   << "\ra\nb\n";
    }
    void copyGivesOtherProgramsLfBreaks() {
        QFETCH(QString, selected);
        QFETCH(QString, desktop);
        // Copy and cut each get a fresh window. Wrapping the selection in angle brackets puts it
        // at offset 1, with fixed characters on both sides of any break at its edges.
        for (const Qt::Key key : {Qt::Key_C, Qt::Key_X}) {
            Window w;
            const QString text = "<" + selected + ">";
            w.setText(text, 1, int(selected.size()));
            QTest::keyClick(w.view(), key, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), desktop);
            // The clipboard history keeps the program's own text.
            const clsTuple& history = w.window.logic().clips.tpClipboard;
            QCOMPARE(history.GetTupleByID(history.TupleCount()), selected);
            // Pasting at the end takes the text from the history, not from the desktop's LF form.
            // In the CR LF row, a cut leaves "<>", and the paste then gives "<>a\r\nb\r\n" with
            // the CR LF pairs intact.
            w.editor().setSelStart(w.editor().textLength());
            QTest::keyClick(w.view(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(w.editor().text(), (key == Qt::Key_C ? text : QString("<>")) + selected);
        }
    }

    void tabKeysIndent() {
        Window w;
        // The selection runs from offset 5, inside l2, for 4 characters, to offset 9, inside l3.
        // Tab indents both lines whole, and the selection grows to cover them: it starts at 4 and
        // spans "\tl2\r\n\tl3", 8 characters.
        w.setText("l1\r\nl2\r\nl3", 5, 4);
        QTest::keyClick(w.view(), Qt::Key_Tab);
        QCOMPARE(w.editor().text(), QString("l1\r\n\tl2\r\n\tl3"));
        QCOMPARE(w.editor().selStart(), 4);
        QCOMPARE(w.editor().selLength(), 8);
        QTest::keyClick(w.view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.editor().text(), QString("l1\r\nl2\r\nl3"));
        w.editor().setSelStart(0);
        QTest::keyClick(w.view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.editor().text(), QString("\tl1\r\nl2\r\nl3"));
        // The menu item, which has no shortcut of its own, indents the caret's line by one more
        // tab.
        w.window.menus().mnuIndentIncrease->trigger();
        QCOMPARE(w.editor().text(), QString("\t\tl1\r\nl2\r\nl3"));
    }

    // With the focus in another text field of the window, the clipboard and Delete keys
    // work there and leave the document alone.
    void keysStayWithAnotherFocusedField() {
        Window w;
        w.setText("abc", 1, 1);
        // The field is parented to the central widget, so the window deletes it with itself.
        auto* field = new QLineEdit(QStringLiteral("xyz"), w.window.centralWidget());
        field->show();
        field->setFocus();
        // Focus arrives through the event loop, so QTRY_VERIFY waits for it instead of checking
        // once.
        QTRY_VERIFY(field->hasFocus());
        field->setCursorPosition(0);
        // Delete at the start removes x. Ctrl+A then selects "yz" in the field, and Ctrl+X cuts it
        // to the clipboard. The document keeps its text and its one-character selection.
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QString("yz"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QString("yz"));
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QCOMPARE(w.editor().text(), QString("abc"));
        QCOMPARE(w.editor().selLength(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("yz"));
    }

    void editMenuEnabling() {
        Window w;
        MainMenus& m = w.window.menus();
        QGuiApplication::clipboard()->clear();
        w.setText("abc");
        // The signals are emitted by hand, so the enabling code runs without the menu being
        // opened. With no selection and an empty clipboard, Cut, Copy and Paste are off, while
        // Delete, Select All and Copy To stay on. aboutToHide turns Cut back on.
        emit m.mnuEdit->aboutToShow();
        QVERIFY(!m.mnuEditCut->isEnabled());
        QVERIFY(!m.mnuEditCopy->isEnabled());
        QVERIFY(!m.mnuEditPaste->isEnabled());
        QVERIFY(m.mnuEditDelete->isEnabled());
        QVERIFY(m.mnuEditSelectAll->isEnabled());
        QVERIFY(m.mnuCopyTo->isEnabled());
        emit m.mnuEdit->aboutToHide();
        QVERIFY(m.mnuEditCut->isEnabled());
        QGuiApplication::clipboard()->setText("x");
        // With a clipboard text and a two-character selection, Cut, Copy and Paste all turn on.
        w.editor().setSelLength(2);
        emit m.mnuEdit->aboutToShow();
        QVERIFY(m.mnuEditCut->isEnabled());
        QVERIFY(m.mnuEditCopy->isEnabled());
        QVERIFY(m.mnuEditPaste->isEnabled());
        emit m.mnuEdit->aboutToHide();
    }

    void longTransformRunsAside() {
        Window w;
        MainMenus& m = w.window.menus();
        EditCommands& edit = w.window.logic().edit;
        // A threshold of zero sends even this seven-character text down the aside path.
        edit.setAsyncThreshold(0);
        w.setText("c\r\nb\r\na");
        QSignalSpy done(&edit, &EditCommands::transformFinished);
        m.mnuSortLines->trigger();
        // The finished signal may already have fired during trigger(). Only if it has not is the
        // Text menu checked to be disabled while the work runs, followed by a wait of up to five
        // seconds.
        if (done.isEmpty()) {
            QVERIFY(!m.mnuFunct->menuAction()->isEnabled());
            QVERIFY(done.wait(5000));
        }
        // The signal's first argument is true on success. Afterwards the Text menu is enabled
        // again, and a single Undo brings back the unsorted lines.
        QCOMPARE(done.first().at(0).toBool(), true);
        QVERIFY(m.mnuFunct->menuAction()->isEnabled());
        QCOMPARE(w.editor().text(), QString("a\r\nb\r\nc"));
        m.mnuUndo->trigger();
        QCOMPARE(w.editor().text(), QString("c\r\nb\r\na"));
    }

    // A switch of tabs while a transform runs aside does not lose its result: it goes to
    // the document it started in, and the tab in view stays as it is.
    void longTransformKeepsItsResultAcrossTabs() {
        Window w;
        MainMenus& m = w.window.menus();
        EditCommands& edit = w.window.logic().edit;
        QTabBar* tabs = w.window.tabBar();
        w.setText("c\r\nb\r\na");
        // The new file opens a second tab, so with exactly two tabs the other index is 1 minus
        // this one. If the new tab is at 1, the sorted document is at 0. Its caret at 2 is checked
        // later, to show the tab in view was left alone.
        m.mnuFileNew->trigger();
        w.setText("other", 2);
        QCOMPARE(tabs->count(), 2);
        const int other = tabs->currentIndex();
        const int sorted = 1 - other;
        tabs->setCurrentIndex(sorted);
        QCOMPARE(w.editor().text(), QString("c\r\nb\r\na"));
        edit.setAsyncThreshold(0);
        QSignalSpy done(&edit, &EditCommands::transformFinished);
        m.mnuSortLines->trigger();
        QVERIFY(done.isEmpty()); // the result comes through the event loop, after the switch
        tabs->setCurrentIndex(other);
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toBool(), true);
        QCOMPARE(tabs->currentIndex(), other);
        QCOMPARE(w.editor().text(), QString("other"));
        QCOMPARE(w.editor().selStart(), 2);
        // Back in its own tab, the document shows the sorted lines, and its undo history holds the
        // sort.
        tabs->setCurrentIndex(sorted);
        QCOMPARE(w.editor().text(), QString("a\r\nb\r\nc"));
        m.mnuUndo->trigger();
        QCOMPARE(w.editor().text(), QString("c\r\nb\r\na"));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
