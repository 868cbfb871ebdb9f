// The editor contract, checked against both implementations: the in-memory editor that tests and
// the command-line tool use, and the QScintilla editor of the program.
#include <QtTest>

#include "app/ScintillaEditor.h"
#include "app/ScintillaWidget.h"
#include "core/MemoryEditor.h"
#include "core/SegmentRuns.h"
#include "core/clsDocument.h"

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QHash>
#include <QMimeData>
#include <QRandomGenerator>

#include <memory>

using namespace tavo;

namespace {

const char* const kImplementations[] = {"memory", "scintilla"};

// Puts the editor's widget on screen with the keyboard focus.
void showFocused(ScintillaEditor& editor) {
    editor.widget()->resize(800, 600);
    editor.widget()->show();
    editor.widget()->activateWindow();
    editor.setFocus();
}

std::unique_ptr<Editor> makeEditor(const QString& impl) {
    if (impl == QLatin1String("memory")) return std::make_unique<MemoryEditor>();
    auto editor = std::make_unique<ScintillaEditor>();
    showFocused(*editor);
    return editor;
}

QString str(const char16_t* s, qsizetype n) {
    return QString::fromUtf16(s, n);
}

// Adds the row once per implementation; the first column names it.
template <typename... Values> void addRows(const char* name, const Values&... values) {
    for (const char* impl : kImplementations)
        (QTest::addRow("%s: %s", impl, name) << QString::fromLatin1(impl) << ... << values);
}

// Records every change with the text seen inside the notification.
struct ChangeLog {
    QStringList seen;
    ChangeLog(Editor& editor) {
        QObject::connect(&editor, &Editor::changed, &editor,
                         [this, &editor] { seen.append(editor.text()); });
    }
};

} // namespace

class TestEditorContract : public QObject {
    Q_OBJECT
private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void selection_data();
    void selection();
    void programCaretMovesAreReported_data();
    void programCaretMovesAreReported();
    void selTextWrite_data();
    void selTextWrite();
    void lineQueries_data();
    void lineQueries();
    void scrolling_data();
    void scrolling();
    void appearance_data();
    void appearance();
    void typedKeysRaiseEventsInOrder_data();
    void typedKeysRaiseEventsInOrder();
    void swallowedKeyIsNotInserted_data();
    void swallowedKeyIsNotInserted();

    // Only the real control has keys, a mouse, drops and pixels.
    void enterInsertsCrLf();
    void menuKeysAreLeftToTheMenus();
    void inputMethodCommit();
    void keyTextBeyondTheBmpIsTyped_data();
    void keyTextBeyondTheBmpIsTyped();
    void mouseRelease();
    void drop_data();
    void drop();
    void colorsHaveRedInTheLowByte();
    void disabledEditorKeepsOneColour();
    void selectionGivesDesktopLineBreaks();
    void snapshotsFollowEdits_data();
    void snapshotsFollowEdits();
    void setTextFromWritesTheDifference_data();
    void setTextFromWritesTheDifference();
    void setTextFromShowsTheCaret();
    void undoHistoryMatchesReference_data();
    void undoHistoryMatchesReference();
    void buffersKeepTheirOwnText_data();
    void buffersKeepTheirOwnText();
    void crLfSplitOrJoinedKeepsOffsets_data();
    void crLfSplitOrJoinedKeepsOffsets();
    void longLinesAreCutIntoShortRuns();
    void largeTextKeepsTheLayoutsInView();
    void typingOnALongLineScrollsOncePerBurst();
    void scrollingRangeHasRoomToSpare();
    void sideScrollRedrawsTheViewOnce();
    void typingOnALongLineKeepsScintillasKeys_data();
    void typingOnALongLineKeepsScintillasKeys();
};

void TestEditorContract::textRoundTrip_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    addRows("empty", QString(), 1);
    addRows("ascii", QStringLiteral("hello"), 1);
    addRows("CR LF", QStringLiteral("a\r\nb\r\n"), 3);
    addRows("lone LF", QStringLiteral("a\nb"), 2);
    addRows("lone CR", QStringLiteral("a\rb"), 2);
    addRows("NUL", str(u"a\0b\0", 4), 1);
    addRows("non-ASCII", QStringLiteral("caf\u00e9 \u4e2d\u6587"), 1);
    addRows("astral", QStringLiteral("x\U0001F600y"), 1);
    addRows("byte-order mark", QStringLiteral("\ufeffbom"), 1);
    addRows("mixed", QStringLiteral("\U0001F600\r\n\u00e9\n\u4e2d\r\0z"), 4);
    // A large text goes into the control a slice of 2^20 units at a time: a surrogate pair
    // or a CR LF at a slice's end must not be parted.
    const QString upToSliceEnd((1 << 20) - 1, u'a');
    addRows("pair at a slice end", upToSliceEnd + QStringLiteral("\U0001F600b"), 1);
    addRows("CR LF at a slice end", upToSliceEnd + QStringLiteral("\r\nb"), 2);
    addRows("many short lines", QStringLiteral("\u00e9\U0001F600\r\n").repeated(300000), 300001);
    // A document with a line this long gets style bytes for its layout.
    addRows("one long line", QStringLiteral("w\u00e9rd \U0001F600 ").repeated(6000), 1);
}

void TestEditorContract::textRoundTrip() {
    QFETCH(QString, impl);
    QFETCH(QString, text);
    QFETCH(int, lines);
    auto editor = makeEditor(impl);
    editor->setText(QStringLiteral("previous\r\ntext"));
    editor->setSelStart(4);
    editor->setSelLength(3);
    ChangeLog log(*editor);

    editor->setText(text);

    // Exactly one notification, raised inside the write: it already sees the new text.
    QCOMPARE(log.seen, QStringList{text});
    QCOMPARE(editor->text(), text);
    QCOMPARE(editor->textLength(), int(text.size()));
    QCOMPARE(editor->selStart(), 0);
    QCOMPARE(editor->selLength(), 0);
    QCOMPARE(editor->lineCount(), lines);
    // Selecting everything reads the whole text back as the selection.
    editor->setSelLength(int(text.size()));
    QCOMPARE(editor->selText(), text);
    // Read back once more after an edit, when nothing of the write can be remembered.
    editor->setSelStart(int(text.size()));
    editor->setSelText(QStringLiteral("!"));
    QCOMPARE(editor->text(), text + u'!');
}

void TestEditorContract::selection_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("wantStart");
    QTest::addColumn<int>("wantLength");
    QTest::addColumn<QString>("wantText");
    const QString hello = QStringLiteral("hello");
    addRows("inside", hello, 1, 3, 1, 3, QStringLiteral("ell"));
    addRows("start past the end", hello, 10, 2, 5, 0, QString());
    addRows("negative start", hello, -3, 2, 0, 2, QStringLiteral("he"));
    addRows("length past the end", hello, 2, 100, 2, 3, QStringLiteral("llo"));
    addRows("huge length", hello, 2, INT_MAX, 2, 3, QStringLiteral("llo"));
    addRows("negative length", hello, 2, -5, 2, 0, QString());
    addRows("after a CR LF line", QStringLiteral("ab\r\ncd"), 4, 2, 4, 2, QStringLiteral("cd"));
    addRows("across CR LF", QStringLiteral("a\r\nb\r\nc"), 1, 5, 1, 5, QStringLiteral("\r\nb\r\n"));
    addRows("after non-ASCII", QStringLiteral("\u00e9\u4e2dxyz"), 2, 2, 2, 2, QStringLiteral("xy"));
    addRows("astral counts two", QStringLiteral("\U0001F600a\U0001F600b"), 2, 3, 2, 3,
            QStringLiteral("a\U0001F600"));
    addRows("non-ASCII past the end", QStringLiteral("\u00e9\u00e9"), 9, 9, 2, 0, QString());
}

