// What a screen reader sees of the editor, asked through Qt's accessibility interfaces: a
// document with two- and three-byte characters, astral characters (surrogate pairs in UTF-16)
// and CR LF line breaks.
#include <QtTest>

#include "AccessibilitySwitch.h"
#include "app/EditorAccessible.h"
#include "app/ScintillaEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>

using namespace tavo;

namespace {

// Offsets:  C0 a1 f2 é3 _4 中5 文6 _7 😀8-9 x10 CR11 LF12
//           o13 v14 e15 r16 _17 t18 h19 e20 _21 l22 a23 z24 y25 _26 d27 o28 g29 CR30 LF31
//           e32 n33 d34 _35 😀36-37; 38 in all.
const QString kText = QStringLiteral("Caf\u00e9 \u4e2d\u6587 \U0001F600x\r\n"
                                     "over the lazy dog\r\n"
                                     "end \U0001F600");
// Each line with its line break, as LineBoundary returns it: kLine0 spans offsets 0 to 13, kLine1
// 13 to 32 and kLine2 32 to 38.
const QString kLine0 = QStringLiteral("Caf\u00e9 \u4e2d\u6587 \U0001F600x\r\n");
const QString kLine1 = QStringLiteral("over the lazy dog\r\n");
const QString kLine2 = QStringLiteral("end \U0001F600");
// One character in two UTF-16 units, used by the rows about pairs.
const QString kEmoji = QStringLiteral("\U0001F600");

// One accessibility event cut down to what the tests compare, so whole lists of them can be
// checked with QCOMPARE.
struct Event {
    QAccessible::Event type;
    int offset = -1; // insert/remove: where; caret: the caret; selection: its start
    QString text;    // insert/remove: the text; selection: its end as a number
    bool operator==(const Event& o) const {
        return type == o.type && offset == o.offset && text == o.text;
    }
};

// Global because the update handler is a plain function; init, cleanup and the tests clear it so
// only the events of the step under test remain.
QList<Event> events;

// Installed as the update handler; keeps the four text events and drops the rest. The selection
// end goes into text as a number, so all four kinds fit the one Event shape.
void recordEvent(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        events.append({e->type(), e->changePosition(), e->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        events.append({e->type(), e->changePosition(), e->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        auto* e = static_cast<QAccessibleTextCursorEvent*>(event);
        events.append({e->type(), e->cursorPosition(), QString()});
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        events.append({e->type(), e->selectionStart(), QString::number(e->selectionEnd())});
        break;
    }
    default:
        break;
    }
}

// The expected events, built the way recordEvent stores them; selected(6, 6) is a selection
// collapsed at 6.
Event inserted(int offset, const QString& text) {
    return {QAccessible::TextInserted, offset, text};
}
Event removed(int offset, const QString& text) {
    return {QAccessible::TextRemoved, offset, text};
}
Event caret(int offset) {
    return {QAccessible::TextCaretMoved, offset, QString()};
}
Event selected(int start, int end) {
    return {QAccessible::TextSelectionChanged, start, QString::number(end)};
}

// Type, start, end, text. -1, -1 and no text stand for "nothing there".
enum Query { At, Before, After };

} // namespace

namespace QTest {
// Lets QCOMPARE print Events and lists of them on failure, the type in hex; qstrdup because QTest
// frees the result with delete[].
template <> char* toString(const Event& e) {
    return qstrdup(QStringLiteral("{%1 %2 \"%3\"}")
                       .arg(int(e.type), 0, 16)
                       .arg(e.offset)
                       .arg(e.text)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestEditorAccessible : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editorHasItsOwnAccessibleObject();
    void baseClassFactoryNeverGetsTheEditor();
    void characterCountAndRanges_data();
    void characterCountAndRanges();
    void textAtBeforeAfter_data();
    void textAtBeforeAfter();
    void caretAndSelectionRoundTrip();
    void editingGoesThroughTheEditor_data();
    void editingGoesThroughTheEditor();
    void geometryRoundTrip();
    void editsAndMovesRaiseEvents_data();
    void editsAndMovesRaiseEvents();
    void nothingIsSentWhileInactive();
    void bufferSwitchTellsTheCaret();
    void largeTextWhileListening();

private:
    std::unique_ptr<ScintillaEditor> m_editor;
    QAccessibleInterface* m_iface = nullptr;
    QAccessibleTextInterface* m_text = nullptr;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};

// The handler is installed before accessibility is switched on, and the previous one kept for
// cleanup. The editor is shown, active and focused at 800 by 600 so key clicks and geometry work.
void TestEditorAccessible::init() {
    m_previousHandler = QAccessible::installUpdateHandler(recordEvent);
    QVERIFY(setAccessibilityActive(true));
    m_editor = std::make_unique<ScintillaEditor>();
    m_editor->widget()->resize(800, 600);
    m_editor->widget()->show();
    m_editor->widget()->activateWindow();
    m_editor->setFocus();
    m_editor->setText(kText);
    m_iface = QAccessible::queryAccessibleInterface(m_editor->widget());
    QVERIFY(m_iface);
    m_text = m_iface->textInterface();
    QVERIFY(m_text);
    // Lets the events from showing the editor and setting kText arrive, so clearing the list drops
    // them.
    QCoreApplication::processEvents();
    events.clear();
}

void TestEditorAccessible::cleanup() {
    // The editor goes first; the interface pointers belonged to its accessible object and are only
    // dropped. Then accessibility is switched off and the earlier handler put back.
    m_editor.reset();
    m_iface = nullptr;
    m_text = nullptr;
    QVERIFY(setAccessibilityActive(false));
    QAccessible::installUpdateHandler(m_previousHandler);
    events.clear();
}

void TestEditorAccessible::editorHasItsOwnAccessibleObject() {
    // Role, state flags and the editable interface come from the editor's own accessible class.
    QVERIFY(dynamic_cast<EditorAccessible*>(m_iface));
    QCOMPARE(m_iface->role(), QAccessible::EditableText);
    const QAccessible::State state = m_iface->state();
    QVERIFY(state.focusable);
    QVERIFY(state.multiLine);
    QVERIFY(state.editable);
    QVERIFY(!state.readOnly);
    QVERIFY(m_iface->editableTextInterface());

    // The state is read afresh on each call, so read-only shows at once on the same interface.
    m_editor->widget()->setReadOnly(true);
    QVERIFY(!m_iface->state().editable);
    QVERIFY(m_iface->state().readOnly);
}

namespace {

// Answers for QScintilla's classes, as QScintilla's own factory does.
QAccessibleInterface* baseClassFactory(const QString& className, QObject* object) {
    // Only QScintilla's own class names get an answer, a generic widget with the Client role.
    if (className != QLatin1String("QsciScintillaBase") &&
        className != QLatin1String("QsciScintilla"))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
}

} // namespace

void TestEditorAccessible::baseClassFactoryNeverGetsTheEditor() {
    // Installed last, so asked first for every class name; the editor's class comes first in
    // the class chain, though.
    QAccessible::installFactory(baseClassFactory);
    QsciScintilla plain;
    ScintillaEditor editor;
    QAccessibleInterface* plainIface = QAccessible::queryAccessibleInterface(&plain);
    QAccessibleInterface* editorIface = QAccessible::queryAccessibleInterface(editor.widget());
    // Removed before the checks, so a failing check cannot leave it installed for the later tests.
    QAccessible::removeFactory(baseClassFactory);

    // The plain control gets the factory's Client answer, while the editor still gets
    // EditorAccessible.
    QCOMPARE(plainIface->role(), QAccessible::Client);
    QVERIFY(dynamic_cast<EditorAccessible*>(editorIface));
}

// Offsets are UTF-16 units from the map at the top. An end past the text is clipped to 38, an end
// of -1 means the length, and an empty or reversed range gives no text.
void TestEditorAccessible::characterCountAndRanges_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("want");
    QTest::newRow("first word") << 0 << 4 << QStringLiteral("Caf\u00e9");
    QTest::newRow("three-byte characters") << 5 << 7 << QStringLiteral("\u4e2d\u6587");
    QTest::newRow("surrogate pair") << 8 << 10 << kEmoji;
    // Offsets 10 to 15 are x, CR, LF, o and v.
    QTest::newRow("across CR LF") << 10 << 15 << QStringLiteral("x\r\nov");
    QTest::newRow("last line") << 32 << 38 << kLine2;
    QTest::newRow("whole text") << 0 << 38 << kText;
    QTest::newRow("end past the text") << 30 << 100 << QStringLiteral("\r\n") + kLine2;
    QTest::newRow("end -1 is the length") << 35 << -1 << QStringLiteral(" ") + kEmoji;
    QTest::newRow("empty") << 5 << 5 << QString();
    QTest::newRow("reversed") << 10 << 8 << QString();
}

void TestEditorAccessible::characterCountAndRanges() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, want);
    // The count is in UTF-16 units, the same as kText.size(), 38.
    QCOMPARE(m_text->characterCount(), int(kText.size()));
    QCOMPARE(m_text->text(start, end), want);
}

void TestEditorAccessible::textAtBeforeAfter_data() {
    QTest::addColumn<int>("query");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("wantStart");
    QTest::addColumn<int>("wantEnd");
    // Keeps each row on one line; the enums go into int columns and are cast back in
    // textAtBeforeAfter.
    const auto row = [](const char* name, Query q, QAccessible::TextBoundaryType b, int offset,
                        const QString& want, int start, int end) {
        QTest::newRow(name) << int(q) << int(b) << offset << want << start << end;
    };
    const QString none;
    using A = QAccessible;
    // Characters.
    row("char at the start", At, A::CharBoundary, 0, QStringLiteral("C"), 0, 1);
    row("char at é", At, A::CharBoundary, 3, QStringLiteral("\u00e9"), 3, 4);
    row("char at a pair", At, A::CharBoundary, 8, kEmoji, 8, 10);
    // Offsets 8 and 9 both fall in the emoji, and both give the whole pair, 8 to 10.
    row("char inside a pair", At, A::CharBoundary, 9, kEmoji, 8, 10);
    // CR LF counts as one character for this boundary, 11 to 13.
    row("char at CR LF", At, A::CharBoundary, 11, QStringLiteral("\r\n"), 11, 13);
    row("char at the last pair", At, A::CharBoundary, 37, kEmoji, 36, 38);
    row("char at the end", At, A::CharBoundary, 38, none, 38, 38);
    // -1 stands for the end, 38, while 39 lies past it and gives -1, -1.
    row("char at -1 is the end", At, A::CharBoundary, -1, none, 38, 38);
    row("char past the end", At, A::CharBoundary, 39, none, -1, -1);
    row("char before the start", Before, A::CharBoundary, 0, none, -1, -1);
    row("char before x", Before, A::CharBoundary, 10, kEmoji, 8, 10);
    row("char before a line", Before, A::CharBoundary, 13, QStringLiteral("\r\n"), 11, 13);
    row("char before the end", Before, A::CharBoundary, 38, kEmoji, 36, 38);
    row("char after é", After, A::CharBoundary, 3, QStringLiteral(" "), 4, 5);
    row("char after a pair", After, A::CharBoundary, 8, QStringLiteral("x"), 10, 11);
    row("char after the last", After, A::CharBoundary, 36, none, -1, -1);
    row("char after the end", After, A::CharBoundary, 38, none, -1, -1);
    // Words: runs of letters and digits, and the runs between them.
    row("word at the start", At, A::WordBoundary, 0, QStringLiteral("Caf\u00e9"), 0, 4);
    row("word at é", At, A::WordBoundary, 3, QStringLiteral("Caf\u00e9"), 0, 4);
    // Offset 23 is the a in lazy, which runs from 22 to 26.
    row("word in the middle", At, A::WordBoundary, 23, QStringLiteral("lazy"), 22, 26);
    row("space between words", At, A::WordBoundary, 17, QStringLiteral(" "), 17, 18);
    row("line break after a word", At, A::WordBoundary, 30, QStringLiteral("\r\n"), 30, 32);
    row("word on the last line", At, A::WordBoundary, 33, QStringLiteral("end"), 32, 35);
    row("word at the end", At, A::WordBoundary, 38, none, 38, 38);
    row("word before the start", Before, A::WordBoundary, 2, none, -1, -1);
    // Offset 19 is in "the", 18 to 21, so the word before it is the space at 17.
    row("word before a word", Before, A::WordBoundary, 19, QStringLiteral(" "), 17, 18);
    row("word before a line", Before, A::WordBoundary, 13, QStringLiteral("\r\n"), 11, 13);
    // Offset 14 is in "over", 13 to 17, so the next word is the space after it.
    row("word after a word", After, A::WordBoundary, 14, QStringLiteral(" "), 17, 18);
    row("word after the line's last", After, A::WordBoundary, 28, QStringLiteral("\r\n"), 30, 32);
    row("word after a line break", After, A::WordBoundary, 31, QStringLiteral("end"), 32, 35);
    // Lines, each with its line break.
    row("line at the start", At, A::LineBoundary, 0, kLine0, 0, 13);
    row("line at its LF", At, A::LineBoundary, 12, kLine0, 0, 13);
    row("line in the middle", At, A::LineBoundary, 20, kLine1, 13, 32);
    row("line at the end", At, A::LineBoundary, 38, kLine2, 32, 38);
    row("line at -1 is the end", At, A::LineBoundary, -1, kLine2, 32, 38);
    row("paragraph is a line", At, A::ParagraphBoundary, 20, kLine1, 13, 32);
    row("line before the first", Before, A::LineBoundary, 5, none, -1, -1);
    row("line before the middle", Before, A::LineBoundary, 20, kLine0, 0, 13);
    row("line before the end", Before, A::LineBoundary, 38, kLine1, 13, 32);
    row("line after the first", After, A::LineBoundary, 5, kLine1, 13, 32);
    row("line after the middle", After, A::LineBoundary, 31, kLine2, 32, 38);
    row("line after the last", After, A::LineBoundary, 33, none, -1, -1);
    // The whole text.
    row("no boundary", At, A::NoBoundary, 20, kText, 0, 38);
}

void TestEditorAccessible::textAtBeforeAfter() {
    QFETCH(int, query);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, want);
    QFETCH(int, wantStart);
    QFETCH(int, wantEnd);
    const auto type = QAccessible::TextBoundaryType(boundary);
    // -5 is no answer any query gives, so a start or end left unset fails the comparison.
    int start = -5, end = -5;
    const QString got = query == At       ? m_text->textAtOffset(offset, type, &start, &end)
                        : query == Before ? m_text->textBeforeOffset(offset, type, &start, &end)
                                          : m_text->textAfterOffset(offset, type, &start, &end);
    QCOMPARE(got, want);
    QCOMPARE(start, wantStart);
    QCOMPARE(end, wantEnd);
}

