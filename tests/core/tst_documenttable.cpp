// The document table: slots, tabs, switching and closing.
#include "LogicFixture.h"

#include <QtTest>

using namespace tavo;

class TestDocumentTable : public QObject {
    Q_OBJECT
private slots:
    void slotsAndTabOrder() {
        LogicFixture f;
        const QString a = f.write("a.txt", "A"), b = f.write("b.txt", "B"),
                      c = f.write("c.txt", "C");
        f.logic.startUp(f.dir.path(), "\"a.txt\" \"b.txt\" \"c.txt\"");
        QCOMPARE(f.captions(), QStringList({"c.txt", "b.txt", "a.txt"}));
        QCOMPARE(f.keys(), QStringList({"k3", "k2", "k1"}));

        f.logic.files.OpenFile(b); // already open: switches to it
        QCOMPARE(f.logic.docs.currentSlot(), 2);
        f.logic.docs.CloseCurrentTab();
        QCOMPARE(f.keys(), QStringList({"k3", "k1"}));

        f.logic.files.OpenFile(f.write("d.txt", "D"));
        QCOMPARE(f.logic.docs.currentSlot(), 2);
        QCOMPARE(f.keys(), QStringList({"k2", "k3", "k1"}));
        QCOMPARE(f.editor.text(), QString("D"));
    }

    void reusesHighestClosedSlot() {
        LogicFixture f;
        for (int i = 0; i < 3; ++i)
            f.logic.files.FileNew(); // slots 1..3
        f.logic.docs.SwitchToDocument(2);
        f.logic.docs.CloseCurrentTab();
        f.logic.docs.SwitchToDocument(3);
        f.logic.docs.CloseCurrentTab();
        QCOMPARE(f.logic.tabs.count(), 1);
        f.logic.files.FileNew();
        QCOMPARE(f.logic.docs.currentSlot(), 3);
        f.logic.files.FileNew();
        QCOMPARE(f.logic.docs.currentSlot(), 2);
        f.logic.files.FileNew();
        QCOMPARE(f.logic.docs.currentSlot(), 4);
    }