void TestEditorContract::selection() {
    QFETCH(QString, impl);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, wantStart);
    QFETCH(int, wantLength);
    QFETCH(QString, wantText);
    auto editor = makeEditor(impl);
    editor->setText(text);
    editor->setSelStart(1);
    editor->setSelLength(1);
    ChangeLog log(*editor);

    // Setting the start drops the previous selection.
    editor->setSelStart(start);
    QCOMPARE(editor->selLength(), 0);
    editor->setSelLength(length);

    QCOMPARE(editor->selStart(), wantStart);
    QCOMPARE(editor->selLength(), wantLength);
    QCOMPARE(editor->selText(), wantText);
    QCOMPARE(editor->text(), text);
    QVERIFY(log.seen.isEmpty());
}

void TestEditorContract::programCaretMovesAreReported_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<bool>("setLength");
    addRows("start", false);
    addRows("start and length", true);
}

// The status bar's caret panel follows commands that move the caret (Skip to Line, Find Next)
// by this report; the window's editor may give it late, at its next paint.
void TestEditorContract::programCaretMovesAreReported() {
    QFETCH(QString, impl);
    QFETCH(bool, setLength);
    auto editor = makeEditor(impl);
    editor->setText(QStringLiteral("one\r\ntwo\r\nthree"));
    QTest::qWait(20);
    QSignalSpy moves(editor.get(), &Editor::caretMoved);
    editor->setSelStart(10);
    if (setLength) editor->setSelLength(3);
    QTRY_VERIFY(!moves.isEmpty());
    QCOMPARE(editor->selStart(), 10);
}

void TestEditorContract::selTextWrite_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("wantCaret");
    addRows("replace a selection", QStringLiteral("hello"), 1, 3, QStringLiteral("EY"),
            QStringLiteral("hEYo"), 3);
    addRows("insert at the end", QStringLiteral("hello"), 5, 0, QStringLiteral("!"),
            QStringLiteral("hello!"), 6);
    addRows("into empty text", QString(), 0, 0, QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"),
            4);
    addRows("delete everything", QStringLiteral("abc"), 0, 3, QString(), QString(), 0);
    addRows("nothing for nothing", QStringLiteral("abc"), 1, 0, QString(), QStringLiteral("abc"),
            1);
    addRows("after a CR LF", QStringLiteral("a\r\nb"), 3, 0, QStringLiteral("x"),
            QStringLiteral("a\r\nxb"), 4);
    addRows("lone line ends", QStringLiteral("ab"), 1, 0, QStringLiteral("\n\r"),
            QStringLiteral("a\n\rb"), 3);
    addRows("non-ASCII over non-ASCII", QStringLiteral("\u00e9\u4e2d!"), 1, 1,
            QStringLiteral("\U0001F600"), QStringLiteral("\u00e9\U0001F600!"), 3);
    addRows("NUL", QStringLiteral("x"), 1, 0, str(u"\0", 1), str(u"x\0", 2), 2);
}

void TestEditorContract::selTextWrite() {
    QFETCH(QString, impl);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, insert);
    QFETCH(QString, want);
    QFETCH(int, wantCaret);
    auto editor = makeEditor(impl);
    editor->setText(text);
    editor->setSelStart(start);
    editor->setSelLength(length);
    ChangeLog log(*editor);

    editor->setSelText(insert);

    QCOMPARE(log.seen, QStringList{want});
    QCOMPARE(editor->text(), want);
    QCOMPARE(editor->selStart(), wantCaret);
    QCOMPARE(editor->selLength(), 0);
    QCOMPARE(editor->selText(), QString());
}

void TestEditorContract::lineQueries_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lineStarts");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("caretLine");
    addRows("empty", QString(), QList<int>{0}, 0, 0);
    addRows("one line", QStringLiteral("abc"), QList<int>{0}, 2, 0);
    addRows("CR LF", QStringLiteral("ab\r\ncd\r\nef"), QList<int>{0, 4, 8}, 6, 1);
    addRows("final CR LF", QStringLiteral("ab\r\n"), QList<int>{0, 4}, 4, 1);
    addRows("lone LF and CR", QStringLiteral("a\nb\rc"), QList<int>{0, 2, 4}, 3, 1);
    addRows("LF then CR LF", QStringLiteral("a\n\r\nb"), QList<int>{0, 2, 4}, 5, 2);
    addRows("two CRs", QStringLiteral("a\r\rb"), QList<int>{0, 2, 3}, 2, 1);
    addRows("only line ends", QStringLiteral("\r\n\r\n"), QList<int>{0, 2, 4}, 4, 2);
    addRows("non-ASCII", QStringLiteral("\u00e9\r\n\u4e2d\U0001F600\r\nx"), QList<int>{0, 3, 8}, 7,
            1);
}

void TestEditorContract::lineQueries() {
    QFETCH(QString, impl);
    QFETCH(QString, text);
    QFETCH(QList<int>, lineStarts);
    QFETCH(int, caret);
    QFETCH(int, caretLine);
    auto editor = makeEditor(impl);
    editor->setText(text);
    editor->setSelStart(caret);

    QCOMPARE(editor->lineCount(), int(lineStarts.size()));
    for (int line = 0; line < lineStarts.size(); ++line) {
        QCOMPARE(editor->lineIndex(line), lineStarts[line]);
        QCOMPARE(editor->lineFromChar(lineStarts[line]), line);
        // The last character of the line before (a line end) still belongs to it.
        if (line > 0) QCOMPARE(editor->lineFromChar(lineStarts[line] - 1), line - 1);
    }
    QCOMPARE(editor->lineIndex(int(lineStarts.size())), -1);
    QCOMPARE(editor->lineIndex(1000), -1);
    QCOMPARE(editor->lineFromChar(int(text.size()) + 50), int(lineStarts.size()) - 1);
    QCOMPARE(editor->lineFromChar(-1), caretLine);
    QCOMPARE(editor->lineIndex(-1), lineStarts[caretLine]);
}

void TestEditorContract::scrolling_data() {
    QTest::addColumn<QString>("impl");
    addRows("200 lines");
}

void TestEditorContract::scrolling() {
    QFETCH(QString, impl);
    auto editor = makeEditor(impl);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    editor->setText(lines.join(QStringLiteral("\r\n")));
    QCOMPARE(editor->firstVisibleLine(), 0);

    editor->scrollLines(10);
    QCOMPARE(editor->firstVisibleLine(), 10);
    editor->scrollLines(-4);
    QCOMPARE(editor->firstVisibleLine(), 6);
    editor->setScrollPos(QPoint(0, 50));
    QCOMPARE(editor->firstVisibleLine(), 50);
    QCOMPARE(editor->scrollPos(), QPoint(0, 50));
    editor->scrollLines(-1000);
    QCOMPARE(editor->firstVisibleLine(), 0);
}

void TestEditorContract::appearance_data() {
    QTest::addColumn<QString>("impl");
    addRows("round trip");
}

void TestEditorContract::appearance() {
    QFETCH(QString, impl);
    auto editor = makeEditor(impl);
    QCOMPARE(editor->rightMargin(), 1000000);
    EditorFont font;
    font.name = QStringLiteral("Monospace");
    font.size = 12;
    font.bold = true;
    font.italic = true;
    font.underline = true;
    font.strikethrough = true;
    font.charset = 1;
    font.weight = 700;
    editor->setFont(font);
    editor->setTextColor(0x123456);
    editor->setBackColor(0x0000FF);
    editor->setRightMargin(0);

    const EditorFont back = editor->font();
    QCOMPARE(back.name, font.name);
    QCOMPARE(back.size, font.size);
    QCOMPARE(back.bold, font.bold);
    QCOMPARE(back.italic, font.italic);
    QCOMPARE(back.underline, font.underline);
    QCOMPARE(back.strikethrough, font.strikethrough);
    QCOMPARE(back.charset, font.charset);
    QCOMPARE(back.weight, font.weight);
    QCOMPARE(editor->textColor(), RgbColor(0x123456));
    QCOMPARE(editor->backColor(), RgbColor(0x0000FF));
    QCOMPARE(editor->rightMargin(), 0);
    editor->setRightMargin(1000000);
    QCOMPARE(editor->rightMargin(), 1000000);
}