void TestEditorAccessible::caretAndSelectionRoundTrip() {
    // Offset 10 is the x just after the first emoji.
    m_text->setCursorPosition(10);
    QCOMPARE(m_text->cursorPosition(), 10);
    QCOMPARE(m_editor->selStart(), 10);
    QCOMPARE(m_text->selectionCount(), 0);
    // -2 stands for the caret.
    int start = 0, end = 0;
    QCOMPARE(m_text->textAtOffset(-2, QAccessible::CharBoundary, &start, &end),
             QStringLiteral("x"));

    // 5 to 10 covers 中, 文, the space and the emoji; the caret goes to the end given last.
    m_text->setSelection(0, 5, 10);
    QCOMPARE(m_text->selectionCount(), 1);
    m_text->selection(0, &start, &end);
    QCOMPARE(start, 5);
    QCOMPARE(end, 10);
    QCOMPARE(m_text->cursorPosition(), 10);
    QCOMPARE(m_editor->selText(), QStringLiteral("\u4e2d\u6587 ") + kEmoji);

    // Backwards: the caret at the start.
    m_text->setSelection(0, 38, 32);
    m_text->selection(0, &start, &end);
    // The range comes back in order, 32 to 38, and the editor selects 6 units from 32.
    QCOMPARE(start, 32);
    QCOMPARE(end, 38);
    QCOMPARE(m_text->cursorPosition(), 32);
    QCOMPARE(m_editor->selStart(), 32);
    QCOMPARE(m_editor->selLength(), 6);

    // Removing the selection keeps the caret where it was; asking for selection 0 then gives 0, 0.
    m_text->removeSelection(0);
    QCOMPARE(m_text->selectionCount(), 0);
    QCOMPARE(m_text->cursorPosition(), 32);
    m_text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);

    // One selection only: adding one replaces it.
    m_text->addSelection(0, 4);
    m_text->addSelection(13, 17);
    QCOMPARE(m_text->selectionCount(), 1);
    QCOMPARE(m_editor->selText(), QStringLiteral("over"));
}

