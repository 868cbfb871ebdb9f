// The clip-library panel, its "Library" menu and the clip editor on real widgets
// (offscreen), inside the main window.
#include "app/ClipPanel.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmClipLib.h"
#include "app/frmMain.h"
#include "cliplib/ClipLibrary.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tavo;

namespace {
// A main window on a temporary data folder, with optional .lib files written before start-up and
// shown before each test.
struct Window {
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir exists before data, registry and window use
    // its paths.
    QString data = dir.filePath("data");
    Registry registry{dir.filePath("tavo.ini")};
    frmMain window{registry};

    // Keys are file names and values are their bytes; they are written before setDataFolder and
    // startUp so the panel finds them at start.
    explicit Window(const QMap<QString, QByteArray>& libraries = {}) {
        QDir().mkpath(data);
        for (auto it = libraries.begin(); it != libraries.end(); ++it)
            writeFile(data + "/" + it.key(), it.value());
        window.setDataFolder(data);
        window.startUp(dir.path(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray library(const QString& name) const {
        QFile f(data + "/" + name);
        // "<missing>" makes an absent file compare unequal to any expected content, including
        // empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    ClipPanel& panel() { return window.clipPanel(); }
    MainMenus& menus() { return window.menus(); }
    // setCurrentIndex does not emit activated, so it is emitted by hand to act like a user's pick.
    void choose(const QString& entry) {
        QComboBox* combo = panel().cmbClipLib;
        const int index = combo->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QStringList listed() const {
        QStringList out;
        // const_cast is needed because panel() is not const.
        QListWidget* list = const_cast<Window*>(this)->panel().lstClipLib;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void doubleClick(const QString& item) {
        QListWidget* list = panel().lstClipLib;
        const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(item));
        // A single click selects the item first; then the double-click lands on the centre of the
        // same item.
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// Answers the next clip editor that opens: fills in name and text and presses OK, or
// presses Cancel when name is null. Records what the editor was opened with.
struct ClipEditorAnswer {
    QString openedName;
    QString openedText;
    bool seen = false;
    void answer(const QString& name, const QString& text, bool ok = true) {
        // singleShot(0) queues the answer, so it runs inside the modal dialog's event loop once
        // the triggering call has opened it and blocked.
        QTimer::singleShot(0, [=, this] {
            auto* dialog = qobject_cast<frmClipLib*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            openedName = dialog->txtClipName->text();
            openedText = dialog->txtClipText->toPlainText();
            dialog->txtClipName->setText(name);
            dialog->txtClipText->setPlainText(text);
            // ok, not name, chooses between OK and Cancel.
            QTest::mouseClick(ok ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
    }
};
} // namespace

class TestClipPanel : public QObject {
    Q_OBJECT
private slots:
    void startsCollapsed() {
        // "<@#$%>" separates a clip's name from its text. Only html appears after "<clipboard>",
        // so the empty DEFAULT.lib is not listed.
        Window w({{"html.lib", "p<@#$%>x\r\n"}, {"DEFAULT.lib", ""}});
        ClipPanel& p = w.panel();
        QCOMPARE(p.objectName(), QString("fraClipLib"));
        // Widths follow 15 twips per pixel: 360 / 15 = 24.
        QCOMPARE(p.width(), 24); // 360 twips
        QCOMPARE(p.cmdClipLib->toolTip(), QString("Show Clip Library"));
        QVERIFY(!p.cmdClipLib->icon().isNull());
        QVERIFY(!p.cmbClipLib->isVisible());
        QCOMPARE(p.cmbClipLib->count(), 2);
        QCOMPARE(p.cmbClipLib->itemText(0), QString("<clipboard>"));
        QCOMPARE(p.cmbClipLib->itemText(1), QString("html"));
        QCOMPARE(p.cmbClipLib->currentText(), QString("<clipboard>"));
        QCOMPARE(p.cmbClipLib->toolTip(), QString("Select Clip Library"));
        QCOMPARE(p.lblClipLib->text(), QString("Clip Library"));
        QVERIFY(p.lblClipLib->font().bold());
        // The panel sits at the right edge of the window.
        QCOMPARE(p.mapTo(&w.window, QPoint(p.width(), 0)).x(), w.window.centralWidget()->width());
    }

    void toggle() {
        Window w;
        ClipPanel& p = w.panel();
        // The collapsed arrow is kept so the test can check that the icon changes on expanding.
        const QImage collapsedArrow = p.cmdClipLib->icon().pixmap(16).toImage();
        QTest::mouseClick(p.cmdClipLib, Qt::LeftButton);
        // 2500 / 15 = 166.7, rounded to 167.
        QCOMPARE(p.width(), 167); // 2500 twips
        QCOMPARE(p.cmdClipLib->toolTip(), QString("Hide Clip Library"));
        QVERIFY(p.cmdClipLib->icon().pixmap(16).toImage() != collapsedArrow);
        QVERIFY(p.cmbClipLib->isVisible());
        QVERIFY(p.lstClipLib->isVisible());
        // QTRY_ waits because the focus arrives through the event loop.
        QTRY_VERIFY(p.cmbClipLib->hasFocus());
        QVERIFY(p.lstClipLib->geometry().bottom() <= p.height());
        QVERIFY(p.lstClipLib->geometry().top() > p.cmbClipLib->geometry().bottom());
        QTest::mouseClick(p.cmdClipLib, Qt::LeftButton);
        QCOMPARE(p.width(), 24);
        QCOMPARE(p.cmdClipLib->toolTip(), QString("Show Clip Library"));
        QTRY_VERIFY(w.window.editor().widget()->hasFocus());
    }

    void libraryMenu() {
        Window w({{"a.lib", "k<@#$%>v\r\n"}});
        MainMenus& m = w.menus();
        QStringList titles;
        for (QAction* a : w.window.menuBar()->actions())
            titles << a->text();
        // Library comes directly after Options in the menu bar.
        QVERIFY(titles.indexOf("Library") == titles.indexOf("Options") + 1);
        QStringList items;
        for (QAction* a : m.mnuClipLib->actions())
            items << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(items, QStringList({"Create New Library", "Delete Library", "-", "Add Clip",
                                     "Edit Clip", "Delete Clip"}));
        auto enabled = [&m] {
            return QList<bool>{m.mnuClipLibNewLib->isEnabled(), m.mnuClipLibDelete->isEnabled(),
                               m.mnuClipLibAddClip->isEnabled(), m.mnuClipLibEditClip->isEnabled(),
                               m.mnuClipLibDeleteClip->isEnabled()};
        };
        // With "<clipboard>" chosen, the library actions stay enabled and the three clip actions
        // do not.
        QCOMPARE(enabled(), QList<bool>({true, true, false, false, false}));
        w.choose("a");
        QCOMPARE(enabled(), QList<bool>({true, true, true, true, true}));
        w.choose("<clipboard>");
        QCOMPARE(enabled(), QList<bool>({true, true, false, false, false}));
    }

    void popupOverList() {
        Window w;
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        QListWidget* list = w.panel().lstClipLib;
        // A right-button release over the list opens the Library menu as a popup; it is hidden
        // after so it does not stay open.
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QTRY_VERIFY(w.menus().mnuClipLib->isVisible());
        w.menus().mnuClipLib->hide();
    }

    void doubleClickInserts() {
        // Each record is name, separator, text, then CRLF. The clip "b" wraps the selection
        // through <%SEL%>: selecting "word" at 4 for 4 gives "one <b>word</b>".
        Window w({{"html.lib", "b<@#$%><b><%SEL%></b>\r\nA<@#$%>1\r\n"}});
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        w.choose("html");
        QCOMPARE(w.listed(), QStringList({"A", "b"}));
        ScintillaEditor& editor = w.window.editor();
        editor.setText("one word");
        editor.setSelStart(4);
        editor.setSelLength(4);
        w.doubleClick("b");
        QCOMPARE(editor.text(), QString("one <b>word</b>"));
    }

    void historyFromCopies() {
        Window w;
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        // The "<clipboard>" entry lists recorded copies under their first line, in recording
        // order. Inserting one puts back its full text, CRLF included.
        w.window.logic().clips.recordCopied("first\r\nline");
        w.window.logic().clips.recordCopied("second");
        QCOMPARE(w.listed(), QStringList({"first", "second"}));
        QCOMPARE(w.panel().lstClipLib->currentRow(), 0);
        ScintillaEditor& editor = w.window.editor();
        editor.setText("");
        w.doubleClick("first");
        QCOMPARE(editor.text(), QString("first\r\nline"));
    }

    void copyFromTheEditMenu() {
        Window w;
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        ScintillaEditor& editor = w.window.editor();
        // The window and editor need the focus so that Copy and Cut act on the editor's selection.
        w.window.activateWindow();
        editor.widget()->setFocus();
        QTRY_VERIFY(editor.widget()->hasFocus());
        editor.setText("alpha beta");
        editor.setSelStart(6);
        editor.setSelLength(4);
        w.menus().mnuEditCopy->trigger();
        QCOMPARE(w.listed(), QStringList{"beta"});
        editor.setSelStart(0);
        editor.setSelLength(5);
        // Cut removes "alpha", leaving " beta", and adds "alpha" to the history alongside "beta".
        w.menus().mnuEditCut->trigger();
        QCOMPARE(w.listed(), QStringList({"alpha", "beta"}));
        QCOMPARE(editor.text(), QString(" beta"));
    }

    // Regression: with the focus in the library chooser, which does not take Ctrl+C, Copy
    // forwarded the key to it, the key came back to Copy's shortcut and was forwarded
    // again until the stack ran out.
    void copyWithFocusInChooserEnds() {
        Window w;
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        w.window.activateWindow();
        w.panel().cmbClipLib->setFocus();
        QTRY_VERIFY(w.panel().cmbClipLib->hasFocus());
        w.menus().mnuEditCopy->trigger();
        // The test passes if this key click returns; the focus must then still be in the chooser.
        QTest::keyClick(w.panel().cmbClipLib, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(w.panel().cmbClipLib->hasFocus());
    }

    void addClipThroughTheEditor() {
        Window w({{"a.lib", ""}});
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        w.choose("a");
        ScintillaEditor& editor = w.window.editor();
        editor.setText("pick me");
        editor.setSelStart(0);
        editor.setSelLength(4);
        ClipEditorAnswer dialog;
        // The answer is queued before the trigger because the trigger blocks while the editor is
        // open.
        dialog.answer("name", "line 1\nline 2");
        w.menus().mnuClipLibAddClip->trigger();
        QVERIFY(dialog.seen);
        QCOMPARE(dialog.openedName, QString("pick"));
        QCOMPARE(dialog.openedText, QString("pick"));
        // The editor opens with the selection "pick" as both name and text. A line break is saved
        // as {CRLF} inside the record, which ends with a real CRLF.
        QCOMPARE(w.library("a.lib"), QByteArray("name<@#$%>line 1{CRLF}line 2\r\n"));
        QCOMPARE(w.listed(), QStringList{"name"});
    }

    void editClipCancelled() {
        Window w({{"a.lib", "k<@#$%>one{CRLF}two\r\n"}});
        QTest::mouseClick(w.panel().cmdClipLib, Qt::LeftButton);
        w.choose("a");
        w.panel().lstClipLib->setCurrentRow(0);
        ClipEditorAnswer dialog;
        // The stored {CRLF} shows as a line break in the editor, and Cancel leaves the file's
        // bytes as they were.
        dialog.answer("other", "x", false);
        w.menus().mnuClipLibEditClip->trigger();
        QVERIFY(dialog.seen);
        QCOMPARE(dialog.openedName, QString("k"));
        QCOMPARE(dialog.openedText, QString("one\ntwo"));
        QCOMPARE(w.library("a.lib"), QByteArray("k<@#$%>one{CRLF}two\r\n"));
    }

    void clipEditorLayout() {
        frmClipLib dialog;
        QCOMPARE(dialog.windowTitle(), QString("Clip Library"));
        // A tool window without minimise or maximise buttons, at a fixed size.
        QVERIFY(dialog.windowFlags() & Qt::Tool);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // 5220 / 15 = 348.
        QCOMPARE(dialog.width(), 348); // 5220 twips
        QCOMPARE(dialog.cmdOK->text(), QString("OK"));
        QCOMPARE(dialog.cmdCancel->text(), QString("Cancel"));
        // OK sits to the right of Cancel.
        QVERIFY(dialog.cmdOK->x() > dialog.cmdCancel->x());
        QVERIFY(dialog.cmdOK->geometry().bottom() < dialog.height());
        QCOMPARE(dialog.txtClipText->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    void libraryFollowsTheTab() {
        Window w({{"html.lib", "p<@#$%>x\r\n"}});
        QFile page(w.dir.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // Opening a .html file switches the chooser to the html library and lists its clips.
        w.window.logic().files.OpenFile(page.fileName());
        QCOMPARE(w.panel().cmbClipLib->currentText(), QString("html"));
        QCOMPARE(w.listed(), QStringList{"p"});
    }
};

QTEST_MAIN(TestClipPanel)
#include "tst_clippanel.moc"
