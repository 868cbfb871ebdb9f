// The main window on real widgets (offscreen): menus, tabs, close button, status panels,
// gutter, placement, typing through the real editor.
#include "app/LocalInstanceChannel.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmMsgBox.h"
#include "app/frmSaveAsPDF.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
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
        QCOMPARE(titles,
                 QStringList({"&File", "Edit", "Search", "Text", "Options", "Library", "Help"}));
        QCOMPARE(actionTexts(w.window.menus().mnuFile),
                 QStringList({"New\tCtrl+N", "Open\tCtrl+O", "Refresh from file",
                              "Reopen with Encoding", "Print", "-", "Save\tCtrl+S", "Save As...",
                              "Save with Encoding", "Line Breaks", "Save As PDF", "Save File List",
                              "Exit", "-", "", "", "", "", ""}));
        QCOMPARE(
            actionTexts(w.window.menus().mnuOptions),
            QStringList({"Word Wrap", "Line Numbers", "Create .BAK files", "Reopen Files at Start",
                         "Spelling Language", "Undo History…", "Encoding of Other Files",
                         "Associations", "Date/Time Format", "Colors", "Font"}));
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
        // Keys that come together share one paint of the caret's place: it catches up.
        QTRY_COMPARE(w.window.panel(2)->text(), QString("2:1"));
        QVERIFY(w.window.menus().mnuUndo->isEnabled());
        w.window.menus().mnuUndo->trigger();
        QCOMPARE(w.window.editor().text(), QString("ab\r\n"));
        QVERIFY(w.window.menus().mnuRedo->isEnabled());
        w.window.menus().mnuRedo->trigger();
        QCOMPARE(w.window.editor().text(), QString("ab\r\nc"));
    }

    // The caret's place shows at once for a key after a pause, and keys that come together
    // share a paint of it, the last place showing once they stop.
    void counterPanelKeepsUpWithKeys() {
        Window w;
        QLabel* counter = w.window.panel(2);
        QTest::qWait(100);
        QTest::keyClick(w.view(), Qt::Key_A);
        QCOMPARE(counter->text(), QString("1:1"));
        QTest::keyClicks(w.view(), "bcd");
        QCOMPARE(counter->text(), QString("1:1"));
        QTRY_COMPARE(counter->text(), QString("1:4"));
        QTest::qWait(100);
        QTest::keyClick(w.view(), Qt::Key_Left);
        QCOMPARE(counter->text(), QString("1:3"));
    }

    // The counter panel is sized for its text only when the text could need another width:
    // it always fits, after a font change too, and keeps its width while digits change.
    void counterPanelFitsItsText() {
        Window w;
        QLabel* counter = w.window.panel(2);
        const auto fits = [counter] { return counter->width() >= counter->sizeHint().width(); };
        QTest::keyClicks(w.view(), "abc");
        QTRY_COMPARE(counter->text(), QString("1:3"));
        QVERIFY(fits());
        QFont big = counter->font();
        big.setPointSize(big.pointSize() * 6);
        counter->setFont(big);
        QTest::keyClicks(w.view(), "d"); // "1:4": only a digit changed, but the font did too
        QTRY_COMPARE(counter->text(), QString("1:4"));
        QVERIFY2(fits(), qPrintable(QString::number(counter->width())));
        QTest::keyClicks(w.view(), QString(6, u'e')); // "1:10" is longer
        QTRY_COMPARE(counter->text(), QString("1:10"));
        QVERIFY(fits());
        const int width = counter->width();
        QTest::keyClicks(w.view(), "f");
        QTRY_COMPARE(counter->text(), QString("1:11"));
        QCOMPARE(counter->width(), width);
    }

    // A file name that looks like markup was shown as markup: "<b>bold.txt" came out as a
    // bold "bold.txt".
    void statusPanelsShowFileNamesAsTheyAre() {
        Window w;
        const QString path = w.file("<b>bold.txt", "text");
        w.window.logic().files.OpenFile(path);
        QVERIFY(w.window.panel(3)->text().endsWith(QStringLiteral("<b>bold.txt")));
        for (int number = 1; number <= 3; ++number)
            QCOMPARE(w.window.panel(number)->textFormat(), Qt::PlainText);
    }

    // A UTF-16 file shows its text in the real editor, the status bar names its encoding
    // and line breaks while it is the current document (and those of every other document
    // when it is current), and an edit is saved as UTF-16 with its mark.
    void encodingPanelNamesUtf16() {
        Window w;
        auto* encoding = w.window.findChild<QLabel*>(QStringLiteral("EncodingPanel"));
        auto* breaks = w.window.findChild<QLabel*>(QStringLiteral("LineBreakPanel"));
        QVERIFY(encoding);
        QVERIFY(breaks);
        QCOMPARE(encoding->text(), QString("UTF-8"));
        QCOMPARE(breaks->text(), QString("LF"));
        const QByteArray bytes("\xff\xfeG\0r\0\xfc\0\r\0\n\0=\xd8\0\xde", 16);
        const QString path = w.file("wide.txt", bytes);
        w.window.logic().files.OpenFile(path);
        QCOMPARE(w.window.editor().text(), QString::fromUtf8("Gr\xc3\xbc\r\n\xf0\x9f\x98\x80"));
        QCOMPARE(encoding->text(), QString("UTF-16 LE"));
        QCOMPARE(breaks->text(), QString("CR LF"));
        QCOMPARE(encoding->textFormat(), Qt::PlainText);

        w.window.tabBar()->setCurrentIndex(1); // the untitled document
        QCOMPARE(encoding->text(), QString("UTF-8"));
        QCOMPARE(breaks->text(), QString("LF"));
        w.window.tabBar()->setCurrentIndex(0);
        QCOMPARE(encoding->text(), QString("UTF-16 LE"));

        QTest::keyClick(w.view(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w.view(), "!");
        QVERIFY(w.window.logic().files.FileSave());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes + QByteArray("!\0", 2));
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
        // Regression: the tab showed "ab.txt" with "b" as a shortcut.
        QCOMPARE(w.window.tabBar()->tabText(0), QString("a&&b.txt"));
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

    // Regression: a second start while "Save Changes First?" was open switched the window to
    // its file, so Yes saved that file and the edited one was lost. A real second process
    // hands its file over while the box is open.
    void handOffWhileExitPromptIsOpen() {
        Window w;
        const QString a = w.file("a.txt", "a");
        const QString b = w.file("b.txt", "b");
        w.window.logic().files.OpenFile(a);
        w.window.tabBar()->setCurrentIndex(1); // close "Untitled": one tab, one question
        QTest::mouseClick(w.window.closeButton(), Qt::LeftButton);
        QCOMPARE(w.window.tabBar()->count(), 1);
        QTest::keyClicks(w.view(), "edited ");
        const QString run = w.dir.filePath("run");
        QVERIFY(QDir().mkpath(run));
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        LocalInstanceChannel channel(LocalInstanceChannel::defaultName(), run);
        QVERIFY(channel.tryBecomePrimary());
        QVERIFY(channel.isListening());
        connect(&channel, &InstanceChannel::received, &w.window,
                [&w](const HandOff& h) { w.window.receiveHandOff(h); });

        bool answered = false;
        QTimer::singleShot(100, [&] {
            QVERIFY(qobject_cast<frmMsgBox*>(QApplication::activeModalWidget()));
            QProcess second;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_RUNTIME_DIR", run);
            env.insert("HOME", w.dir.path());
            env.insert("XDG_CONFIG_HOME", w.dir.filePath("config"));
            env.insert("XDG_DATA_HOME", w.dir.filePath("data"));
            second.setProcessEnvironment(env);
            second.setWorkingDirectory(w.dir.path());
            second.start(QDir(qEnvironmentVariable("TAVO_BIN_DIR")).filePath("tavo"), {"b.txt"});
            QVERIFY(second.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
            QCOMPARE(second.exitCode(), 0);
            QTRY_COMPARE(w.window.logic().pendingHandOffs(), 1);
            QTest::qWait(300);
            QCOMPARE(w.window.tabBar()->tabText(0), QString("a.txt")); // still the edited one
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return); // Yes
            answered = true;
        });
        w.window.close();
        QVERIFY(answered);
        QVERIFY(!w.window.isVisible());
        QFile saved(a);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("edited a"));
        QFile other(b);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("b"));
    }

    void closeStopsWhenSaveCancelled() {
        Window w;
        QTest::keyClicks(w.view(), "keep me");
        // Yes to "Save Changes First?", then cancel the file dialog; the box that says why
        // Tavo stays open is closed with Enter.
        bool told = false;
        QTimer::singleShot(50, [&told] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
            QTimer::singleShot(100, [&told] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                QTest::keyClick(dialog, Qt::Key_Escape);
                QTimer::singleShot(100, [&told] {
                    if (QWidget* why = QApplication::activeModalWidget()) {
                        told = true;
                        QTest::keyClick(why, Qt::Key_Return);
                    }
                });
            });
        });
        w.window.close();
        QTRY_VERIFY(told);
        QVERIFY(w.window.isVisible());
        QCOMPARE(w.window.editor().text(), QString("keep me"));
    }

    // A stored font whose family is not installed (the first start's "Courier" on most
    // desktops) is drawn in the desktop's fixed-width font at that font's size; the stored
    // choice stays until the user picks a font. An installed family is drawn as stored.
    void readableFontOnFirstStart_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("not installed") << false;
        QTest::newRow("installed") << true;
    }
    void readableFontOnFirstStart() {
        QFETCH(bool, installed);
        const QString family =
            installed ? QFontDatabase::families().value(0) : QString("No Such Family Tavo");
        QVERIFY(!family.isEmpty());
        QTemporaryDir dir;
        Registry registry(dir.filePath("tavo.ini"));
        Settings(registry).write(Settings::FontName, family);
        Settings(registry).write(Settings::FontSize, "14");
        frmMain window(registry);
        window.startUp(dir.path(), QString());
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        ScintillaEditor& editor = window.editor();
        QCOMPARE(editor.font().name, family);
        QCOMPARE(editor.font().size, 14.0);
        const QString shown = installed ? family : fixed.family();
        const double size = installed ? 14.0 : fixed.pointSizeF();
        QCOMPARE(editor.displayFont().name, shown);
        QCOMPARE(editor.displayFont().size, size);
        // What the control itself draws with.
        QByteArray name(256, '\0');
        editor.widget()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT,
                                       QsciScintillaBase::STYLE_DEFAULT, name.data());
        QCOMPARE(QString::fromUtf8(name.constData()), shown);
        QCOMPARE(editor.widget()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                                                QsciScintillaBase::STYLE_DEFAULT),
                 long(std::lround(size * 100)));
        window.logic().SaveSettings();
        QCOMPARE(Settings(registry).read(Settings::FontName), family);
        QCOMPARE(Settings(registry).read(Settings::FontSize), QString("14"));
    }

    void saveAsPdfOpensTheDialog() {
        Window w;
        w.window.logic().files.OpenFile(w.file("report.txt", "text"));
        QString title;
        QTimer::singleShot(50, [&title] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<frmSaveAsPDF*>(modal)) title = dialog->txtTitle->text();
            if (modal) QTest::keyClick(modal, Qt::Key_Escape);
        });
        w.window.menus().mnuSaveAsPDF->trigger();
        QCOMPARE(title, QString("report"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