// Offsets and carets are in UTF-16 units: "\r\n" plus an emoji adds four units at 38, so the caret
// ends at 42, and "lazy" at 22 to 26 replaced by 中 leaves it at 23.
void TestEditorAccessible::editingGoesThroughTheEditor_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("wantCaret");
    QTest::newRow("insert after a pair")
        << 10 << 10 << QStringLiteral("\u00f1") << QString(kText).insert(10, u'\u00f1') << 11;
    QTest::newRow("insert at the end") << 38 << 38 << QStringLiteral("\r\n\U0001F601")
                                       << kText + QStringLiteral("\r\n\U0001F601") << 42;
    QTest::newRow("delete a pair") << 8 << 10 << QString() << QString(kText).remove(8, 2) << 8;
    QTest::newRow("delete a line break")
        << 11 << 13 << QString() << QString(kText).remove(11, 2) << 11;
    QTest::newRow("replace a word")
        << 22 << 26 << QStringLiteral("\u4e2d")
        << QString(kText).replace(22, 4, QStringLiteral("\u4e2d")) << 23;
}

void TestEditorAccessible::editingGoesThroughTheEditor() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, insert);
    QFETCH(QString, want);
    QFETCH(int, wantCaret);
    QAccessibleEditableTextInterface* editable = m_iface->editableTextInterface();
    // Each edit must reach the editor as exactly one change.
    QSignalSpy changed(m_editor.get(), &Editor::changed);

    // An empty range inserts, an empty insert deletes and anything else replaces.
    if (start == end)
        editable->insertText(start, insert);
    else if (insert.isEmpty())
        editable->deleteText(start, end);
    else
        editable->replaceText(start, end, insert);

    QCOMPARE(m_editor->text(), want);
    QCOMPARE(changed.count(), 1);
    // Told as the edits they are, by the time the change is reported.
    QList<Event> edits;
    // Built in the order the editor tells them: removal, insertion, caret. Only the tail of events
    // is compared, so anything raised before these does not count.
    if (end > start) edits.append(removed(start, kText.mid(start, end - start)));
    if (!insert.isEmpty()) edits.append(inserted(start, insert));
    edits.append(caret(wantCaret));
    QCOMPARE(events.mid(events.size() - edits.size()), edits);
    QCOMPARE(m_text->characterCount(), int(want.size()));
    QCOMPARE(m_text->cursorPosition(), wantCaret);
    // The offsets after the edit still map onto the text.
    QCOMPARE(m_text->text(0, m_text->characterCount()), want);
    // The index just after the last LF is where the last line starts; -1 asks for the line at the
    // end.
    const int line = int(want.lastIndexOf(u'\n')) + 1;
    int s = 0, e = 0;
    QCOMPARE(m_text->textAtOffset(-1, QAccessible::LineBoundary, &s, &e), want.mid(line));

    // A read-only editor is left alone.
    m_editor->widget()->setReadOnly(true);
    // Neither the text nor the change count moves.
    editable->insertText(0, QStringLiteral("no"));
    QCOMPARE(m_editor->text(), want);
    QCOMPARE(changed.count(), 1);
}

