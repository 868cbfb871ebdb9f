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
        // Names are quoted and space-separated, and resolved against the given directory.
        f.logic.startUp(f.dir.path(), "\"a.txt\" \"b.txt\" \"c.txt\"");
        // Each new tab goes in at the left, so the tab order is the reverse of the opening order.
        // Keys follow the slot numbers k1 to k3.
        QCOMPARE(f.captions(), QStringList({"c.txt", "b.txt", "a.txt"}));
        QCOMPARE(f.keys(), QStringList({"k3", "k2", "k1"}));

        f.logic.files.OpenFile(b); // already open: switches to it
        QCOMPARE(f.logic.docs.currentSlot(), 2);
        f.logic.docs.CloseCurrentTab();
        // Closing slot 2 frees its number.
        QCOMPARE(f.keys(), QStringList({"k3", "k1"}));

        f.logic.files.OpenFile(f.write("d.txt", "D"));
        QCOMPARE(f.logic.docs.currentSlot(), 2);
        // d.txt takes the freed slot 2, but its tab still goes to the left end.
        QCOMPARE(f.keys(), QStringList({"k2", "k3", "k1"}));
        QCOMPARE(f.editor.text(), QString("D"));
    }

    // With no startUp, the three FileNew calls make the only tabs, in slots 1 to 3.
    void reusesHighestClosedSlot() {
        LogicFixture f;
        for (int i = 0; i < 3; ++i)
            f.logic.files.FileNew(); // slots 1..3
        f.logic.docs.SwitchToDocument(2);
        f.logic.docs.CloseCurrentTab();
        f.logic.docs.SwitchToDocument(3);
        f.logic.docs.CloseCurrentTab();
        // Slots 2 and 3 are free now, and only slot 1 is open.
        QCOMPARE(f.logic.tabs.count(), 1);
        f.logic.files.FileNew();
        // The highest free slot is reused first: 3, then 2. Once none is free, the next new
        // number, 4, is taken.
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
        // Typing into the untitled slot 1 marks it changed. Its CRLF text, caret and selection
        // have to survive the switch away and back.
        f.editor.type("hello\r\nworld");
        f.editor.setSelStart(3);
        f.editor.setSelLength(4);
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k2"));
        QCOMPARE(f.editor.text(), QString("other"));

        // Switching back restores slot 1's text, selection start and length, its changed mark and
        // its missing path.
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
        // startUp opens one untitled document in slot 1, and FileNew adds slot 2.
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("first");
        f.logic.files.FileNew();
        f.editor.type("second");
        const int a = 1, b = 2;
        QCOMPARE(f.logic.docs.currentSlot(), b);
        QCOMPARE(f.editor.bufferCount(), 2);
        // docBuffer is the editor buffer handle held in each slot's record.
        QVERIFY(f.logic.docs.doc(a).docBuffer != f.logic.docs.doc(b).docBuffer);
        QCOMPARE(f.editor.shownBuffer(), f.logic.docs.doc(b).docBuffer);

        f.editor.setScrollPos(QPoint(0, 0));
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k1"));
        QCOMPARE(f.editor.shownBuffer(), f.logic.docs.doc(a).docBuffer);
        QCOMPARE(f.editor.text(), QString("first"));
        // Switching away stored slot 2's editor text in its record.
        QCOMPARE(f.logic.docs.doc(b).docText.toString(), QString("second"));

        // 7 is the No answer to the save question, as in closeButtonPrompts. The changed slot 1
        // therefore closes without saving.
        f.ui.messageAnswers = {7}; // changed: do not save
        f.logic.docs.CloseCurrentTab();
        QCOMPARE(f.editor.text(), QString("second"));
        QCOMPARE(f.editor.bufferCount(), 1);
        // A closed slot's handle goes back to 0 once its buffer is freed, and the editor is left
        // with the one remaining buffer.
        QCOMPARE(f.logic.docs.doc(a).docBuffer, quintptr(0));
        QCOMPARE(f.editor.shownBuffer(), f.logic.docs.doc(b).docBuffer);
    }

    // The last tab closed (as Refresh from file does) keeps its buffer in view until the next
    // document is made, in whichever closed slot that goes.
    void lastClosedDocumentFreesItsBufferLater() {
        LogicFixture f;
        for (int i = 0; i < 3; ++i)
            f.logic.files.FileNew();    // slots 1..3
        // Closing 3 and then 2 frees their buffers, so one buffer is left.
        f.logic.docs.CloseCurrentTab(); // 3
        f.logic.docs.CloseCurrentTab(); // 2
        QCOMPARE(f.editor.bufferCount(), 1);
        // With slot 1 closed no tab remains, yet its buffer still counts in the editor.
        f.logic.docs.CloseDocument(1);
        QCOMPARE(f.logic.tabs.count(), 0);
        QCOMPARE(f.editor.bufferCount(), 1);
        f.logic.files.FileNew();
        // The new document goes in slot 3, the highest closed slot. The old buffer is freed then,
        // so the count stays at 1 and slot 1's handle is 0.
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
        // Slot 1's selection of 1, 1 is never stored, because opening the file goes through
        // NewDocument, not a switch.
        f.logic.files.OpenFile(f.write("y.txt", "yyyy")); // NewDocument does not store it
        f.editor.setSelStart(2);
        // Slot 1 had no stored selection, so it comes back at 0 with length 0.
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k1"));
        QCOMPARE(f.editor.selStart(), 0);
        QCOMPARE(f.editor.selLength(), 0);
        f.logic.tabs.select(f.logic.tabs.indexOfKey("k2"));
        // Slot 2's selection was stored when the tab switch left it, so it comes back at 2.
        QCOMPARE(f.editor.selStart(), 2);
    }

    // Message answers are used in order: 2 Cancel, 7 No, 6 Yes. An empty save dialog answer means
    // the dialog was cancelled, and the question is then asked again.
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
        // startUp makes one tab and FileNew a second. A close therefore leaves one tab, and a kept
        // document leaves two.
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
        // Cancel at any point, or Yes with every dialog cancelled, keeps the tab with its text and
        // changed state.
        QCOMPARE(f.logic.tabs.count(), closed ? 1 : 2);
        if (!closed) {
            QCOMPARE(f.editor.text(), QString("unsaved"));
            QVERIFY(f.logic.docs.IsCurrentChanged());
        }
    }

    // Ctrl+Tab / Ctrl+Shift+Tab: the neighbour of the selected tab, wrapping at both ends.
    void neighbourTab_data() {
        // Step +1 is the next tab and -1 the previous one, taken modulo the count. With no tab, -1
        // stays -1.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 4 << 1 << 1 << 2;
        QTest::newRow("next wraps to the first") << 4 << 3 << 1 << 0;
        QTest::newRow("previous") << 4 << 2 << -1 << 1;
        QTest::newRow("previous wraps to the last") << 4 << 0 << -1 << 3;
        QTest::newRow("one tab stays") << 1 << 0 << 1 << 0;
        QTest::newRow("one tab stays backwards") << 1 << 0 << -1 << 0;
        QTest::newRow("two tabs") << 2 << 1 << 1 << 0;
        QTest::newRow("no tab") << 0 << -1 << 1 << -1;
    }
    void neighbourTab() {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(int, step);
        QFETCH(int, expected);
        // A bare tab strip, with no document table behind it.
        TabStrip tabs;
        // Inserting from the highest index down leaves tab i with key "k<i>" and caption i.
        for (int i = count - 1; i >= 0; --i)
            tabs.insertAtLeft(QString("k%1").arg(i), QString::number(i));
        int clicks = 0;
        tabs.onClick = [&clicks] { ++clicks; };
        tabs.select(selected);
        // select may already have counted a click, so only the click from the step is counted.
        clicks = 0;
        QCOMPARE(tabs.neighbourIndex(step), expected);
        if (step > 0)
            tabs.selectNext();
        else
            tabs.selectPrevious();
        QCOMPARE(tabs.selectedIndex(), expected);
        // Selecting another tab runs the click handling, which shows its document.
        QCOMPARE(clicks, expected != selected ? 1 : 0);
    }

    // The tabs through the document table: next and previous show each document's text.
    void nextAndPreviousShowTheDocuments() {
        LogicFixture f;
        f.write("a.txt", "A");
        f.write("b.txt", "B");
        // b.txt opened last, so it is the leftmost and selected tab.
        f.logic.startUp(f.dir.path(), "\"a.txt\" \"b.txt\"");
        QCOMPARE(f.editor.text(), QString("B"));
        f.logic.tabs.selectNext();
        QCOMPARE(f.editor.text(), QString("A"));
        // From the last tab, next wraps to the first, which is b.txt again.
        f.logic.tabs.selectNext();
        QCOMPARE(f.editor.text(), QString("B"));
        f.logic.tabs.selectPrevious();
        QCOMPARE(f.editor.text(), QString("A"));
        QCOMPARE(f.logic.status.text(3), f.path("a.txt"));
    }

    void shownCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        // Captions are cut to at most MaxShownCaption units, and the 32-unit row shows that 32 is
        // kept whole.
        QTest::newRow("short") << "notes.txt"
                               << "notes.txt";
        QTest::newRow("exactly the longest") << "abcdefghijklmnopqrstuvwxyz012345"
                                             << "abcdefghijklmnopqrstuvwxyz012345";
        // The first 16 units, an ellipsis and the last 15 give 16 + 1 + 15 = 32.
        QTest::newRow("long: start and end kept") << "a rather long file name for a tab caption.txt"
                                                  << "a rather long fi…tab caption.txt";
        // An emoji takes two UTF-16 units. The head stops at 15 and the tail at 14, each short of
        // an emoji that would be split, so 15 + 1 + 14 = 30 units are shown.
        QTest::newRow("no half surrogate pair at the cut")
            << QString("abcdefghijklmno") + QString::fromUtf8("\xf0\x9f\x98\x80") + "zzzzzzzzzz" +
                   QString::fromUtf8("\xf0\x9f\x98\x80") + "uvwxyz01234567"
            << QString("abcdefghijklmno") + QString::fromUtf8("…") + "uvwxyz01234567";
        // 16 units, the ellipsis and the last 15 ("b.txt (missing)") make 32.
        QTest::newRow("missing mark kept at the end")
            << "a rather long file name for the tab.txt (missing)"
            << "a rather long fi…b.txt (missing)";
    }
    void shownCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(TabStrip::shownCaption(caption), shown);
        QVERIFY(TabStrip::shownCaption(caption).size() <= TabStrip::MaxShownCaption);
    }

    // Close Other Tabs: each changed tab asks as the close button does; Cancel keeps that tab
    // and every one not reached yet. The tab it was asked from is shown at the end.
    void closeOtherTabs_data() {
        // After startUp the tabs are d, c, b, a. Closing works from the right, so a is asked
        // first. In the last row a is answered No, c closes without a question, and the Cancel on
        // d keeps d.
        QTest::addColumn<QStringList>("changed"); // documents with unsaved changes
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none changed") << QStringList{} << QList<int>{} << QStringList{"b.txt"};
        QTest::newRow("one changed, No")
            << QStringList{"c.txt"} << QList<int>{7} << QStringList{"b.txt"};
        QTest::newRow("one changed, Cancel stops")
            << QStringList{"c.txt"} << QList<int>{2}
            << QStringList{"d.txt", "c.txt", "b.txt"}; // a.txt went first (from the right)
        QTest::newRow("two changed, No then Cancel")
            << QStringList{"a.txt", "d.txt"} << QList<int>{7, 2} << QStringList{"d.txt", "b.txt"};
    }
    void closeOtherTabs() {
        QFETCH(QStringList, changed);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, left);
        LogicFixture f;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            f.write(name, name);
        f.logic.startUp(f.dir.path(), "\"a.txt\" \"b.txt\" \"c.txt\" \"d.txt\"");
        // Opening an already open file switches to it, and typing then marks that document
        // changed.
        for (const QString& name : changed) {
            f.logic.files.OpenFile(f.path(name)); // switches to it
            f.editor.type("!");
        }
        f.ui.messageAnswers = answers;
        f.logic.docs.CloseOtherTabs(f.captions().indexOf("b.txt"));
        QCOMPARE(f.captions(), left);
        QCOMPARE(f.ui.messages.size(), answers.size());
        // Whatever was answered, b.txt is the selected tab and its text is in the editor at the
        // end.
        QCOMPARE(f.logic.tabs.at(f.logic.tabs.selectedIndex()).caption, QString("b.txt"));
        QCOMPARE(f.editor.text(), QString("b.txt"));
    }

    // Ctrl+W and the middle click: the close button's rules for any tab; the last stays.
    void closeTabByIndex() {
        LogicFixture f;
        f.write("a.txt", "A");
        f.logic.startUp(f.dir.path(), "\"a.txt\"");
        // FileNew puts the changed Untitled at index 0, to the left of a.txt.
        f.logic.files.FileNew();
        f.editor.type("x");
        f.logic.tabs.select(1); // a.txt
        f.ui.messageAnswers = {2};
        // Asking about a document that is not in view shows that document first. The editor is
        // therefore left on "Untitled" after the Cancel.
        QVERIFY(!f.logic.docs.CloseTab(0)); // the changed Untitled: Cancel keeps it
        QCOMPARE(f.captions(), QStringList({"Untitled", "a.txt"}));
        QCOMPARE(f.editor.text(), QString("x")); // the question was about "Untitled"
        f.logic.tabs.select(1);
        // The unchanged a.txt closes without a question, and Untitled comes into view.
        QVERIFY(f.logic.docs.CloseTab(1));
        QCOMPARE(f.captions(), QStringList({"Untitled"}));
        QCOMPARE(f.editor.text(), QString("x"));
        QVERIFY(!f.logic.docs.CloseTab(0)); // no close button on the last tab

        // Closing a tab not in view (a middle click) keeps the one in view.
        f.logic.files.OpenFile(f.path("a.txt"));
        f.write("b.txt", "B");
        f.logic.files.OpenFile(f.path("b.txt"));
        QCOMPARE(f.captions(), QStringList({"b.txt", "a.txt", "Untitled"}));
        // a.txt at index 1 is neither changed nor in view, so it closes without a question and
        // b.txt stays shown.
        QVERIFY(f.logic.docs.CloseTab(1));
        QCOMPARE(f.captions(), QStringList({"b.txt", "Untitled"}));
        QCOMPARE(f.logic.tabs.selectedIndex(), 0);
        QCOMPARE(f.editor.text(), QString("B"));
        // Only the Cancel question from earlier was ever asked.
        QCOMPARE(f.ui.messages.size(), 1);
    }

    // The mark on a tab follows its document's changed state, also while another is shown.
    void changedMarks() {
        LogicFixture f;
        f.write("a.txt", "A");
        f.logic.startUp(f.dir.path(), "\"a.txt\"");
        // The new Untitled is at index 0 and a.txt at index 1.
        f.logic.files.FileNew();
        const auto marks = [&f] {
            QList<bool> out;
            for (int i = 0; i < f.logic.tabs.count(); ++i)
                out << f.logic.tabs.at(i).changed;
            return out;
        };
        QCOMPARE(marks(), QList<bool>({false, false}));
        f.editor.type("x");
        QCOMPARE(marks(), QList<bool>({true, false}));
        f.logic.tabs.select(1);
        QCOMPARE(marks(), QList<bool>({true, false}));
        f.editor.type("y");
        QCOMPARE(marks(), QList<bool>({true, true}));
        // FileSave saves only the document in view, a.txt, and clears its mark alone.
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(marks(), QList<bool>({true, false}));
        f.logic.tabs.select(0);
        QCOMPARE(marks(), QList<bool>({true, false}));
        // A file gone from the disk marks its document changed, shown or not.
        QFile::remove(f.path("a.txt"));
        // The disk check marks a.txt changed even though Untitled is in view.
        f.logic.diskChanges.check();
        QCOMPARE(marks(), QList<bool>({true, true}));
    }

    void findOpenDocumentTellsCaseApartOnLinux() {
        LogicFixture f;
        f.logic.files.OpenFile(f.write("Notes.txt", "upper"));
        // On a case-sensitive file system these are two files and two documents. On Windows the
        // second name finds the document already open, so no tab is added.
        f.logic.files.OpenFile(f.write("notes.txt", "lower"));
#ifdef Q_OS_WIN
        QCOMPARE(f.logic.tabs.count(), 1);
#else
        QCOMPARE(f.logic.tabs.count(), 2);
        QCOMPARE(f.editor.text(), QString("lower"));
#endif
        // Both platforms expect "upper": the document loaded first keeps the text it was opened
        // with.
        f.logic.files.OpenFile(f.path("Notes.txt"));
        QCOMPARE(f.editor.text(), QString("upper"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentTable)
#include "tst_documenttable.moc"