void TestEditorContract::typedKeysRaiseEventsInOrder_data() {
    QTest::addColumn<QString>("impl");
    addRows("ab");
}

void TestEditorContract::typedKeysRaiseEventsInOrder() {
    QFETCH(QString, impl);
    auto editor = makeEditor(impl);
    editor->setText(QStringLiteral("xy"));
    editor->setSelStart(1);
    QStringList events;
    connect(editor.get(), &Editor::keyDown, editor.get(), [&](int key, int shift, bool*) {
        events.append(QStringLiteral("down %1 %2").arg(key).arg(shift));
    });
    connect(editor.get(), &Editor::keyPressed, editor.get(),
            [&](int c) { events.append(QStringLiteral("press %1").arg(c)); });
    connect(editor.get(), &Editor::changed, editor.get(),
            [&] { events.append(QStringLiteral("changed ") + editor->text()); });
    connect(editor.get(), &Editor::keyUp, editor.get(), [&](int key, int shift) {
        events.append(QStringLiteral("up %1 %2").arg(key).arg(shift));
    });

    if (impl == QLatin1String("memory"))
        static_cast<MemoryEditor*>(editor.get())->type(QStringLiteral("ab"));
    else
        QTest::keyClicks(static_cast<ScintillaEditor*>(editor.get())->widget(), "ab");

    // Key codes are virtual-key codes: the upper-case letter.
    const QStringList want{
        "down 65 0", "press 97", "changed xay",  "up 65 0",
        "down 66 0", "press 98", "changed xaby", "up 66 0",
    };
    QCOMPARE(events, want);
    QCOMPARE(editor->selStart(), 3);
}

void TestEditorContract::swallowedKeyIsNotInserted_data() {
    QTest::addColumn<QString>("impl");
    addRows("tab swallowed");
}

void TestEditorContract::swallowedKeyIsNotInserted() {
    QFETCH(QString, impl);
    auto editor = makeEditor(impl);
    int pressed = 0;
    connect(editor.get(), &Editor::keyDown, editor.get(),
            [](int key, int, bool* swallow) { *swallow = key == 9; });
    connect(editor.get(), &Editor::keyPressed, editor.get(), [&](int) { ++pressed; });
    ChangeLog log(*editor);

    if (impl == QLatin1String("memory")) {
        static_cast<MemoryEditor*>(editor.get())->type(QStringLiteral("a\tb"));
    } else {
        QsciScintilla* w = static_cast<ScintillaEditor*>(editor.get())->widget();
        QTest::keyClick(w, Qt::Key_A);
        QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClick(w, Qt::Key_B);
    }

    QCOMPARE(editor->text(), QStringLiteral("ab"));
    QCOMPARE(pressed, 2);
    QCOMPARE(log.seen, (QStringList{"a", "ab"}));
}

void TestEditorContract::enterInsertsCrLf() {
    ScintillaEditor editor;
    editor.widget()->show();
    editor.setText(QStringLiteral("ab"));
    editor.setSelStart(2);
    ChangeLog log(editor);

    QTest::keyClick(editor.widget(), Qt::Key_Return);
    QCOMPARE(editor.text(), QStringLiteral("ab\r\n"));
    QCOMPARE(editor.selStart(), 4);
    QCOMPARE(editor.lineCount(), 2);
    QTest::keyClick(editor.widget(), Qt::Key_Backspace);

    // One notification per key; the line break goes as a whole.
    QCOMPARE(log.seen, (QStringList{"ab\r\n", "ab"}));
}

void TestEditorContract::menuKeysAreLeftToTheMenus() {
    ScintillaEditor editor;
    editor.widget()->show();
    editor.setText(QStringLiteral("aBc\r\nxyz"));
    editor.setSelStart(1);
    editor.setSelLength(1);
    QList<QPair<int, int>> downs;
    connect(&editor, &Editor::keyDown, &editor, [&](int key, int shift, bool*) {
        // Shift, Ctrl and Alt report their own presses too.
        if (key < 0x10 || key > 0x12) downs.append({key, shift});
    });
    ChangeLog log(editor);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

    // Undo, redo, select all, cut, copy, paste, the line commands and the case commands.
    const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Y, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Backspace, Qt::AltModifier},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Delete, Qt::ShiftModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_L, Qt::ControlModifier},
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_D, Qt::ControlModifier},
        {Qt::Key_T, Qt::ControlModifier},
        {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_U, Qt::ControlModifier},
        {Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(editor.widget(), key, modifiers);

    QCOMPARE(editor.text(), QStringLiteral("aBc\r\nxyz"));
    QCOMPARE(editor.selStart(), 1);
    QCOMPARE(editor.selLength(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
    QVERIFY(log.seen.isEmpty());
    // The keys still reach the key handler, as virtual-key code and shift state.
    QCOMPARE(downs.size(), keys.size());
    QCOMPARE(downs[9], qMakePair(86, int(CtrlKey)));
    QCOMPARE(downs[10], qMakePair(0x2D, int(ShiftKey)));

    // Ordinary editing keys still work.
    QTest::keyClick(editor.widget(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(editor.selLength(), 2);
    QTest::keyClick(editor.widget(), Qt::Key_Delete);
    QCOMPARE(editor.text(), QStringLiteral("a\r\nxyz"));
    QCOMPARE(log.seen, QStringList{"a\r\nxyz"});
    QTest::keyClick(editor.widget(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(editor.selStart(), 6);
    QTest::keyClick(editor.widget(), Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(editor.text(), QStringLiteral("a\r\n"));
}

void TestEditorContract::inputMethodCommit() {
    ScintillaEditor editor;
    editor.widget()->show();
    editor.setText(QStringLiteral("ab"));
    editor.setSelStart(1);
    ChangeLog log(editor);

    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("\u00e9\u4e2d"));
    QApplication::sendEvent(editor.widget(), &event);

    QCOMPARE(log.seen, QStringList{QStringLiteral("a\u00e9\u4e2db")});
    QCOMPARE(editor.selStart(), 3);
}

void TestEditorContract::keyTextBeyondTheBmpIsTyped_data() {
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("want");
    const QString pair = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("at the caret") << 0 << "a" + pair + "bcd";
    QTest::newRow("over a selection") << 2 << "a" + pair + "d";
}

// An emoji key (as a keyboard layout may produce) typed nothing.
void TestEditorContract::keyTextBeyondTheBmpIsTyped() {
    QFETCH(int, selLength);
    QFETCH(QString, want);
    ScintillaEditor editor;
    editor.widget()->show();
    editor.setFocus();
    editor.setText(QStringLiteral("abcd"));
    editor.setSelStart(1);
    editor.setSelLength(selLength);
    QSignalSpy changed(&editor, &Editor::changed);
    const QString pair = QString::fromUtf16(u"\U0001F600");
    QTest::sendKeyEvent(QTest::Click, editor.widget(), Qt::Key_unknown, pair, Qt::NoModifier);
    QCOMPARE(editor.text(), want);
    QCOMPARE(editor.selStart(), 3);
    QVERIFY(!changed.isEmpty());
}

void TestEditorContract::mouseRelease() {
    ScintillaEditor editor;
    editor.widget()->resize(400, 300);
    editor.widget()->show();
    QList<QList<int>> ups;
    int clicks = 0;
    connect(&editor, &Editor::mouseUp, &editor, [&](int button, int shift, int x, int y) {
        ups.append({button, shift, x, y});
    });
    connect(&editor, &Editor::clicked, &editor, [&] { ++clicks; });
    QWidget* viewport = editor.widget()->viewport();
    const QPoint at(20, 10);
    const QPoint inWidget = viewport->mapTo(editor.widget(), at);

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::ShiftModifier, at);
    QTest::mouseClick(viewport, Qt::MiddleButton, Qt::ControlModifier, at);

    QCOMPARE(ups, (QList<QList<int>>{{1, 0, inWidget.x(), inWidget.y()},
                                     {2, ShiftKey, inWidget.x(), inWidget.y()},
                                     {4, CtrlKey, inWidget.x(), inWidget.y()}}));
    QCOMPARE(clicks, 1);
}

void TestEditorContract::drop_data() {
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("effect");
    QTest::newRow("text, move") << false << false << int(DropEffect::Move);
    QTest::newRow("text with Ctrl, copy") << false << true << int(DropEffect::Copy);
    QTest::newRow("files, copy") << true << true << int(DropEffect::Copy);
    QTest::newRow("refused") << false << false << int(DropEffect::None);
}

void TestEditorContract::drop() {
    QFETCH(bool, files);
    QFETCH(bool, ctrl);
    QFETCH(int, effect);
    ScintillaEditor editor;
    editor.widget()->resize(400, 300);
    editor.widget()->show();
    editor.setText(QStringLiteral("abc"));
    QList<DropData> drops;
    connect(&editor, &Editor::dropped, &editor, [&](const DropData& data, DropEffect* chosen) {
        drops.append(data);
        *chosen = DropEffect(effect);
    });
    ChangeLog log(editor);

    QMimeData mime;
    const QStringList names{QStringLiteral("/tmp/one.txt"), QStringLiteral("/tmp/two.txt")};
    if (files)
        mime.setUrls({QUrl::fromLocalFile(names[0]), QUrl::fromLocalFile(names[1])});
    else
        mime.setText(QStringLiteral("dropped"));
    const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    // Qt hands a drop only to the widget that accepted the drag's arrival.
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          modifiers);
    QApplication::sendEvent(editor.widget()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(20, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(editor.widget()->viewport(), &event);

    QCOMPARE(drops.size(), 1);
    QCOMPARE(drops[0].hasText, !files);
    QCOMPARE(drops[0].text, files ? QString() : QStringLiteral("dropped"));
    QCOMPARE(drops[0].fileNames, files ? names : QStringList());
    QCOMPARE(drops[0].ctrlHeld, ctrl);
    const Qt::DropAction want = effect == int(DropEffect::Copy)   ? Qt::CopyAction
                                : effect == int(DropEffect::Move) ? Qt::MoveAction
                                                                  : Qt::IgnoreAction;
    QCOMPARE(event.dropAction(), want);
    QCOMPARE(event.isAccepted(), effect != int(DropEffect::None));
    // Inserting is the handler's business.
    QCOMPARE(editor.text(), QStringLiteral("abc"));
    QVERIFY(log.seen.isEmpty());
}

void TestEditorContract::colorsHaveRedInTheLowByte() {
    ScintillaEditor editor;
    editor.widget()->resize(200, 100);
    editor.widget()->show();
    editor.setBackColor(0x0000FF);
    const QImage image = editor.widget()->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
    editor.setBackColor(0xFF0000);
    const QImage blue = editor.widget()->viewport()->grab().toImage();
    QCOMPARE(blue.pixelColor(blue.width() / 2, blue.height() / 2), QColor(Qt::blue));
}

// Regression: under a modal dialog (Spell Check) the disabled editor drew every other word
// black on white and the rest grey on grey: the text's alternating styles were greyed apart.
void TestEditorContract::disabledEditorKeepsOneColour() {
    ScintillaEditor editor;
    editor.widget()->resize(400, 100);
    editor.widget()->show();
    editor.setTextColor(0x000000);
    editor.setBackColor(0xFFFFFF);
    editor.setText(QString("alpha beta gamma delta ").repeated(4));
    QsciScintilla* view = editor.widget();
    // What a window disabled under a modal dialog passes on to the editor in it.
    view->setEnabled(false);
    for (const unsigned long style : {0UL, 1UL, 32UL}) { // 32: STYLE_DEFAULT
        QCOMPARE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style), 0L);
        QCOMPARE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style), 0xFFFFFFL);
    }
    view->setEnabled(true);
    QCOMPARE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 1UL), 0L);
}