void TestEditorAccessible::geometryRoundTrip() {
    // A plain letter, é, a CJK character, the start of each emoji, the x after one and places on
    // the second and third lines.
    for (int offset : {0, 3, 5, 8, 10, 14, 33, 36}) {
        const QRect rect = m_text->characterRect(offset);
        // characterRect gives screen coordinates, the same kind offsetAtPoint takes, so the centre
        // of each rectangle must map back to its offset.
        QVERIFY2(rect.isValid(), qPrintable(QString::number(offset)));
        QCOMPARE(m_text->offsetAtPoint(rect.center()), offset);
    }
    // Each line below the one before.
    QVERIFY(m_text->characterRect(13).top() > m_text->characterRect(0).top());
    QVERIFY(m_text->characterRect(32).top() > m_text->characterRect(13).top());
    QVERIFY(m_text->characterRect(4).left() > m_text->characterRect(3).left());
    // Far below the text there is no character.
    const QPoint below = m_editor->widget()->mapToGlobal(QPoint(5, 590));
    QCOMPARE(m_text->offsetAtPoint(below), -1);
}

// Each row sets the caret or selection, then presses one key. Enter at 17 adds CR LF and leaves
// the caret at 19; Down from 2 goes to 15, column 2 of the line starting at 13; typing over 5 to 7
// removes both characters, inserts z and collapses the selection at 6.
void TestEditorAccessible::editsAndMovesRaiseEvents_data() {
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<Event>>("want");
    const int none = Qt::NoModifier;
    QTest::newRow("typed after a pair")
        << 10 << 10 << int(Qt::Key_Z) << none << QList<Event>{inserted(10, "z"), caret(11)};
    QTest::newRow("typed at the end")
        << 38 << 38 << int(Qt::Key_Z) << none << QList<Event>{inserted(38, "z"), caret(39)};
    QTest::newRow("Enter on the second line")
        << 17 << 17 << int(Qt::Key_Return) << none << QList<Event>{inserted(17, "\r\n"), caret(19)};
    QTest::newRow("Backspace over a pair")
        << 10 << 10 << int(Qt::Key_Backspace) << none << QList<Event>{removed(8, kEmoji), caret(8)};
    QTest::newRow("Backspace over a line break") << 32 << 32 << int(Qt::Key_Backspace) << none
                                                 << QList<Event>{removed(30, "\r\n"), caret(30)};
    QTest::newRow("Delete on the last line")
        << 36 << 36 << int(Qt::Key_Delete) << none << QList<Event>{removed(36, kEmoji), caret(36)};
    QTest::newRow("typed over a selection")
        << 5 << 7 << int(Qt::Key_Z) << none
        << QList<Event>{removed(5, "\u4e2d\u6587"), inserted(5, "z"), selected(6, 6), caret(6)};
    QTest::newRow("caret over a pair")
        << 8 << 8 << int(Qt::Key_Right) << none << QList<Event>{caret(10)};
    QTest::newRow("caret down a line")
        << 2 << 2 << int(Qt::Key_Down) << none << QList<Event>{caret(15)};
    QTest::newRow("selecting a pair") << 8 << 8 << int(Qt::Key_Right) << int(Qt::ShiftModifier)
                                      << QList<Event>{selected(8, 10), caret(10)};
}

