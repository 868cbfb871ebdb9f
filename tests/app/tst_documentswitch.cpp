// Switching between documents on the real editor control, where each document keeps a
// buffer of its own in the editor: what comes back, and what closing frees.
#include "ScriptedUi.h"
#include "app/ScintillaEditor.h"
#include "core/DocumentClsHandler.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

namespace {

// The editor logic without a main window: a ScintillaEditor, a ScriptedUi and a Registry, each
// declared before the MainWindowLogic that is built from them.
struct Window {
    QTemporaryDir dir;
    ScintillaEditor editor;
    ScriptedUi ui;
    Registry registry{dir.filePath(QStringLiteral("settings/tavo.ini"))};
    MainWindowLogic logic{editor, ui, registry};

    Window() {
        // The widget is given a size and shown, so scroll positions and the first visible line
        // have real geometry to work on.
        editor.widget()->resize(400, 300);
        editor.widget()->show();
        // An empty file name starts with one untitled document, the slot the tests call a.
        logic.startUp(dir.path(), QString());
    }
    // The text is written as UTF-8; the QFile is flushed and closed when it is destroyed on
    // return, before the caller opens the path.
    QString write(const QString& name, const QString& text) const {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return f.fileName();
    }
    // Selects the tab for a document slot, as a click on it would; TabKey turns the slot number
    // into the tab's key.
    void click(int slot) {
        logic.tabs.select(logic.tabs.indexOfKey(DocumentClsHandler::TabKey(slot)));
    }
};

QString lines(const QString& pattern, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += pattern.arg(i) + QStringLiteral("\r\n");
    return text;
}

} // namespace

class TestDocumentSwitch : public QObject {
    Q_OBJECT
private slots:
    void switchingBringsEverythingBack_data();
    void switchingBringsEverythingBack();
    void undoAfterSwitchingBack();
    void closingReleasesTheBuffer();
};

void TestDocumentSwitch::switchingBringsEverythingBack_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QString ascii = lines(QStringLiteral("line %1"), 3000);
    const QString mixed = lines(QStringLiteral("\u00e9\u4e2d %1 \U0001F600"), 3000);
    QTest::newRow("ASCII and non-ASCII") << ascii << mixed;
    // The second row swaps the two texts, so each kind is both the one switched away from and the
    // one opened.
    QTest::newRow("non-ASCII and ASCII") << mixed << ascii;
}

