// Options > "Reopen Files at Start" in the real window (offscreen): a normal exit and a
// plain start bring back the files in their tab order, the current tab, and each caret,
// selection and first visible line.
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavo;

namespace {
// A selection from (lineFrom, indexFrom) to (lineTo, indexTo) plus the first visible line; when
// both ends are equal it stands for a bare caret, and expect then reads the caret position instead
// of the selection.
struct Place {
    int lineFrom, indexFrom, lineTo, indexTo, firstLine;
};

class TestReopenFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString& name) {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        for (int i = 1; i <= 200; ++i)
            f.write(name.toUtf8() + " line " + QByteArray::number(i) + "\n");
        return f.fileName();
    }
    // The session file is moved into the temporary folder before startUp, so the first run's close
    // writes it and the second run's start reads it there; the QVERIFY sits in a lambda because on
    // failure it returns void, which this pointer-returning function can't.
    std::unique_ptr<frmMain> start(Registry& registry, const QString& commandLine) {
        auto window = std::make_unique<frmMain>(registry);
        window->logic().session.setFile(m_dir.filePath("state/session"));
        window->startUp(m_dir.path(), commandLine);
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return window;
    }
    // The tab is switched first so the selection and scroll go to that tab's document; the first
    // visible line is set after the selection, because setting the selection may scroll the view.
    static void place(frmMain& w, int tab, const Place& p) {
        w.tabBar()->setCurrentIndex(tab);
        QsciScintilla* view = w.editor().widget();
        view->setSelection(p.lineFrom, p.indexFrom, p.lineTo, p.indexTo);
        view->setFirstVisibleLine(p.firstLine);
    }
    // With no selection getSelection has nothing to report, so for a caret-only Place the caret
    // position is read and copied to both ends.
    static void expect(frmMain& w, int tab, const Place& p) {
        w.tabBar()->setCurrentIndex(tab);
        QsciScintilla* view = w.editor().widget();
        int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
        view->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (p.lineFrom == p.lineTo && p.indexFrom == p.indexTo) {
            view->getCursorPosition(&lineFrom, &indexFrom);
            lineTo = lineFrom;
            indexTo = indexFrom;
        }
        QCOMPARE(QList<int>({lineFrom, indexFrom, lineTo, indexTo}),
                 QList<int>({p.lineFrom, p.indexFrom, p.lineTo, p.indexTo}));
        QCOMPARE(view->firstVisibleLine(), p.firstLine);
    }

private slots:
    void reopensAfterNormalExit() {
        const QString a = file("a.txt"), b = file("b.txt"), c = file("c.txt");
        // pa and pc are carets and pb spans three lines; each file gets a different first visible
        // line, so a restore into the wrong tab fails.
        const Place pa{50, 3, 50, 3, 40}, pb{120, 0, 122, 4, 110}, pc{7, 2, 7, 2, 0};
        Registry registry(m_dir.filePath("tavo.ini"));
        {
            auto w = start(registry, QString());
            // Opened as c, b, a, the tabs read a.txt, b.txt, c.txt from the left, with the start's
            // Untitled tab left at index 3.
            for (const QString& name : {c, b, a})
                w->logic().files.OpenFile(name);
            w->logic().docs.SwitchToDocument(w->logic().docs.FindOpenDocument(a));
            // The start's own tab: untitled documents are not part of it.
            QCOMPARE(w->tabBar()->tabText(3), QString("Untitled"));
            QCOMPARE(w->tabBar()->count(), 4); // a.txt b.txt c.txt from the left
            QVERIFY(!w->menus().mnuReopenFiles->isChecked());
            // Triggering the unchecked item checks it and writes ReopenFiles as "True" at once,
            // before any exit.
            w->menus().mnuReopenFiles->trigger();
            QVERIFY(w->menus().mnuReopenFiles->isChecked());
            QCOMPARE(Settings(registry).read(Settings::ReopenFiles), QString("True"));
            place(*w, 0, pa);
            place(*w, 2, pc);
            place(*w, 1, pb); // b.txt stays current
            QVERIFY(w->close());
        }
        QVERIFY(QFile::exists(m_dir.filePath("state/session")));

        // Same registry, so the new window sees ReopenFiles set; an empty command line makes this
        // a plain start.
        auto w = start(registry, QString());
        QTabBar* tabs = w->tabBar();
        // Three tabs: the Untitled document is not brought back.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
                 QStringList({"a.txt", "b.txt", "c.txt"}));
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(w->logic().docs.gCurrentFile, b);
        expect(*w, 1, pb);
        expect(*w, 0, pa);
        expect(*w, 2, pc);
        QVERIFY(w->menus().mnuReopenFiles->isChecked());
        // Switching tabs also moves gCurrentFile, here from b to a.
        w->tabBar()->setCurrentIndex(0);
        QCOMPARE(w->logic().docs.gCurrentFile, a);
        QVERIFY(w->close());
    }
};
} // namespace

QTEST_MAIN(TestReopenFiles)
#include "tst_reopenfiles.moc"