void TestEditorAccessible::editsAndMovesRaiseEvents() {
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<Event>, want);
    // Set through the accessible interface; the events this raises are cleared so only the key's
    // remain.
    m_text->setSelection(0, selStart, selEnd);
    events.clear();

    QTest::keyClick(m_editor->widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(events, want);
}

void TestEditorAccessible::nothingIsSentWhileInactive() {
    QVERIFY(setAccessibilityActive(false));
    // The caret moves to 10 and Z is typed while nothing listens, so the caret stands at 11 when
    // listening starts.
    m_editor->setSelStart(10);
    QTest::keyClick(m_editor->widget(), Qt::Key_Z);
    QVERIFY(setAccessibilityActive(true));
    QTest::keyClick(m_editor->widget(), Qt::Key_Y);
    // Nothing is left over from the key typed while nobody listened; the caret, unknown to the
    // new listener, is told first.
    QCOMPARE(events, (QList<Event>{caret(11), inserted(11, "y"), caret(12)}));
}

void TestEditorAccessible::bufferSwitchTellsTheCaret() {
    // Two further buffers: the first gets "abc", the second "ééé" with its caret put at 0.
    const quintptr first = m_editor->createBuffer();
    const quintptr second = m_editor->createBuffer();
    m_editor->showBuffer(first);
    m_editor->setText(QStringLiteral("abc"));
    m_editor->showBuffer(second);
    m_editor->setText(QStringLiteral("\u00e9\u00e9\u00e9"));
    m_text->setCursorPosition(0);
    m_editor->showBuffer(first); // shown with the caret at the start, where it just was
    events.clear();

    // Shift changes neither the text nor the caret.
    QTest::keyClick(m_editor->widget(), Qt::Key_Shift);

    // The caret is in another text now: told even though its position is the same.
    QCOMPARE(events, QList<Event>{caret(0)});
    // Count and text now come from the first buffer.
    QCOMPARE(m_text->characterCount(), 3);
    QCOMPARE(m_text->text(0, 3), QStringLiteral("abc"));
}