// Regression: selecting lines gave the primary selection (a middle click in a terminal)
// CR LF breaks; Copy already gave LF. What the control gives the desktop by itself is what
// Copy gives, and what it takes back from the program itself is unchanged.
void TestEditorContract::selectionGivesDesktopLineBreaks() {
    ScintillaEditor editor;
    auto* widget = static_cast<ScintillaWidget*>(editor.widget());
    const QString held = QStringLiteral("alpha\r\nbeta\r\n");
    std::unique_ptr<QMimeData> data(widget->toMimeData(held.toUtf8(), false));
    QCOMPARE(data->text(), QString("alpha\nbeta\n"));
    bool rectangular = true;
    QCOMPARE(QString::fromUtf8(widget->fromMimeData(data.get(), rectangular)), held);
    QVERIFY(!rectangular);
    // Another program's text gets the document's breaks, as a paste does.
    QMimeData foreign;
    foreign.setText("one\ntwo");
    QCOMPARE(QString::fromUtf8(widget->fromMimeData(&foreign, rectangular)), QString("one\r\ntwo"));
}

void TestEditorContract::snapshotsFollowEdits_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("tokensKind");
    QTest::addColumn<int>("startSize"); // characters; big ones span several snapshot pieces
    for (quint32 seed = 1; seed <= 3; ++seed) {
        QTest::addRow("mixed, small, seed %u", seed) << seed << "mixed" << 20;
        QTest::addRow("mixed, big, seed %u", seed) << seed << "mixed" << 60000;
        QTest::addRow("ascii, big, seed %u", seed) << seed << "ascii" << 100000;
    }
    // Over a load slice (2^20 units): the history holds such a text a byte per character.
    QTest::addRow("ascii, over a slice") << 1u << "ascii" << 700000;
    QTest::addRow("latin-1, over a slice") << 2u << "latin1" << 1000000;
    // No line breaks: offsets far into the line are counted from an anchor near them, which
    // edits before it move or drop.
    for (quint32 seed = 1; seed <= 2; ++seed)
        QTest::addRow("one long line, mixed, seed %u", seed) << seed << "mixed line" << 30000;
}