// Text, selection, scroll position, changed mark, status panels and focus of both documents
// come back as they were left, and the outgoing record holds its text.
void TestDocumentSwitch::switchingBringsEverythingBack() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    Window w;
    const int a = w.logic.docs.currentSlot(); // the untitled document of the start
    w.editor.setText(first);
    const QString path = w.write(QStringLiteral("b.txt"), second);
    w.logic.files.OpenFile(path);
    const int b = w.logic.docs.currentSlot();
    QVERIFY(a != b);
    QVERIFY(w.logic.docs.doc(a).docBuffer != w.logic.docs.doc(b).docBuffer);
    QCOMPARE(w.editor.text(), second);
    QCOMPARE(w.logic.docs.doc(a).docText.toString(), first);
    // Panel 1 is empty for the file just opened; a, whose text was set, shows "X" once it is back.
    QCOMPARE(w.logic.status.text(1), QString());

    // Opening stored nothing of the selection; a click away does.
    w.click(a);
    QCOMPARE(w.editor.selStart(), 0);
    // Half the character count puts the selection in the middle of the text.
    w.editor.setSelStart(int(first.size()) / 2);
    w.editor.setSelLength(5);
    w.editor.setScrollPos(QPoint(0, 100));
    const int aStart = w.editor.selStart();
    w.click(b);
    QCOMPARE(w.editor.text(), second);
    w.editor.setSelStart(10);
    w.editor.setSelLength(3);
    w.editor.setScrollPos(QPoint(0, 2000));
    QApplication::processEvents();

    w.click(a);
    QCOMPARE(w.logic.docs.currentSlot(), a);
    QCOMPARE(w.editor.text(), first);
    QCOMPARE(w.logic.docs.doc(b).docText.toString(), second);
    QCOMPARE(w.editor.selStart(), aStart);
    QCOMPARE(w.editor.selLength(), 5);
    QApplication::processEvents();
    // The y given to setScrollPos comes back as the first visible line.
    QCOMPARE(w.editor.firstVisibleLine(), 100);
    QCOMPARE(w.logic.status.text(1), QString("X"));
    QCOMPARE(w.logic.status.text(3), QString("<none>"));
    QVERIFY(w.logic.docs.IsCurrentChanged());
    // When no window has focus the focus check is passed over.
    QVERIFY(w.editor.widget()->hasFocus() || !QGuiApplication::focusWindow());

    w.click(b);
    QCOMPARE(w.editor.text(), second);
    QCOMPARE(w.editor.selStart(), 10);
    QCOMPARE(w.editor.selLength(), 3);
    QApplication::processEvents();
    QCOMPARE(w.editor.firstVisibleLine(), 2000);
    QCOMPARE(w.logic.status.text(1), QString());
    QCOMPARE(w.logic.status.text(3), path);
    QVERIFY(!w.logic.docs.IsCurrentChanged());
    QVERIFY(!w.logic.docs.CanUndoCurrent()); // switching recorded no step
    // Typing goes into the document in view only.
    w.editor.setSelStart(0);
    QTest::keyClicks(w.editor.widget(), QStringLiteral("q"));
    QCOMPARE(w.editor.text(), u'q' + second);
    w.click(a);
    QCOMPARE(w.editor.text(), first);
    // None of the switches above needed a snapshot rebuild.
    QCOMPARE(w.editor.snapshotRebuilds(), 0);
}

// A change made before a switch can still be undone after it: Undo gives back the text without the
// X with the caret at 0, and Redo puts the X at offset 100 again.
void TestDocumentSwitch::undoAfterSwitchingBack() {
    Window w;
    const int a = w.logic.docs.currentSlot();
    const QString text = lines(QStringLiteral("\u00e9 line %1"), 2000);
    w.editor.setText(text);
    w.editor.setSelStart(100);
    w.editor.setSelText(QStringLiteral("X"));
    w.logic.files.FileNew();
    w.editor.setText(QStringLiteral("other"));
    w.click(a);
    QVERIFY(w.logic.docs.CanUndoCurrent());
    w.logic.UndoCurrent();
    QCOMPARE(w.editor.text(), text);
    QCOMPARE(w.editor.selStart(), 0);
    w.logic.RedoCurrent();
    QCOMPARE(w.editor.text(), text.left(100) + u'X' + text.mid(100));
}

// The untitled document and two new ones make three buffers; closing frees the closed document's
// buffer and sets its docBuffer to 0, and the next new document takes the freed slot with a fresh
// empty buffer.
void TestDocumentSwitch::closingReleasesTheBuffer() {
    Window w;
    w.logic.files.FileNew();
    w.logic.files.FileNew();
    QCOMPARE(w.editor.bufferCount(), 3);
    const int closing = w.logic.docs.currentSlot();
    w.logic.docs.CloseCurrentTab(); // unchanged: no prompt
    QCOMPARE(w.editor.bufferCount(), 2);
    QCOMPARE(w.logic.docs.doc(closing).docBuffer, quintptr(0));
    // The slot is used again with a buffer of its own.
    w.logic.files.FileNew();
    QCOMPARE(w.logic.docs.currentSlot(), closing);
    QCOMPARE(w.editor.bufferCount(), 3);
    QCOMPARE(w.editor.text(), QString());
}

QTEST_MAIN(TestDocumentSwitch)
#include "tst_documentswitch.moc"