    void switchingKeepsTextSelectionAndMark() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("x.txt", "other"));
        QCOMPARE(f.logic.status.text(1), QString());
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k1")); // as a click
        f.editor.type("hello\r\nworld");
        f.editor.setSelStart(3);
        f.editor.setSelLength(4);
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k2"));
        QCOMPARE(f.editor.text(), QString("other"));

        f.logic.tabs.select(f.logic.tabs.indexOfKey("k1"));
        QCOMPARE(f.editor.text(), QString("hello\r\nworld"));
        QCOMPARE(f.editor.selStart(), 3);
        QCOMPARE(f.editor.selLength(), 4);
        QCOMPARE(f.logic.status.text(1), QString("X"));
        QCOMPARE(f.logic.status.text(3), QString("<none>"));
        QVERIFY(f.logic.docs.IsCurrentChanged());

        f.logic.tabs.select(f.logic.tabs.indexOfKey("k2"));
        QCOMPARE(f.logic.status.text(3), f.path("x.txt"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString());
        // Switching wrote the text back without recording a step.
        QVERIFY(!f.logic.docs.CanUndoCurrent());
    }

    // Every open document has a buffer of its own in the editor; a switch shows the incoming
    // one and closing a tab frees its buffer.
    void documentsKeepTheirOwnBuffers() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("first");
        f.logic.files.FileNew();
        f.editor.type("second");
        const int a = 1, b = 2;
        QCOMPARE(f.logic.docs.currentSlot(), b);
        QCOMPARE(f.editor.bufferCount(), 2);
        QVERIFY(f.logic.docs.doc(a).docBuffer != f.logic.docs.doc(b).docBuffer);
        QCOMPARE(f.editor.shownBuffer(), f.logic.docs.doc(b).docBuffer);

        f.editor.setScrollPos(QPoint(0, 0));
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k1"));
        QCOMPARE(f.editor.shownBuffer(), f.logic.docs.doc(a).docBuffer);
        QCOMPARE(f.editor.text(), QString("first"));
        QCOMPARE(f.logic.docs.doc(b).docText.toString(), QString("second"));

        f.ui.messageAnswers = {7}; // changed: do not save
        f.logic.docs.CloseCurrentTab();
        QCOMPARE(f.editor.text(), QString("second"));
        QCOMPARE(f.editor.bufferCount(), 1);
        QCOMPARE(f.logic.docs.doc(a).docBuffer, quintptr(0));
        QCOMPARE(f.editor.shownBuffer(), f.logic.docs.doc(b).docBuffer);
    }

    // The last tab closed (as Refresh from file does) keeps its buffer in view until the next
    // document is made, in whichever closed slot that goes.
    void lastClosedDocumentFreesItsBufferLater() {
        LogicFixture f;
        for (int i = 0; i < 3; ++i)
            f.logic.files.FileNew();    // slots 1..3
        f.logic.docs.CloseCurrentTab(); // 3
        f.logic.docs.CloseCurrentTab(); // 2
        QCOMPARE(f.editor.bufferCount(), 1);
        f.logic.docs.CloseDocument(1);
        QCOMPARE(f.logic.tabs.count(), 0);
        QCOMPARE(f.editor.bufferCount(), 1);
        f.logic.files.FileNew();
        QCOMPARE(f.logic.docs.currentSlot(), 3);
        QCOMPARE(f.editor.bufferCount(), 1);
        QCOMPARE(f.logic.docs.doc(1).docBuffer, quintptr(0));
    }

    void selectionNeverStoredStartsAtZero() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("abc");
        f.editor.setSelStart(1);
        f.editor.setSelLength(1);
        f.logic.files.OpenFile(f.write("y.txt", "yyyy")); // NewDocument does not store it
        f.editor.setSelStart(2);
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k1"));
        QCOMPARE(f.editor.selStart(), 0);
        QCOMPARE(f.editor.selLength(), 0);
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k2"));
        QCOMPARE(f.editor.selStart(), 2);
    }

    void closeButtonPrompts_data() {
        QTest::addColumn<QList<int>>("answers");      // message box answers in order
        QTest::addColumn<QStringList>("fileAnswers"); // save dialog answers
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("prompts");
        QTest::newRow("cancel keeps") << QList<int>{2} << QStringList() << false << 1;
        QTest::newRow("no discards") << QList<int>{7} << QStringList() << true << 1;
        QTest::newRow("yes saves") << QList<int>{6} << QStringList{"saved.txt"} << true << 1;
        QTest::newRow("yes, dialog cancelled, then no")
            << QList<int>{6, 7} << QStringList{""} << true << 2;
        QTest::newRow("yes, dialog cancelled, then cancel keeps")
            << QList<int>{6, 2} << QStringList{""} << false << 2;
        QTest::newRow("yes twice, both dialogs cancelled keeps")
            << QList<int>{6, 6} << QStringList{"", ""} << false << 2;
    }
    void closeButtonPrompts() {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, fileAnswers);
        QFETCH(bool, closed);
        QFETCH(int, prompts);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.FileNew();
        f.editor.type("unsaved");
        f.ui.messageAnswers = answers;
        for (const QString& name : fileAnswers)
            f.ui.fileAnswers << (name.isEmpty() ? name : f.path(name));
        f.logic.docs.CloseCurrentTab();
        QCOMPARE(f.ui.messages.size(), prompts);
        QCOMPARE(f.ui.messages.first().prompt, QString("Save Changes First?"));
        QCOMPARE(f.ui.messages.first().flags, 35);
        QCOMPARE(f.logic.tabs.count(), closed ? 1 : 2);
        if (!closed) {
            QCOMPARE(f.editor.text(), QString("unsaved"));
            QVERIFY(f.logic.docs.IsCurrentChanged());
        }
    }

    void findOpenDocumentTellsCaseApartOnLinux() {
        LogicFixture f;
        f.logic.files.OpenFile(f.write("Notes.txt", "upper"));
        f.logic.files.OpenFile(f.write("notes.txt", "lower"));
#ifdef Q_OS_WIN
        QCOMPARE(f.logic.tabs.count(), 1);
#else
        QCOMPARE(f.logic.tabs.count(), 2);
        QCOMPARE(f.editor.text(), QString("lower"));
#endif
        f.logic.files.OpenFile(f.path("Notes.txt"));
        QCOMPARE(f.editor.text(), QString("upper"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentTable)
#include "tst_documenttable.moc"