// The editor builds each snapshot from the last one and the edits since: random edits through
// the program's writes and through real keys, with plain, non-ASCII and astral characters,
// checked against the whole text read afresh and against the same edits on a QString.
void TestEditorContract::snapshotsFollowEdits() {
    QFETCH(quint32, seed);
    QFETCH(QString, tokensKind);
    QFETCH(int, startSize);
    QRandomGenerator rng(seed);
    const QHash<QString, QStringList> tokenSets{
        {"ascii", {"a", "b", " ", "\r\n", "xyz"}},
        {"latin1", {"a", " ", "\r\n", "\u00e9", "\u00ff", "\u00a9"}},
        {"mixed", {"a", " ", "\r\n", "\u00e9", "\u4e2d", "\U0001F600"}},
        {"mixed line", {"a", " ", "\u00e9", "\u4e2d", "\U0001F600"}}};
    const QStringList& tokens = tokenSets.value(tokensKind);
    const auto randomText = [&](int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += tokens.at(rng.bounded(int(tokens.size())));
        return s;
    };
    // A random place in [from, to] between characters: not inside a surrogate pair nor a CR LF.
    const auto randomOffset = [&](const QString& s, int from, int to) {
        int at = from + int(rng.bounded(to - from + 1));
        while (at > from && at < s.size() &&
               (s[at].isLowSurrogate() || (s[at - 1] == u'\r' && s[at] == u'\n')))
            --at;
        return at;
    };

    ScintillaEditor editor;
    editor.widget()->resize(400, 300);
    editor.widget()->show();
    QsciScintilla* w = editor.widget();
    QString ref = randomText(startSize);
    editor.setText(ref);
    TextSnapshot previous = editor.textSnapshot();
    QString previousRef = ref;

    for (int step = 0; step < 250; ++step) {
        // A selection somewhere, short most of the time.
        const int size = int(ref.size());
        const int start = randomOffset(ref, 0, size);
        int end = start;
        if (rng.bounded(3) == 0) {
            end = randomOffset(ref, start, rng.bounded(8) ? std::min(start + 4, size) : size);
        }
        editor.setSelStart(start);
        editor.setSelLength(end - start);
        QCOMPARE(editor.selStart(), start);
        QCOMPARE(editor.selLength(), end - start);

        const int op = rng.bounded(20);
        if (op < 6) { // a program write over the selection
            const QString insert = randomText(rng.bounded(4));
            editor.setSelText(insert);
            ref = ref.left(start) + insert + ref.mid(end);
        } else if (op == 6) { // a whole new text
            ref = randomText(rng.bounded(2) ? rng.bounded(50) : startSize);
            editor.setText(ref);
        } else if (op < 12) { // typing
            const QString typed = tokens.at(rng.bounded(int(tokens.size())));
            if (typed == QLatin1String("\r\n")) {
                QTest::keyClick(w, Qt::Key_Return);
            } else if (typed.size() == 1 && rng.bounded(2)) {
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, typed, Qt::NoModifier);
            } else { // what a key cannot carry (astral characters) comes from the input method
                QInputMethodEvent event;
                event.setCommitString(typed);
                QApplication::sendEvent(w, &event);
            }
            ref = ref.left(start) + typed + ref.mid(end);
        } else if (op < 16) { // Backspace: the selection, or the character before the caret
            QTest::keyClick(w, Qt::Key_Backspace);
            int from = start;
            if (end == start && start > 0) {
                const bool pair = start >= 2 && (ref.mid(start - 2, 2) == QLatin1String("\r\n") ||
                                                 ref[start - 1].isLowSurrogate());
                from = start - (pair ? 2 : 1);
            }
            ref = ref.left(from) + ref.mid(end);
        } else { // Delete: the selection, or the character after the caret
            QTest::keyClick(w, Qt::Key_Delete);
            int to = end;
            if (end == start && start < ref.size()) {
                const bool pair =
                    ref.mid(start, 2) == QLatin1String("\r\n") || ref[start].isHighSurrogate();
                to = start + (pair ? 2 : 1);
            }
            ref = ref.left(start) + ref.mid(to);
        }

        const TextSnapshot snapshot = editor.textSnapshot();
        QCOMPARE(editor.text(), ref);
        QCOMPARE(snapshot.toString(), ref);
        QCOMPARE(snapshot.size(), qsizetype(editor.textLength()));
        QCOMPARE(snapshot == previous, ref == previousRef);
        previous = snapshot;
        previousRef = ref;
    }
    // Every snapshot came from the one before and the edits: none had to be rebuilt.
    QCOMPARE(editor.snapshotRebuilds(), 0);

    // A text UTF-8 cannot carry reads back changed: the snapshot follows what was stored.
    editor.setText(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"));
    QCOMPARE(editor.textSnapshot().toString(), editor.text());
    editor.setSelStart(1);
    editor.setSelText(QStringLiteral("\u00e9"));
    QCOMPARE(editor.textSnapshot().toString(), editor.text());
}

void TestEditorContract::setTextFromWritesTheDifference_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<int>("suffix");
    QTest::addColumn<bool>("shared"); // the new text is a splice of the editor's snapshot
    const QString mixed = QStringLiteral("caf\u00e9\r\n\U0001F600 \u4e2d\r\nend");
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("line %1 \u00e9\r\n").arg(i);
    const int half = int(big.size() / 2);
    addRows("insert", QStringLiteral("abcd"), 2, QStringLiteral("XY"), 2, true);
    addRows("delete", QStringLiteral("abcd"), 1, QString(), 1, true);
    addRows("replace everything", QStringLiteral("abcd"), 0, QStringLiteral("xyz"), 0, true);
    addRows("to empty", QStringLiteral("abcd"), 0, QString(), 0, true);
    addRows("from empty", QString(), 0, QStringLiteral("new"), 0, true);
    addRows("same text", QStringLiteral("abcd"), 4, QString(), 0, true);
    addRows("same text, not shared", QStringLiteral("abcd"), 4, QString(), 0, false);
    // mixed is 15 units: "caf\u00e9" 0-3, CR LF 4-5, the pair 6-7, a space, "\u4e2d", CR LF, "end".
    addRows("non-ASCII after an astral character", mixed, 8, QStringLiteral("\u00fc"), 7, true);
    addRows("astral character replaced", mixed, 6, QStringLiteral("\U0001F601"), 7, true);
    addRows("CR LF split", mixed, 5, QStringLiteral("\u4e2d"), 10, false);
    addRows("big, one character", big, half, QStringLiteral("\u00fc"), half - 1, true);
    addRows("big, not shared", big, half, QStringLiteral("Z"), half, false);
    addRows("big, ends changed", big, 1, QStringLiteral("\U0001F600"), 1, true);
}

// Writing a snapshot looks like writing the whole text, however little of it the editor
// replaces: one notification inside the write, the caret at 0 and the new text read back.
void TestEditorContract::setTextFromWritesTheDifference() {
    QFETCH(QString, impl);
    QFETCH(QString, before);
    QFETCH(int, prefix);
    QFETCH(QString, middle);
    QFETCH(int, suffix);
    QFETCH(bool, shared);
    auto editor = makeEditor(impl);
    editor->setText(before);
    editor->setSelStart(2);
    editor->setSelLength(1);
    const QString want = before.left(prefix) + middle + before.right(suffix);
    const TextSnapshot target =
        shared ? TextSnapshot(editor->textSnapshot(), prefix, middle, suffix) : TextSnapshot(want);
    QCOMPARE(target.toString(), want);
    ChangeLog log(*editor);

    editor->setTextFrom(target);

    QCOMPARE(log.seen, QStringList{want});
    QCOMPARE(editor->text(), want);
    QCOMPARE(editor->textLength(), int(want.size()));
    QCOMPARE(editor->selStart(), 0);
    QCOMPARE(editor->selLength(), 0);
    QVERIFY(editor->textSnapshot() == target);
    // Edits after the write are tracked from what it left.
    editor->setSelStart(int(want.size()));
    editor->setSelText(QStringLiteral("\u00e9!"));
    QCOMPARE(editor->text(), want + QStringLiteral("\u00e9!"));
    QCOMPARE(editor->textSnapshot().toString(), want + QStringLiteral("\u00e9!"));
    if (auto* sci = qobject_cast<ScintillaEditor*>(editor.get()))
        QCOMPARE(sci->snapshotRebuilds(), 0);
}

// Undo in a long document puts the caret at the start, and the view goes with it: a view
// left where it was would show one place while the next key types at another.
void TestEditorContract::setTextFromShowsTheCaret() {
    ScintillaEditor editor;
    editor.widget()->resize(400, 300);
    editor.widget()->show();
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    editor.setText(text);
    editor.setScrollPos(QPoint(0, 1000));
    QApplication::processEvents();
    QCOMPARE(editor.firstVisibleLine(), 1000);
    const int at = editor.lineIndex(1010);
    editor.setTextFrom(
        TextSnapshot(editor.textSnapshot(), at, QStringLiteral("new "), text.size() - at));
    QApplication::processEvents();
    QCOMPARE(editor.firstVisibleLine(), 0);
    QCOMPARE(editor.selStart(), 0);
    QCOMPARE(editor.selLength(), 0);
    QVERIFY(editor.text().mid(at).startsWith(QStringLiteral("new line 1010")));
}

void TestEditorContract::undoHistoryMatchesReference_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("startSize");
    for (quint32 seed = 1; seed <= 4; ++seed) {
        addRows(qPrintable(QStringLiteral("small, seed %1").arg(seed)), seed, 10);
        addRows(qPrintable(QStringLiteral("big, seed %1").arg(seed)), seed, 50000);
    }
}

