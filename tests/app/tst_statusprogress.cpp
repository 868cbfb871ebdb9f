// Long work run through the window's UI port: nothing shows for quick work, and slow work
// gets a progress panel with Cancel in the status bar while the rest of the window takes
// no input.
#include "MainWindowFixture.h"
#include "app/QtUi.h"
#include "app/ScintillaEditor.h"
#include "app/StatusProgress.h"
#include "core/Progress.h"

#include <Qsci/qsciscintilla.h>

#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <atomic>
#include <thread>

using namespace tavo;

class TestStatusProgress : public QObject {
    Q_OBJECT
private slots:
    void quickWorkRunsWithoutEvents() {
        MainWindowFixture f;
        QtUi ui(&f.window);
        bool eventRan = false;
        QTimer::singleShot(0, &f.window, [&] { eventRan = true; });
        Progress progress;
        bool worked = false;
        ui.runWithProgress("Opening x", progress, [&] { worked = true; });
        QVERIFY(worked);
        // Nothing ran in between: a quick open stays one step for the rest of the program.
        QVERIFY(!eventRan);
        QVERIFY(!f.window.findChild<StatusProgress*>());
    }

    void slowWorkShowsProgressAndCancels() {
        MainWindowFixture f;
        QtUi ui(&f.window);
        ScintillaEditor& editor = f.window.editor();
        const QString before = editor.text();
        Progress progress;
        progress.total = 1000;
        std::atomic<bool> sawCancel = false;

        bool panelSeen = false, inStatusBar = false;
        int percentShown = -1;
        QTimer::singleShot(Progress::ShowAfterMs + 300, &f.window, [&] {
            auto* panel = f.window.findChild<StatusProgress*>();
            if (!panel) return;
            panelSeen = panel->isVisible();
            inStatusBar = f.window.statusBar()->isAncestorOf(panel);
            percentShown = panel->findChild<QProgressBar*>()->value();
            // Keys meant for the text are dropped while the work runs.
            QTest::keyClick(f.window.windowHandle(), Qt::Key_Q);
            // Regression: the click went to the window first and was dropped there, so the
            // button never saw it. It is sent the way the window system sends it.
            QPushButton* cancel = panel->cancelButton();
            QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(&f.window, cancel->rect().center()));
        });
        ui.runWithProgress("Opening big.txt", progress, [&] {
            progress.done = 250;
            // Gives up after ten seconds, so a Cancel that never arrives fails the test.
            for (int i = 0; i < 2000 && !progress.cancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sawCancel = progress.cancelled();
        });
        QVERIFY(panelSeen);
        QVERIFY(inStatusBar);
        QCOMPARE(percentShown, 25);
        QVERIFY(sawCancel);
        QCOMPARE(editor.text(), before);
        QTRY_VERIFY(!f.window.findChild<StatusProgress*>());
    }

    void escapeCancels() {
        MainWindowFixture f;
        QtUi ui(&f.window);
        Progress progress;
        QTimer::singleShot(Progress::ShowAfterMs + 200, &f.window,
                           [&] { QTest::keyClick(f.window.windowHandle(), Qt::Key_Escape); });
        ui.runWithProgress("Opening big.txt", progress, [&] {
            // Gives up after ten seconds, so a Cancel that never arrives fails the test.
            for (int i = 0; i < 2000 && !progress.cancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        QVERIFY(progress.cancelled());
    }
};

QTEST_MAIN(TestStatusProgress)
#include "tst_statusprogress.moc"
