// The whole-text undo history of one document.
#include "core/MemoryEditor.h"
#include "core/clsDocument.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tavo;

namespace {

// Wires an editor to a record the way the document table does: every change records a
// step, the starting text is written without one.
struct Fixture {
    // In-memory editor that the document reads its text from and writes undo and redo results back
    // into.
    MemoryEditor editor;
    clsDocument doc;
    // Counts every changed signal the editor sends after construction.
    int changes = 0;

    // docText is set to the starting text before any change arrives, so the first recorded change
    // is compared against it. URUpdating is held true around the editor write, which is how the
    // document table writes text that must not become a step.
    explicit Fixture(const QString& start = {}) {
        doc.docText = start;
        doc.URUpdating = true;
        editor.setText(start);
        doc.URUpdating = false;
        // Connected only after the starting text is in place. From then on each editor change
        // marks the document changed and hands the editor to AddToUndoStack, which reads its text
        // to decide whether a new snapshot is due.
        QObject::connect(&editor, &Editor::changed, [this] {
            ++changes;
            doc.docTextChanged = true;
            doc.AddToUndoStack(editor);
        });
    }
    // Replaces the whole text at once, so each call reaches the handler as one change, just as a
    // typed character does.
    void write(const QString& text) { editor.setText(text); }
};

} // namespace

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    // The first change is the only snapshot, at index 1. Undo needs an older snapshot, so it
    // cannot go back to the empty starting text and Undo there leaves "a" in place. After "b"
    // there are two snapshots: Undo restores "a" with the caret at 0, and Redo brings back "ab".
    void firstChangeIsNotUndoable() {
        Fixture f;
        f.editor.type("a");
        QCOMPARE(f.doc.snapshotCount(), 1);
        QCOMPARE(f.doc.undoIndex(), 1);
        QVERIFY(!f.doc.CanUndo());
        f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("a"));

        f.editor.type("b");
        QVERIFY(f.doc.CanUndo());
        f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("a"));
        QCOMPARE(f.editor.selStart(), 0);
        QVERIFY(f.doc.CanRedo());
        f.doc.Redo(f.editor);
        QCOMPARE(f.editor.text(), QString("ab"));
        QVERIFY(!f.doc.CanRedo());
    }

    // type sends one change per character, so "ab" leaves the snapshots "a" and "ab". After one
    // Undo there is still something to redo, until the new "c" cuts that tail off.
    void typingAfterUndoDropsRedo() {
        Fixture f;
        f.editor.type("ab");
        f.doc.Undo(f.editor);
        QVERIFY(f.doc.CanRedo());
        f.editor.setSelStart(1);
        f.editor.type("c");
        QVERIFY(!f.doc.CanRedo());
        QCOMPARE(f.editor.text(), QString("ac"));
        f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("a"));
    }

    // The default limit is ten. Eleven writes record "1" to "11" and drop the oldest, "1", which
    // leaves "2" to "11". Nine undos walk from index 10 down to index 1, where "2" stands, and a
    // further Undo changes nothing.
    void keepsTenSnapshots() {
        Fixture f;
        for (int i = 1; i <= 11; ++i)
            f.write(QString::number(i));
        QCOMPARE(f.doc.snapshotCount(), 10);
        for (int i = 0; i < 9; ++i)
            f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("2")); // the text after the second change
        QVERIFY(!f.doc.CanUndo());
        f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("2"));
    }

    // The "undo" setting: with `limit` snapshots, Undo after `writes` changes reaches back to
    // the text of change `earliest`.
    void snapshotLimit_data() {
        // With more writes than the limit, earliest is writes - limit + 1: 30 - 10 + 1 = 21, 150 -
        // 100 + 1 = 51 and 1200 - 1000 + 1 = 201. Otherwise every write is kept and earliest is 1.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("earliest");
        QTest::newRow("10, fewer changes") << 10 << 5 << 1;
        QTest::newRow("10, more changes") << 10 << 30 << 21;
        QTest::newRow("100") << 100 << 150 << 51;
        QTest::newRow("1000") << 1000 << 1200 << 201;
        QTest::newRow("1000, exactly full") << 1000 << 1000 << 1;
    }
    void snapshotLimit() {
        QFETCH(int, limit);
        QFETCH(int, writes);
        QFETCH(int, earliest);
        Fixture f;
        f.doc.setSnapshotLimit(limit);
        for (int i = 1; i <= writes; ++i)
            f.write(QString::number(i));
        // Undo starts at the newest snapshot and stops at index 1, so one fewer undo than there
        // are snapshots is possible.
        QCOMPARE(f.doc.snapshotCount(), std::min(limit, writes));
        int undos = 0;
        while (f.doc.CanUndo()) {
            f.doc.Undo(f.editor);
            ++undos;
        }
        QCOMPARE(undos, std::min(limit, writes) - 1);
        QCOMPARE(f.editor.text(), QString::number(earliest));
        while (f.doc.CanRedo())
            f.doc.Redo(f.editor);
        QCOMPARE(f.editor.text(), QString::number(writes));
    }

    // A smaller limit forgets the oldest versions first and keeps the current text, with as
    // much of Redo as fits.
    void loweringTheLimitKeepsTheCurrentText() {
        // Under a limit of 30, twenty writes keep every version, "1" to "20". Five undos then move
        // the index from 20 to 15, which shows "15".
        Fixture f;
        f.doc.setSnapshotLimit(30);
        for (int i = 1; i <= 20; ++i)
            f.write(QString::number(i));
        for (int i = 0; i < 5; ++i)
            f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("15"));
        // The ten oldest go ("1" to "10"). That leaves "11" to "20", with "15" now at index 5, and
        // all five redo steps survive.
        f.doc.setSnapshotLimit(10);
        QCOMPARE(f.doc.snapshotCount(), 10);
        QCOMPARE(f.doc.undoIndex(), 5);
        while (f.doc.CanUndo())
            f.doc.Undo(f.editor);
        QCOMPARE(f.editor.text(), QString("11"));
        while (f.doc.CanRedo())
            f.doc.Redo(f.editor);
        QCOMPARE(f.editor.text(), QString("20"));

        // At the oldest version, the newest go instead.
        while (f.doc.CanUndo())
            f.doc.Undo(f.editor);
        // At index 1 there is nothing older to drop, so the newest go and "11", "12", "13" remain.
        // Redo therefore ends at "13".
        f.doc.setSnapshotLimit(3);
        QCOMPARE(f.editor.text(), QString("11"));
        QCOMPARE(f.doc.undoIndex(), 1);
        while (f.doc.CanRedo())
            f.doc.Redo(f.editor);
        QCOMPARE(f.editor.text(), QString("13"));
    }

    void unchangedTextRecordsNothing() {
        Fixture f;
        f.write("x");
        f.write("y");
        // After Undo, docText is "x" again and "y" waits as the redo step.
        f.doc.Undo(f.editor);
        const bool canUndo = f.doc.CanUndo(), canRedo = f.doc.CanRedo();
        const int count = f.doc.snapshotCount();
        f.write("x"); // equal to docText: no step, and the redo step survives
        QCOMPARE(f.doc.snapshotCount(), count);
        QCOMPARE(f.doc.CanUndo(), canUndo);
        QCOMPARE(f.doc.CanRedo(), canRedo);
    }

    // The starting text "saved" is written without a step, so the two writes are the only
    // snapshots. Although docTextChanged was cleared, it is true again after Undo. Undo's own
    // write to the editor adds no third snapshot.
    void undoLeavesDocumentChanged() {
        Fixture f("saved");
        f.write("saved1");
        f.write("saved12");
        f.doc.docTextChanged = false; // as after a save
        f.doc.Undo(f.editor);
        QVERIFY(f.doc.docTextChanged);
        QCOMPARE(f.doc.snapshotCount(), 2); // the undo write was not recorded
    }

    // ClearStack sets the index to 0, not 1. Neither CanUndo nor CanRedo holds on an empty stack.
    void clearStackForgetsEverything() {
        Fixture f;
        f.write("a");
        f.write("b");
        f.write("c");
        f.doc.Undo(f.editor);
        f.doc.ClearStack();
        QVERIFY(!f.doc.CanUndo());
        QVERIFY(!f.doc.CanRedo());
        QCOMPARE(f.doc.undoIndex(), 0);
    }

    // Random edits, undos and redos checked against a plain reference model of the rules.
    void randomRunsMatchReference() {
        // Twenty fixed seeds make the runs repeatable. Each run has 400 steps: 0-1 Undo, 2-3 Redo,
        // 4-5 delete a character, 6 rewrite the same text, and 7-9 insert 'a', 'b' or 'c'.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            QRandomGenerator rng(seed);
            Fixture f;
            QStringList ref; // snapshots, oldest first
            int index = 0;
            QString docText;
            for (int step = 0; step < 400; ++step) {
                const int op = rng.bounded(10);
                if (op < 2) {
                    f.doc.Undo(f.editor);
                    // Mirrors the document: Undo only moves when index > 1, and then shows the
                    // snapshot one below the old index.
                    if (index > 1) docText = ref[--index - 1];
                } else if (op < 4) {
                    f.doc.Redo(f.editor);
                    // Redo moves up only while the index is short of the newest snapshot.
                    if (index != ref.size()) docText = ref[++index - 1];
                } else {
                    QString t = f.editor.text();
                    const int pos = rng.bounded(t.size() + 1);
                    // pos can equal the length, so the clamp still removes the last character. A
                    // delete on empty text falls through to the insert branch instead.
                    if (op < 6 && !t.isEmpty()) {
                        t.remove(qMin(pos, int(t.size()) - 1), 1);
                    } else if (op == 6) {
                        // a write of the same text
                    } else {
                        t.insert(pos, QChar(u'a' + rng.bounded(3)));
                    }
                    f.write(t);
                    // A write equal to docText records nothing, as unchangedTextRecordsNothing
                    // checks.
                    if (t != docText) {
                        docText = t;
                        // A new snapshot drops everything above the index (the redo tail). At ten
                        // entries the oldest goes first, matching the default limit.
                        ref = ref.mid(0, index);
                        if (ref.size() == 10) ref.removeFirst();
                        ref.append(t);
                        index = ref.size();
                    }
                }
                // Every step compares the editor, the record, the index, the count and both Can
                // checks against the model.
                QCOMPARE(f.editor.text(), docText);
                QCOMPARE(f.doc.docText.toString(), docText);
                QCOMPARE(f.doc.undoIndex(), index);
                QCOMPARE(f.doc.snapshotCount(), int(ref.size()));
                QCOMPARE(f.doc.CanUndo(), index > 1);
                QCOMPARE(f.doc.CanRedo(), index != ref.size());
            }
        }
    }
};

// A QCoreApplication is enough here, so no display is needed.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