// Random edits, undos and redos on a document wired to the editor as the document table
// wires it, checked against a plain list of the texts each step recorded.
void TestEditorContract::undoHistoryMatchesReference() {
    QFETCH(QString, impl);
    QFETCH(quint32, seed);
    QFETCH(int, startSize);
    QRandomGenerator rng(seed);
    const QStringList tokens{"a", "b", " ", "\r\n", "\u00e9", "\u4e2d", "\U0001F600"};
    const auto randomText = [&](int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += tokens.at(rng.bounded(int(tokens.size())));
        return s;
    };
    // Between characters: not inside a surrogate pair nor a CR LF.
    const auto randomOffset = [&](const QString& s) {
        int at = int(rng.bounded(int(s.size()) + 1));
        while (at > 0 && at < s.size() &&
               (s[at].isLowSurrogate() || (s[at - 1] == u'\r' && s[at] == u'\n')))
            --at;
        return at;
    };

    auto editor = makeEditor(impl);
    clsDocument doc;
    int changes = 0;
    QObject::connect(editor.get(), &Editor::changed, editor.get(), [&] {
        ++changes;
        doc.AddToUndoStack(*editor);
    });
    const QString start = randomText(startSize);
    doc.URUpdating = true;
    editor->setText(start);
    doc.URUpdating = false;
    doc.StartHistory(*editor);

    QStringList ref{start}; // the recorded texts, oldest first
    int index = 1;
    QString current = start;
    for (int step = 0; step < 300; ++step) {
        const int op = rng.bounded(10);
        const int before = changes;
        bool writes = false;
        if (op < 2) {
            writes = index > 1;
            doc.Undo(*editor);
            if (writes) current = ref[--index - 1];
        } else if (op < 4) {
            writes = index != ref.size();
            doc.Redo(*editor);
            if (writes) current = ref[++index - 1];
        } else {
            const int from = randomOffset(current);
            int to = from;
            if (op < 6) to = randomOffset(current.left(std::min<int>(from + 4, current.size())));
            to = std::max(from, to);
            const QString inserted = op == 9 ? QString() : randomText(rng.bounded(3));
            editor->setSelStart(from);
            editor->setSelLength(to - from);
            editor->setSelText(inserted);
            const QString next = current.left(from) + inserted + current.mid(to);
            if (next != current) {
                ref = ref.mid(0, index);
                if (ref.size() == clsDocument::MaxSnapshots) ref.removeFirst();
                ref.append(next);
                index = int(ref.size());
                current = next;
            }
            QCOMPARE(changes, before + 1);
        }
        // Undo and Redo write only when there is a step to go to, and then leave the caret
        // at the start with nothing selected.
        if (op < 4) {
            QCOMPARE(changes, before + (writes ? 1 : 0));
            if (writes) {
                QCOMPARE(editor->selStart(), 0);
                QCOMPARE(editor->selLength(), 0);
            }
        }
        QCOMPARE(editor->text(), current);
        QCOMPARE(editor->textSnapshot().toString(), current);
        QCOMPARE(doc.docText.toString(), current);
        QCOMPARE(doc.undoIndex(), index);
        QCOMPARE(doc.snapshotCount(), int(ref.size()));
        QCOMPARE(doc.CanUndo(), index > 1);
        QCOMPARE(doc.CanRedo(), index != ref.size());
    }
    if (auto* sci = qobject_cast<ScintillaEditor*>(editor.get()))
        QCOMPARE(sci->snapshotRebuilds(), 0);
}

void TestEditorContract::buffersKeepTheirOwnText_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QString ascii, mixed;
    for (int i = 0; i < 5000; ++i) {
        ascii += QStringLiteral("line %1\r\n").arg(i);
        mixed += QStringLiteral("\u00e9\u4e2d %1 \U0001F600\r\n").arg(i);
    }
    addRows("ASCII, then non-ASCII", ascii, mixed);
    addRows("non-ASCII, then ASCII", mixed, ascii);
    addRows("short texts", QStringLiteral("abc"), QStringLiteral("x\u00e9y"));
    // The first buffer's document is replaced by one with style bytes when the text goes in.
    addRows("a long line, then short lines", QStringLiteral("\u00e9 word ").repeated(4000) + "\r\n",
            ascii);
}

// Each buffer keeps its text while another is in view; showing one writes nothing (no
// notification) and everything the editor knew about the other text is forgotten.
void TestEditorContract::buffersKeepTheirOwnText() {
    QFETCH(QString, impl);
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto editor = makeEditor(impl);
    const quintptr a = editor->createBuffer();
    const quintptr b = editor->createBuffer();
    QVERIFY(a != 0 && b != 0 && a != b);

    editor->showBuffer(a);
    QCOMPARE(editor->text(), QString());
    editor->setText(first);
    const TextSnapshot firstSnapshot = editor->textSnapshot();
    editor->showBuffer(b);
    QCOMPARE(editor->text(), QString());
    QCOMPARE(editor->textLength(), 0);
    editor->setText(second);
    editor->setSelStart(1);
    editor->setSelText(QStringLiteral("\u00fc"));
    const QString secondEdited = second.left(1) + QStringLiteral("\u00fc") + second.mid(1);
    editor->setSelStart(7);
    editor->setSelLength(2);

    ChangeLog log(*editor);
    editor->showBuffer(a);
    QVERIFY(log.seen.isEmpty());
    QCOMPARE(editor->text(), first);
    QCOMPARE(editor->textLength(), int(first.size()));
    QCOMPARE(editor->selStart(), 0);
    QCOMPARE(editor->selLength(), 0);
    QCOMPARE(editor->firstVisibleLine(), 0);
    QVERIFY(editor->textSnapshot() == firstSnapshot);
    // Offsets are those of this text, not of the one shown before.
    const int last = int(first.size()) - 2; // before the last CR LF
    editor->setSelStart(last);
    QCOMPARE(editor->selStart(), last);
    QCOMPARE(editor->lineFromChar(last), int(first.count(u'\n')) - (first.endsWith(u'\n') ? 1 : 0));
    editor->setSelText(QStringLiteral("!"));
    const QString firstEdited = first.left(last) + u'!' + first.mid(last);
    QCOMPARE(editor->text(), firstEdited);
    QCOMPARE(editor->textSnapshot().toString(), firstEdited);

    editor->showBuffer(b);
    QCOMPARE(editor->text(), secondEdited);
    QCOMPARE(editor->textSnapshot().toString(), secondEdited);
    QCOMPARE(log.seen.size(), 1); // the one write in between

    // A released buffer that is not in view is gone; the one in view stays until replaced.
    editor->releaseBuffer(a);
    editor->showBuffer(a);
    QCOMPARE(editor->text(), secondEdited);
    editor->releaseBuffer(b);
    QCOMPARE(editor->text(), secondEdited);
    editor->setSelStart(0);
    editor->setSelText(QStringLiteral("z"));
    QCOMPARE(editor->textSnapshot().toString(), u'z' + secondEdited);
    if (auto* sci = qobject_cast<ScintillaEditor*>(editor.get())) {
        QCOMPARE(sci->snapshotRebuilds(), 0);
        QCOMPARE(sci->bufferCount(), 0);
    }
    if (auto* mem = qobject_cast<MemoryEditor*>(editor.get())) QCOMPARE(mem->bufferCount(), 0);
}

