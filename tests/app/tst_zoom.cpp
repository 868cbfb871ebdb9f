// Ctrl + mouse wheel zoom in the real window (offscreen): per window, shown in the status
// bar while it is not 100 %, never stored with the font.
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using namespace tavo;

namespace {
struct Window {
    QTemporaryDir dir;
    Registry registry{dir.filePath("tavo.ini")};
    frmMain window{registry};

    Window() {
        window.startUp(dir.path(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers) {
        QWidget* viewport = window.editor().widget()->viewport();
        const QPointF at(20, 20);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
};
} // namespace

class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void ctrlWheelZooms() {
        Window w;
        QLabel* panel = w.window.zoomPanel();
        QVERIFY(!panel->isVisible());
        w.wheel(120, Qt::ControlModifier);
        QCOMPARE(w.window.editor().zoom(), 1);
        QCOMPARE(w.window.editor().widget()->SendScintilla(QsciScintillaBase::SCI_GETZOOM), 1);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->text(), QString("Zoom 113%"));
        w.wheel(-360, Qt::ControlModifier);
        QCOMPARE(panel->text(), QString("Zoom 75%"));
        w.wheel(240, Qt::ControlModifier);
        QVERIFY(!panel->isVisible());
        // Without Ctrl the wheel scrolls and leaves the zoom alone.
        w.wheel(-120, Qt::NoModifier);
        QCOMPARE(w.window.editor().zoom(), 0);
    }

    // The zoom is the window's: it is not written with the font.
    void zoomIsNotStored() {
        Window w;
        w.wheel(480, Qt::ControlModifier);
        QCOMPARE(w.window.editor().zoom(), 4);
        w.window.logic().SaveSettings();
        QCOMPARE(Settings(w.registry).read(Settings::FontSize), QString("8"));
        QCOMPARE(w.window.editor().font().size, 8.0);
    }

    // The control's own zoom keys (Ctrl with the keypad's + and -) are none of the menus'.
    void zoomKeysAreNoMenuKeys() {
        Window w;
        QList<int> menuKeys;
        for (QAction* menu : w.window.menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                for (const QKeySequence& key : a->shortcuts())
                    menuKeys << key[0].toCombined();
        QVERIFY(menuKeys.contains(QKeySequence(QStringLiteral("Ctrl+S"))[0].toCombined()));
        int zoomKeys = 0;
        for (QsciCommand* c : w.window.editor().widget()->standardCommands()->commands()) {
            if (c->command() != QsciCommand::ZoomIn && c->command() != QsciCommand::ZoomOut)
                continue;
            for (int key : {c->key(), c->alternateKey()}) {
                if (key == 0) continue;
                ++zoomKeys;
                QVERIFY2(!menuKeys.contains(key), qPrintable(QKeySequence(key).toString()));
            }
        }
        QCOMPARE(zoomKeys, 2);
        // And they zoom.
        QTest::keyClick(w.window.editor().widget(), Qt::Key_Plus,
                        Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(w.window.zoomPanel()->text(), QString("Zoom 113%"));
    }

    // Regression: without a keypad the text could be made smaller but not larger again.
    void mainKeysZoomInAndReset() {
        Window w;
        QWidget* view = w.window.editor().widget();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.window.editor().zoom(), 2);
        QCOMPARE(w.window.zoomPanel()->text(), QString("Zoom 125%"));
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.window.editor().zoom(), 1);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(w.window.editor().zoom(), 0);
        QVERIFY(!w.window.zoomPanel()->isVisible());
        QCOMPARE(w.window.editor().text(), QString()); // nothing typed
    }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
