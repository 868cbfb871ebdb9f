// Ctrl + wheel zoom: the steps a wheel makes and what the status bar shows.
#include "core/EditorZoom.h"
#include "core/MemoryEditor.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

// Each slot checks the zoom as a step count that is added to the font size in points. The wheel
// steps through an EditorZoom object that keeps state, keys and the label go through static calls,
// and the last slot checks an editor's zoom.
class TestEditorZoom : public QObject {
    Q_OBJECT
private slots:
    // An angle delta of 120 makes one step, so three touchpad deltas of 40 make one step and two
    // of them make none. In the row 100, -40, 100, each change of direction drops what had built
    // up, so no step is reached. The rows show +20 and -10 as limits, and at 8 points a zoom of -6
    // as the floor.
    void wheel_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QList<int>>("turns"); // angle deltas, one after the other
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<int>("after");
        QTest::newRow("one notch in") << 0 << QList<int>{120} << 8.0 << 1;
        QTest::newRow("two notches out") << 0 << QList<int>{-240} << 12.0 << -2;
        QTest::newRow("touchpad adds up") << 0 << QList<int>{40, 40, 40} << 8.0 << 1;
        QTest::newRow("touchpad, not yet") << 0 << QList<int>{40, 40} << 8.0 << 0;
        QTest::newRow("a turn back drops the rest") << 0 << QList<int>{100, -40, 100} << 8.0 << 0;
        QTest::newRow("largest") << 20 << QList<int>{120} << 8.0 << 20;
        QTest::newRow("smallest") << -10 << QList<int>{-120} << 40.0 << -10;
        // 8 points - 6 is the smallest size drawn: further out looks the same.
        QTest::newRow("stops at the smallest size") << -5 << QList<int>{-360} << 8.0 << -6;
        // A zoom already below the floor steps in by one (-8 to -7) rather than jumping to -6.
        QTest::newRow("in again from below it") << -8 << QList<int>{120} << 8.0 << -7;
    }
    void wheel() {
        QFETCH(int, zoom);
        QFETCH(QList<int>, turns);
        QFETCH(double, fontSize);
        // One object serves every delta in a row, so partial deltas can build up between calls,
        // and each result becomes the next zoom.
        EditorZoom z;
        for (int delta : turns)
            zoom = z.wheel(zoom, delta, fontSize);
        QTEST(zoom, "after");
    }

    // Regression: only the keypad's keys zoomed, and nothing went back to 100 %.
    void keys_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("after");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+=") << 0 << int(Qt::Key_Equal) << ctrl << true << 1;
        // Plus usually needs Shift, so Shift alongside Ctrl must still zoom in.
        QTest::newRow("Ctrl++ (with Shift)")
            << 2 << int(Qt::Key_Plus) << int(ctrl | Qt::ShiftModifier) << true << 3;
        QTest::newRow("Ctrl+-") << 0 << int(Qt::Key_Minus) << ctrl << true << -1;
        QTest::newRow("keypad Ctrl++")
            << 0 << int(Qt::Key_Plus) << int(ctrl | Qt::KeypadModifier) << true << 1;
        // Ctrl+0 resets to 0 from any zoom, both on the main keys and on the keypad.
        QTest::newRow("Ctrl+0") << 7 << int(Qt::Key_0) << ctrl << true << 0;
        QTest::newRow("keypad Ctrl+0")
            << -3 << int(Qt::Key_0) << int(ctrl | Qt::KeypadModifier) << true << 0;
        // A key at a limit is still reported as handled even when the zoom does not move.
        QTest::newRow("largest") << 20 << int(Qt::Key_Equal) << ctrl << true << 20;
        QTest::newRow("stops at the smallest size")
            << -6 << int(Qt::Key_Minus) << ctrl << true << -6;
        QTest::newRow("= alone types") << 0 << int(Qt::Key_Equal) << 0 << false << 0;
        QTest::newRow("Ctrl+Alt+0 is no zoom key")
            << 4 << int(Qt::Key_0) << int(ctrl | Qt::AltModifier) << false << 4;
        QTest::newRow("Ctrl+1 is no zoom key") << 4 << int(Qt::Key_1) << ctrl << false << 4;
    }
    void keys() {
        QFETCH(int, zoom);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, handled);
        // Starting from the opposite of the expected value proves that key() wrote the flag.
        bool seen = !handled; // must be set either way
        const int after = EditorZoom::key(zoom, key, Qt::KeyboardModifiers(modifiers), 8.0, &seen);
        QCOMPARE(seen, handled);
        QTEST(after, "after");
    }

    void label_data() {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("label");
        // At zoom 0 the label is empty. Otherwise it shows (size + zoom) / size: 9/8 = 112.5
        // rounds to 113, 8/10 gives 80, and 2/8 gives 25.
        QTest::newRow("100 %") << 8.0 << 0 << QString();
        QTest::newRow("in") << 8.0 << 1 << QString("Zoom 113%");
        QTest::newRow("out") << 10.0 << -2 << QString("Zoom 80%");
        QTest::newRow("double") << 12.0 << 12 << QString("Zoom 200%");
        QTest::newRow("smallest size") << 8.0 << -10 << QString("Zoom 25%");
    }
    void label() {
        QFETCH(double, fontSize);
        QFETCH(int, zoom);
        QTEST(EditorZoom::label(fontSize, zoom), "label");
    }

    // The zoom is the view's, not the font's.
    void zoomLeavesTheFontAlone() {
        MemoryEditor editor;
        QSignalSpy spy(&editor, &Editor::zoomChanged);
        const EditorFont font = editor.font();
        editor.setZoom(3);
        // Setting the same zoom a second time must not emit zoomChanged again.
        editor.setZoom(3);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(editor.zoom(), 3);
        QCOMPARE(editor.font().size, font.size);
    }
};

QTEST_GUILESS_MAIN(TestEditorZoom)
#include "tst_editorzoom.moc"