void TestEditorContract::crLfSplitOrJoinedKeepsOffsets_data() {
    QTest::addColumn<QString>("impl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    const QString crlf = QStringLiteral("\u00e9a\r\nb\r\nc\u00e9\r\nd");
    addRows("insert between CR and LF", crlf, 3, 0, QStringLiteral("!"));
    addRows("line break between CR and LF", crlf, 3, 0, QStringLiteral("\r\n"));
    addRows("delete the LF of a CR LF", crlf, 3, 1, QString());
    addRows("delete the CR of a CR LF", crlf, 2, 1, QString());
    addRows("replace the CR of a CR LF", crlf, 2, 1, QStringLiteral("x"));
    const QString apart = QStringLiteral("\u00e9a\r!\nb\r\nc");
    addRows("delete what parts CR and LF", apart, 3, 1, QString());
    addRows("LF after a lone CR", QStringLiteral("\u00e9a\rb\r\nc"), 3, 0, QStringLiteral("\nx"));
    addRows("CR before a lone LF", QStringLiteral("\u00e9a\nb\r\nc"), 2, 0, QStringLiteral("x\r"));
}

// An edit that splits a CR LF or joins a CR and an LF into one changes which lines there are:
// offsets, line starts and the undo snapshot all follow.
void TestEditorContract::crLfSplitOrJoinedKeepsOffsets() {
    QFETCH(QString, impl);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    auto editor = makeEditor(impl);
    editor->setText(text);
    editor->textSnapshot();
    editor->setSelStart(start);
    editor->setSelLength(removed);
    editor->setSelText(inserted);
    const QString want = text.left(start) + inserted + text.mid(start + removed);
    MemoryEditor model;
    model.setText(want);
    QCOMPARE(editor->text(), want);
    QCOMPARE(editor->textLength(), int(want.size()));
    QCOMPARE(editor->selStart(), start + int(inserted.size()));
    QCOMPARE(editor->textSnapshot().toString(), want);
    QCOMPARE(editor->lineCount(), model.lineCount());
    for (int line = 0; line < model.lineCount(); ++line)
        QCOMPARE(editor->lineIndex(line), model.lineIndex(line));
    for (int offset = 0; offset <= want.size(); ++offset)
        QCOMPARE(editor->lineFromChar(offset), model.lineFromChar(offset));
}

// The text is cut into short runs of alternating, identical-looking styles so the control
// remembers its segments' widths; typing keeps the runs short, and painting asks for styling
// only for text never shown before.
void TestEditorContract::longLinesAreCutIntoShortRuns() {
    ScintillaEditor editor;
    showFocused(editor);
    QsciScintilla* w = editor.widget();
    const auto send = [w](unsigned int message, unsigned long wParam = 0) {
        return w->SendScintilla(message, wParam, 0L);
    };
    const auto longestRun = [&send] {
        const long length = send(QsciScintillaBase::SCI_GETLENGTH);
        long longest = 0, run = 0;
        for (long at = 0; at < length; ++at) {
            const bool same = at > 0 && send(QsciScintillaBase::SCI_GETSTYLEAT, at) ==
                                            send(QsciScintillaBase::SCI_GETSTYLEAT, at - 1);
            run = same ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        return longest;
    };

    const QString line = QStringLiteral("w\u00e9rd ").repeated(4000);
    editor.setText(line + QStringLiteral("\r\nshort\r\n"));
    // The runs are cut as the view first asks for styles (as painting does).
    const auto styleAll = [w] { w->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L); };
    styleAll();
    // Each word with its space is a run; the longest is the short line with the breaks
    // around it, which holds no space.
    QCOMPARE(longestRun(), long(QByteArray("\r\nshort\r\n").size()));

    // Much typing in one place: the runs there are cut again once enough went in.
    editor.setSelStart(100);
    const QString typed(1000, u'x');
    QTest::keyClicks(w, typed);
    QCOMPARE(editor.text(),
             line.left(100) + typed + line.mid(100) + QStringLiteral("\r\nshort\r\n"));
    // Every key measures the segment it typed into again, so that segment stays short.
    QVERIFY2(longestRun() < 2 * SegmentRuns::MaxBytes, qPrintable(QString::number(longestRun())));
    // The styled stretch moved along with the typing, and counts as styled again: painting
    // has nothing to ask for.
    QCOMPARE(send(QsciScintillaBase::SCI_GETENDSTYLED), send(QsciScintillaBase::SCI_GETLENGTH));
    // So does typing at the very end of the text (it went unstyled, and every key on a long
    // last line made painting ask for styling).
    editor.setSelStart(editor.textLength());
    QTest::keyClicks(w, QStringLiteral("end"));
    QVERIFY(editor.text().endsWith(QStringLiteral("\r\nend")));
    QCOMPARE(send(QsciScintillaBase::SCI_GETENDSTYLED), send(QsciScintillaBase::SCI_GETLENGTH));

    // A few keys in one place, then typing far away: the text between keeps its runs
    // (recutting it would make the control measure all of it again).
    editor.setText(line + QStringLiteral("\r\nshort\r\n"));
    styleAll();
    const auto stylesOf = [&send](long from, long to) {
        QByteArray styles;
        for (long at = from; at < to; ++at)
            styles.append(char(send(QsciScintillaBase::SCI_GETSTYLEAT, at)));
        return styles;
    };
    const QByteArray between = stylesOf(1000, 15000); // bytes; "w\u00e9rd " is 6 of them
    editor.setSelStart(500);
    QTest::keyClicks(w, QStringLiteral("abc"));
    editor.setSelStart(16000);
    QTest::keyClicks(w, QString(40, u'y'));
    QCOMPARE(stylesOf(1003, 15003), between);
    QVERIFY2(longestRun() < 2 * SegmentRuns::MaxBytes, qPrintable(QString::number(longestRun())));

    // Short lines are cut as well: a key then measures only the run it changed.
    editor.setText(QString(40, u'a') + QStringLiteral("\r\n") + QString(40, u'b'));
    styleAll();
    QCOMPARE(longestRun(), long(SegmentRuns::MaxBytes));
}

// A text too large for runs has a single segment a line, which the control does not remember:
// it keeps the layouts of the lines in view, not only the caret line's, so that laying out
// another line does not make the next key measure the caret line again. Not once a long text
// went in (a page of long lines would hold all their layouts), and each buffer has its own.
void TestEditorContract::largeTextKeepsTheLayoutsInView() {
    ScintillaEditor editor;
    showFocused(editor);
    QsciScintilla* w = editor.widget();
    const auto layoutCache = [w] {
        return w->SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE);
    };
    const long caretOnly = QsciScintillaBase::SC_CACHE_CARET;
    const long page = QsciScintillaBase::SC_CACHE_PAGE;

    const quintptr small = editor.createBuffer();
    const quintptr large = editor.createBuffer();
    editor.showBuffer(small);
    editor.setText(QStringLiteral("short\r\ntext"));
    QCOMPARE(layoutCache(), caretOnly);

    editor.showBuffer(large);
    const QString line = QStringLiteral("a line of plain text, as large files have\r\n");
    const QString text = line.repeated((33 << 20) / line.size()); // past the texts with runs
    editor.setText(text);
    QCOMPARE(layoutCache(), page);
    QTest::keyClicks(w, QStringLiteral("typed"));
    QCOMPARE(layoutCache(), page);
    QCOMPARE(editor.textSnapshot().toString(), QStringLiteral("typed") + text);

    editor.showBuffer(small);
    QCOMPARE(layoutCache(), caretOnly);
    editor.showBuffer(large);
    QCOMPARE(layoutCache(), page);

    // A long text going in ends it for this buffer.
    editor.setSelText(QString(20000, u'x'));
    QCOMPARE(layoutCache(), caretOnly);
    editor.showBuffer(small);
    editor.showBuffer(large);
    QCOMPARE(layoutCache(), caretOnly);
    // A new text starts afresh.
    editor.setText(text);
    QCOMPARE(layoutCache(), page);
}