// Regression: opening a file of more than one slice (1 Mi units) while a screen reader
// listened asked for offsets while the control's UTF-16 index was being rebuilt, and aborted.
void TestEditorAccessible::largeTextWhileListening() {
    // Each repeat, "été 😀\r\n", is eight UTF-16 units; 300000 of them make 2,400,000 units, more
    // than two slices of 1,048,576.
    const QString large = QStringLiteral("\u00e9t\u00e9 \U0001F600\r\n").repeated(300000);
    events.clear();
    m_editor->setText(large);
    // Told as a new text with the caret at its start, not as megabytes of inserted text.
    QCOMPARE(events, QList<Event>{caret(0)});
    QCOMPARE(m_text->characterCount(), int(large.size()));
    // The last five units can be read, so offsets near the end map onto the new text.
    QCOMPARE(m_text->text(large.size() - 5, large.size()), large.right(5));
    // And back to a small text: every edit is told again.
    m_editor->setText(kText);
    events.clear();
    m_editor->setSelStart(0);
    m_editor->setSelText(QStringLiteral("A"));
    // The first event after the edit is the insertion of "A" at 0.
    QCOMPARE(events.value(0), inserted(0, QStringLiteral("A")));
}

QTEST_MAIN(TestEditorAccessible)
#include "tst_editoraccessible.moc"