void TestEditorContract::typingOnALongLineScrollsOncePerBurst() {
    ScintillaEditor editor;
    showFocused(editor);
    QsciScintilla* w = editor.widget();
    const auto send = [w](unsigned int message, unsigned long wParam = 0) {
        return w->SendScintilla(message, wParam, 0L);
    };
    const QString line(20000, u'a');
    const int second = int(line.size()) + 2;
    editor.setText(line + QStringLiteral("\r\n") + line);
    editor.setSelStart(second + 99);
    QTest::keyClick(w, Qt::Key_Right); // the column to keep on vertical moves
    QCOMPARE(editor.scrollPos().x(), 0);

    // Every key still reports itself and its change (one undo step each).
    QStringList events;
    connect(&editor, &Editor::keyPressed, &editor,
            [&](int c) { events.append(QStringLiteral("press %1").arg(c)); });
    connect(&editor, &Editor::changed, &editor,
            [&] { events.append(QStringLiteral("changed %1").arg(editor.selStart())); });
    const QString typed(300, u'a');
    QTest::keyClicks(w, typed);
    QCOMPARE(events.size(), 2 * typed.size());
    const QStringList firstTwo{"press 97", QStringLiteral("changed %1").arg(second + 101),
                               "press 97", QStringLiteral("changed %1").arg(second + 102)};
    QCOMPARE(events.mid(0, 4), firstTwo);
    QCOMPARE(editor.selStart(), second + 400);
    QCOMPARE(editor.text(), line + QStringLiteral("\r\n") + line.left(100) + typed + line.mid(100));

    // The view follows the caret once, when the keys that came together are in.
    QCOMPARE(send(QsciScintillaBase::SCI_GETXOFFSET), 0L);
    QCoreApplication::processEvents();
    const long x = w->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL,
                                    send(QsciScintillaBase::SCI_GETCURRENTPOS));
    QVERIFY2(x > 0 && x < w->viewport()->width(), qPrintable(QString::number(x)));

    // Asking for the view, or a key that moves the caret, settles it first: Up keeps the
    // column the typing reached.
    editor.setSelStart(second + 100);
    QTest::keyClick(w, Qt::Key_Right);
    editor.setScrollPos({0, 0});
    QTest::keyClicks(w, typed);
    QVERIFY(editor.scrollPos().x() > 0);
    QTest::keyClicks(w, QStringLiteral("aa"));
    QTest::keyClick(w, Qt::Key_Up);
    QCOMPARE(editor.selStart(), 403);
}

void TestEditorContract::scrollingRangeHasRoomToSpare() {
    ScintillaEditor editor;
    QsciScintilla* w = editor.widget();
    w->resize(800, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto scrollWidth = [w] {
        return w->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH);
    };
    const auto endX = [w, &editor] {
        return w->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL,
                                w->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                                 editor.lineCount() - 1)) +
               w->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    };
    const auto paint = [w] {
        w->viewport()->repaint();
        QCoreApplication::processEvents(); // the range is widened after the paint
    };
    const int view = w->viewport()->width();

    // Narrower than the view: no room to spare, which would bring up the scroll bar.
    editor.setText(QStringLiteral("short line"));
    paint();
    QVERIFY2(scrollWidth() < view, qPrintable(QString::number(scrollWidth())));

    // Wider: half a view more than the widest line drawn, so typing at its end does not
    // change the range (and redraw everything) every few keys.
    editor.setText(QString(400, u'w'));
    paint();
    QVERIFY2(scrollWidth() >= endX() + view / 2 - 1,
             qPrintable(QStringLiteral("%1 %2").arg(scrollWidth()).arg(endX())));
    // Moving the view to the line's end leaves room to type on before it moves again.
    editor.setSelStart(editor.textLength());
    paint();
    const long wide = scrollWidth();
    QTest::keyClicks(w, QStringLiteral("www"));
    paint();
    QCOMPARE(scrollWidth(), wide);

    // Another document whose lines fit the view: the view moving back to their start gives
    // it no scrolling range (nor a scroll bar).
    const quintptr first = editor.createBuffer();
    const quintptr second = editor.createBuffer();
    editor.showBuffer(first);
    editor.setText(QString(400, u'w'));
    editor.setSelStart(editor.textLength());
    paint();
    QVERIFY(w->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);
    editor.showBuffer(second);
    editor.setText(QString(
        int(view * 0.8 / w->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, "w")), u'w'));
    paint();
    QVERIFY2(scrollWidth() < view, qPrintable(QString::number(scrollWidth())));
}

namespace {

// Counts the paints of a whole view.
class FullPaints : public QObject {
public:
    explicit FullPaints(QWidget* view) : m_view(view) { view->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(e)->rect().height() >= m_view->height())
            ++count;
        return false;
    }

private:
    QWidget* m_view;
};

} // namespace

void TestEditorContract::sideScrollRedrawsTheViewOnce() {
    // Regression: typing at the end of the widest line, each time the view moved on sideways
    // it was drawn whole twice: once for the move, once more when the scrolling range grew
    // after that paint.
    ScintillaEditor editor;
    QsciScintilla* w = editor.widget();
    w->resize(400, 300);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    editor.setText(QString(30, u'w') + QStringLiteral("\r\n") + QString(30, u'w'));
    editor.setSelStart(editor.textLength());
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    const auto offset = [w] { return w->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET); };
    FullPaints paints(w->viewport());
    int moves = 0;
    for (long last = offset(); moves < 3 && editor.textLength() < 1000;) {
        QTest::keyClick(w, Qt::Key_W);
        settle();
        if (offset() != last) {
            ++moves;
            last = offset();
        }
    }
    QCOMPARE(moves, 3);
    QCOMPARE(paints.count, moves);
}

void TestEditorContract::typingOnALongLineKeepsScintillasKeys_data() {
    // The text is two lines of "abcdefghij" repeated; the keys start at `start` (a negative
    // one counts from the start of the second line). Backspace is "\b".
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("overtype");
    QTest::addColumn<QString>("written"); // by the program at the start, before the keys
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("around"); // the 12 characters from 6 before the start
    QTest::addColumn<int>("caret");      // from the start
    const QString pair = QString::fromUtf16(u"\U0001F600");
    const QStringList xy{"x", "y"};
    QTest::newRow("long line") << 20000 << 50 << 0 << false << QString()
                               << QStringList{"x", "\u00e9"} << "efghijx\u00e9abcd" << 2;
    QTest::newRow("selection replaced")
        << 20000 << 50 << 3 << false << QString() << xy << "efghijxydefg" << 2;
    QTest::newRow("overtype") << 20000 << 50 << 0 << true << QString() << xy << "efghijxycdef" << 2;
    QTest::newRow("short line") << 100 << 50 << 0 << false << QString() << xy << "efghijxyabcd"
                                << 2;
    QTest::newRow("backspace") << 20000 << 50 << 0 << false << QString() << QStringList{"\b", "\b"}
                               << "efghabcdefgh" << -2;
    QTest::newRow("backspace over a pair and an accent")
        << 20000 << 50 << 0 << false << "\u00e9" + pair << QStringList{"\b", "\b", "x"}
        << "efghijxabcde" << 1;
    QTest::newRow("backspace joining lines")
        << 20000 << -1 << 0 << false << QString() << QStringList{"\b"} << "ghijabcdefgh" << -2;
}

void TestEditorContract::typingOnALongLineKeepsScintillasKeys() {
    QFETCH(int, lineLength);
    QFETCH(int, start);
    QFETCH(int, selLength);
    QFETCH(bool, overtype);
    QFETCH(QString, written);
    QFETCH(QStringList, keys);
    QFETCH(QString, around);
    QFETCH(int, caret);
    ScintillaEditor editor;
    showFocused(editor);
    QsciScintilla* w = editor.widget();
    const QString line = QStringLiteral("abcdefghij").repeated(lineLength / 10);
    editor.setText(line + QStringLiteral("\r\n") + line);
    if (start < 0) start = int(line.size()) + 2;
    editor.setSelStart(start);
    if (!written.isEmpty()) editor.setSelText(written);
    editor.setSelLength(selLength);
    w->SendScintilla(QsciScintillaBase::SCI_SETOVERTYPE, overtype);
    for (const QString& key : keys) { // keyClicks takes ASCII only
        if (key == QLatin1String("\b"))
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, key, Qt::NoModifier);
    }
    QCoreApplication::processEvents();
    QCOMPARE(editor.text().mid(start - 6, 12), around);
    QCOMPARE(editor.selStart(), start + caret);
    QCOMPARE(editor.selLength(), 0);
    QCOMPARE(editor.textLength(), editor.text().size());
}

QTEST_MAIN(TestEditorContract)
#include "tst_editorcontract.moc"
