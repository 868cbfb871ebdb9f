// The Edit menu's commands and the frame of the Text commands: targets, one undo step per
// command, caret rules, the Tab key, paste, Delete, Copy To, Insert from File, and
// transforms that run on the worker thread.
#include "LogicFixture.h"
#include "text/EditCommands.h"
#include "text/TransformRefused.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <new>

using namespace tavo;
using Target = EditCommands::Target;

// Registering Target as a metatype lets QTest::addColumn<Target> and QFETCH carry it through the
// data rows of targets and workerWritesOneEdit.
Q_DECLARE_METATYPE(tavo::EditCommands::Target)

namespace {
// The angle brackets show exactly which range the command handed to the transform and where the
// result was written back: an empty range comes back as "<>".
QString bracket(const QString& s) {
    return QLatin1Char('<') + s + QLatin1Char('>');
}

// A started window with `text` in its one document and the given selection.
void prepare(LogicFixture& f, const QString& text, int selStart = 0, int selLength = 0) {
    // startUp runs before setText so that the text goes into the document startUp opens. The
    // selection is set after the text, so it indexes into the new content.
    f.logic.startUp(f.dir.path(), QString());
    f.editor.setText(text);
    f.editor.setSelStart(selStart);
    f.editor.setSelLength(selLength);
}
} // namespace

// Each test builds its own LogicFixture, so no editor, clipboard or document state carries over
// from one test to the next.
class TestEditCommands : public QObject {
    Q_OBJECT
private slots:
    // The caret rule these rows pin down is that S, L and C leave the caret just after the written
    // result, while W, or S or L with nothing selected, put it at 0. For example, "L widens to
    // whole lines" selects 1..5, which is widened to 0..8. The 8 characters become 10 with the
    // brackets, so the caret lands at 10.
    void targets_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // Offsets in t run a0 b1 \r2 \n3 c4 d5 \r6 \n7 e8 f9, for a length of 10. A CR LF counts
        // as two characters everywhere in these rows.
        const QString t = "ab\r\ncd\r\nef";
        QTest::newRow("S selection") << Target::S << t << 4 << 1 << "ab\r\n<c>d\r\nef" << 7;
        QTest::newRow("S nothing selected") << Target::S << t << 5 << 0 << "<" + t + ">" << 0;
        QTest::newRow("L widens to whole lines")
            << Target::L << t << 1 << 4 << "<ab\r\ncd\r\n>ef" << 10;
        // The selection 1..4 ends at offset 4, which is the start of "cd". That line is therefore
        // not taken: the range stays 0..4, and the caret ends at 4+2=6.
        QTest::newRow("L ending at a line start")
            << Target::L << t << 1 << 3 << "<ab\r\n>cd\r\nef" << 6;
        // Offset 9 lies in "ef", which has no line break after it. The range is 8..10, and the
        // caret ends at 8+4=12.
        QTest::newRow("L in the last line") << Target::L << t << 9 << 1 << "ab\r\ncd\r\n<ef>" << 12;
        QTest::newRow("L nothing selected") << Target::L << t << 5 << 0 << "<" + t + ">" << 0;
        QTest::newRow("W ignores the selection") << Target::W << t << 4 << 2 << "<" + t + ">" << 0;
        // Target C hands the transform an empty string and puts its result in place of the
        // selection 4..6. The caret then ends at 4+2=6.
        QTest::newRow("C replaces the selection")
            << Target::C << t << 4 << 2 << "ab\r\n<>\r\nef" << 6;
        QTest::newRow("C at the caret") << Target::C << t << 2 << 0 << "ab<>\r\ncd\r\nef" << 4;
        QTest::newRow("empty text") << Target::S << "" << 0 << 0 << "<>" << 0;
    }
    void targets() {
        QFETCH(Target, target);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        // The status check at index 1 runs after the command, so it shows the document-changed
        // state that the command itself raised.
        LogicFixture f;
        prepare(f, text, selStart, selLength);
        QVERIFY(f.logic.edit.applyTransform(target, bracket));
        QCOMPARE(f.editor.text(), expected);
        QCOMPARE(f.editor.selStart(), caret);
        QCOMPARE(f.editor.selLength(), 0);
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString("X"));
    }

    // Offsets in t are l1 0-1, break 2-3, l2 4-5, break 6-7, l3 8-9, break 10-11, l4 12-13, for a
    // length of 14. The widened range starts at the first selected line's start. It ends after the
    // last selected line plus two characters for its break.
    void wholeLinesRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("wideStart");
        QTest::addColumn<int>("wideLength");
        const QString t = "l1\r\nl2\r\nl3\r\nl4";
        // The selection 5..9 touches l2 and l3. It widens to 4..12, which is a length of 8 that
        // includes l3's break.
        QTest::newRow("parts of two lines") << t << 5 << 4 << 4 << 8;
        QTest::newRow("whole line already") << t << 4 << 4 << 4 << 4;
        // Offset 13 is in l4, which has no break. The range 12..16 still counts two characters for
        // a break, so it runs past the text's end of 14.
        QTest::newRow("last line runs 2 past the end") << t << 13 << 1 << 12 << 4;
        // Offset 2 is l1's CR, so it belongs to l1. The range is that line and its break, 0..4.
        QTest::newRow("start at a line's end") << t << 2 << 1 << 0 << 4;
        QTest::newRow("final line break") << QString("a\r\n") << 0 << 1 << 0 << 3;
    }
    void wholeLinesRange() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, wideStart);
        QFETCH(int, wideLength);
        QCOMPARE(WholeLinesRange(text, start, length), (TextRange{wideStart, wideLength}));
    }

    // The selection 5..8 is "two". L keeps it, since it is already a whole last line.
    void oneUndoStepPerCommand() {
        LogicFixture f;
        prepare(f, "one\r\ntwo", 5, 3);
        // Comparing undo indexes shows the replacement was recorded as a single step. It did not
        // become a separate delete and insert, so one Undo and one Redo each restore a whole
        // state.
        const int before = f.logic.docs.current().undoIndex();
        QVERIFY(
            f.logic.edit.applyTransform(Target::L, [](const QString& s) { return s.toUpper(); }));
        QCOMPARE(f.editor.text(), QString("one\r\nTWO"));
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 1);
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("one\r\ntwo"));
        f.logic.RedoCurrent();
        QCOMPARE(f.editor.text(), QString("one\r\nTWO"));
    }

    // Regression: Undo stayed disabled after a command run from the menu, because the
    // counters that enable it ran before the command's undo step was recorded.
    void undoEnabledRightAfterCommand() {
        LogicFixture f;
        prepare(f, "abc");
        // The text set by prepare is itself one undo step. Undoing it empties the history, so the
        // spy below can only see the step the command records.
        f.logic.UndoCurrent();
        QVERIFY(!f.logic.docs.CanUndoCurrent());
        QSignalSpy undoRedo(&f.logic, &MainWindowLogic::undoRedoChanged);
        f.logic.edit.applyTransform(Target::W, bracket);
        QVERIFY(!undoRedo.isEmpty());
        // The first argument of the last undoRedoChanged emission must already be true. That means
        // the signal was emitted after the command's step existed.
        QCOMPARE(undoRedo.last().at(0).toBool(), true);
    }

    // The shift column holds the modifier flags passed with the key: 0 is none, and the Shift rows
    // use 1. With nothing selected, both forms insert a tab at the caret.
    void tabKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        QTest::newRow("no selection") << "ab" << 1 << 0 << 0 << "a\tb" << 2 << 0;
        QTest::newRow("no selection, shift") << "ab" << 1 << 0 << 1 << "a\tb" << 2 << 0;
        // The selection 5..9 touches l2 and l3. Each gets a leading tab, and the new selection
        // 4..14 covers both lines with their breaks (8 characters plus 2 tabs).
        QTest::newRow("parts of two lines")
            << "l1\r\nl2\r\nl3\r\nl4" << 5 << 4 << 0 << "l1\r\n\tl2\r\n\tl3\r\nl4" << 4 << 10;
        // The selection 4..5 is in "cd", which has no break. The line becomes "\tcd", and the
        // selection covers exactly those 3 characters.
        QTest::newRow("last line without break")
            << "ab\r\ncd" << 4 << 1 << 0 << "ab\r\n\tcd" << 4 << 3;
        // Shift+Tab takes at most six leading spaces or one tab from each line. The eight spaces
        // keep two, and "\t\t" keeps one tab.
        QTest::newRow("shift removes six spaces, one tab")
            << "        a\r\n\t\tb" << 0 << 13 << 1 << "  a\r\n\tb" << 0 << 7;
    }
    void tabKey() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, shift);
        QFETCH(QString, expected);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        LogicFixture f;
        prepare(f, text, selStart, selLength);
        const int before = f.logic.docs.current().undoIndex();
        bool swallow = false;
        // The key signal is emitted directly with the Tab key code. The handler claims the key by
        // setting swallow, so the editor's own Tab handling does not also run.
        emit f.editor.keyDown(9, shift, &swallow);
        QVERIFY(swallow);
        QCOMPARE(f.editor.text(), expected);
        QCOMPARE(f.editor.selStart(), newStart);
        QCOMPARE(f.editor.selLength(), newLength);
        // A block indent over several lines is also a single undo step, like the menu transforms.
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 1);
    }

    // After the first tab indents both lines, the selection still spans them. That is why the
    // second tab indents the same lines again instead of replacing them.
    void repeatedTabIndentsFurther() {
        LogicFixture f;
        prepare(f, "a\r\nb", 0, 4);
        f.editor.type("\t\t");
        QCOMPARE(f.editor.text(), QString("\t\ta\r\n\t\tb"));
        f.logic.edit.IndentDecrease();
        QCOMPARE(f.editor.text(), QString("\ta\r\n\tb"));
    }

    // With no selection, IndentDecrease inserts a tab just as IndentIncrease does, matching the
    // Shift+Tab row "no selection, shift". The caret moves from 1 to 2, so the second tab goes
    // after the first.
    void indentItemsWithoutSelectionInsertTab() {
        LogicFixture f;
        prepare(f, "ab", 1);
        f.logic.edit.IndentDecrease();
        QCOMPARE(f.editor.text(), QString("a\tb"));
        f.logic.edit.IndentIncrease();
        QCOMPARE(f.editor.text(), QString("a\t\tb"));
    }

    void otherKeysPass() {
        LogicFixture f;
        prepare(f, "ab");
        // All three key events share one swallow flag. A single false at the end therefore shows
        // that none of the three was claimed.
        bool swallow = false;
        emit f.editor.keyDown(86, 0, &swallow); // V without Ctrl
        emit f.editor.keyDown(86, 3, &swallow); // Ctrl+Shift+V
        emit f.editor.keyDown(13, 0, &swallow);
        QVERIFY(!swallow);
        QCOMPARE(f.editor.text(), QString("ab"));
    }

    // Regression: the Tab key's command took Ctrl+Tab too, typing a tab character where the
    // window should show the next tab.
    void tabWithCtrlOrAltIsNotTheEditors_data() {
        // CtrlKey, ShiftKey and AltKey are combined as bit flags in the same argument that carries
        // Shift in tabKey.
        QTest::addColumn<int>("shift");
        QTest::newRow("Ctrl+Tab") << int(CtrlKey);
        QTest::newRow("Ctrl+Shift+Tab") << int(CtrlKey | ShiftKey);
        QTest::newRow("Alt+Tab") << int(AltKey);
    }
    void tabWithCtrlOrAltIsNotTheEditors() {
        QFETCH(int, shift);
        LogicFixture f;
        prepare(f, "a\r\nb", 0, 4);
        bool swallow = false;
        emit f.editor.keyDown(9, shift, &swallow);
        QVERIFY(!swallow);
        QCOMPARE(f.editor.text(), QString("a\r\nb"));
    }

    // Increase puts a tab before every line, including empty ones and a block that is only a
    // break. It adds nothing after a final break, because no line follows it. Decrease removes
    // either up to six leading spaces or one tab, never both.
    void indentLines_data() {
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("increase keeps final break") << "a\r\nb\r\n" << true << "\ta\r\n\tb\r\n";
        QTest::newRow("empty line gets a tab") << "a\r\n\r\nb" << true << "\ta\r\n\t\r\n\tb";
        QTest::newRow("eight spaces lose six") << "        x" << false << "  x";
        QTest::newRow("two tabs lose one") << "\t\tx" << false << "\tx";
        // The leading spaces are removed first. The tab after them stays, because one call takes
        // only one kind of indent.
        QTest::newRow("spaces then tab lose spaces") << "  \tx" << false << "\tx";
        QTest::newRow("nothing to remove") << "x\r\n" << false << "x\r\n";
        QTest::newRow("empty block") << "" << true << "";
        QTest::newRow("only a line break") << "\r\n" << true << "\t\r\n";
    }
    void indentLines() {
        QFETCH(QString, block);
        QFETCH(bool, increase);
        QFETCH(QString, expected);
        QCOMPARE(IndentLines(block, increase), expected);
    }

    // Each QChar here holds one byte of a file. ffe and fef are the UTF-16 little- and big-endian
    // byte order marks. A NUL byte is only treated as half of a UTF-16 unit when a mark comes
    // first.
    void decodeFileText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString ffe = QString(QChar(0xFF)) + QChar(0xFE);
        const QString fef = QString(QChar(0xFE)) + QChar(0xFF);
        const QChar nul(0);
        QTest::newRow("UTF-16 LE mark") << ffe + "h" + nul + "i" + nul << "hi";
        QTest::newRow("UTF-16 BE mark") << fef + nul + "h" + nul + "i"
                                        << "hi";
        QTest::newRow("mark alone stays") << ffe << ffe;
        QTest::newRow("NUL without mark stays") << QString("a") + nul << QString("a") + nul;
        // LF is turned into CR LF only when every break is a lone LF. Mixed breaks and lone CRs
        // are kept as they are.
        QTest::newRow("LF becomes CR LF") << "a\nb\n"
                                          << "a\r\nb\r\n";
        QTest::newRow("mixed stays") << "a\r\nb\nc"
                                     << "a\r\nb\nc";
        QTest::newRow("lone CR stays") << "a\rb"
                                       << "a\rb";
        // The UTF-16 decoding happens before the break check, so the decoded "a\n" becomes
        // "a\r\n".
        QTest::newRow("UTF-16 with LF") << ffe + "a" + nul + "\n" + nul << "a\r\n";
    }
    void decodeFileText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DecodeFileText(text), expected);
    }

    // Each CR LF pair becomes LF, and lone CR and lone LF pass through unchanged. In "a\r\r\nb",
    // the first CR is lone and the following CR LF becomes LF, which leaves "\r\n".
    void desktopClipboardText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF becomes LF") << "a\r\nb\r\n"
                                          << "a\nb\n";
        QTest::newRow("no break") << "ab"
                                  << "ab";
        QTest::newRow("lone LF stays") << "a\r\nb\nc"
                                       << "a\nb\nc";
        QTest::newRow("lone CR stays") << "a\rb\r\nc\r"
                                       << "a\rb\nc\r";
        QTest::newRow("CR CR LF") << "a\r\r\nb"
                                  << "a\r\nb";
        QTest::newRow("empty") << ""
                               << "";
    }
    void desktopClipboardText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DesktopClipboardText(text), expected);
    }

    // Text copied in Tavo is pasted as it was copied; only other programs' text has its
    // LF breaks made CR LF.
    void pasteOfOwnTextKeepsItsBreaks_data() {
        // The document is "xSy" with "S" selected, so each expected value is the clipboard text
        // placed between x and y.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own lone LF") << "a\nb" << true << "xa\nby";
        QTest::newRow("own lone CR and LF") << "a\rb\nc" << true << "xa\rb\ncy";
        QTest::newRow("own CR LF") << "a\r\nb" << true << "xa\r\nby";
        QTest::newRow("other program's LF") << "a\nb" << false << "xa\r\nby";
    }
    void pasteOfOwnTextKeepsItsBreaks() {
        QFETCH(QString, clipboard);
        QFETCH(bool, own);
        LogicFixture f;
        prepare(f, "xSy", 1, 1);
        // clipboardOwn marks the fixture's clipboard as filled by this program. That is the only
        // thing that decides whether the breaks are converted.
        f.ui.clipboard = clipboard;
        f.ui.clipboardOwn = own;
        f.logic.edit.PasteText();
        QTEST(f.editor.text(), "expected");
    }

    void paste_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LF normalised") << "a\nb"
                                       << "xa\r\nby";
        QTest::newRow("CR LF with a lone LF kept") << "a\r\nb\nc"
                                                   << "xa\r\nb\ncy";
    }
    void paste() {
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        // The menu command and the paste key must give the same text and caret. Each route gets a
        // fresh fixture, so the two runs do not affect each other.
        for (const bool byKey : {false, true}) {
            LogicFixture f;
            prepare(f, "xSy", 1, 1);
            f.ui.clipboard = clipboard;
            if (byKey) {
                bool swallow = false;
                emit f.editor.keyDown(86, 2, &swallow);
                QVERIFY(swallow);
            } else {
                f.logic.edit.PasteText();
            }
            QCOMPARE(f.editor.text(), expected);
            QCOMPARE(f.ui.clipboard, clipboard);
            // After the paste, the caret sits just after the pasted text, which is before the
            // final "y". That is one less than the new length.
            QCOMPARE(f.editor.selStart(), int(expected.size()) - 1);
        }
    }

    // Regression: Paste wrote the text back to the clipboard with CR LF breaks, which other
    // programs then received.
    void pasteLeavesTheClipboardAlone() {
        LogicFixture f;
        prepare(f, "", 0, 0);
        f.ui.clipboard = "one\ntwo\n";
        f.logic.edit.PasteText();
        QCOMPARE(f.editor.text(), QString("one\r\ntwo\r\n"));
        QCOMPARE(f.ui.clipboard, QString("one\ntwo\n"));
    }

    void pasteWithEmptyClipboardDoesNothing() {
        LogicFixture f;
        prepare(f, "ab", 1, 1);
        // Clearing the flag that prepare's setText raised means the check below shows that the
        // empty paste itself marked nothing.
        f.logic.docs.SetCurrentChanged(false);
        f.logic.edit.PasteText();
        QCOMPARE(f.editor.text(), QString("ab"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
    }

    void copyCutPaste() {
        LogicFixture f;
        prepare(f, "hello world", 6, 5);
        QStringList history;
        // The copied callback records each text that Copy or Cut puts on the clipboard, in order.
        f.logic.edit.copied = [&history](const QString& s) { history << s; };
        f.logic.edit.EditCopyProc();
        QCOMPARE(f.ui.clipboard, QString("world"));
        QCOMPARE(f.editor.text(), QString("hello world"));
        f.editor.setSelStart(0);
        f.editor.setSelLength(5);
        f.logic.edit.EditCutProc();
        QCOMPARE(f.editor.text(), QString(" world"));
        QCOMPARE(f.ui.clipboard, QString("hello"));
        QCOMPARE(history, (QStringList{"world", "hello"}));
        // The caret is at 0 after the cut, so the paste puts "hello" back in front.
        f.logic.edit.PasteText();
        QCOMPARE(f.editor.text(), QString("hello world"));
        // Undo reverses only the paste, so the result of the cut remains.
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString(" world"));
    }

    // Regression: Copy or Cut by key with nothing selected emptied the clipboard.
    void copyWithoutSelectionKeepsClipboard() {
        LogicFixture f;
        prepare(f, "abc", 1);
        f.ui.clipboard = "kept";
        f.logic.edit.EditCopyProc();
        f.logic.edit.EditCutProc();
        QCOMPARE(f.ui.clipboard, QString("kept"));
        QCOMPARE(f.editor.text(), QString("abc"));
    }

    // With nothing selected, Delete removes what follows the caret as one unit. That unit is a CR
    // LF pair, a lone CR, a single character, or both UTF-16 halves of a surrogate pair.
    void deleteKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next character") << "abc" << 1 << 0 << "ac";
        QTest::newRow("CR LF as a pair") << "ab\r\ncd" << 2 << 0 << "abcd";
        QTest::newRow("selection") << "ab\r\ncd" << 1 << 4 << "ad";
        QTest::newRow("at the end nothing") << "ab\r\n" << 4 << 0 << "ab\r\n";
        // Unlike the CR LF row, a CR that is not followed by LF is removed on its own.
        QTest::newRow("lone CR alone") << "a\rb" << 1 << 0 << "ab";
        QTest::newRow("surrogate pair")
            << QString::fromUtf8("a\xF0\x9F\x98\x80z") << 1 << 0 << "az";
    }
    void deleteKey() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, expected);
        LogicFixture f;
        prepare(f, text, selStart, selLength);
        QSignalSpy changes(&f.editor, &Editor::changed);
        f.logic.edit.Delete();
        QCOMPARE(f.editor.text(), expected);
        // A Delete that changes nothing must not emit changed. Any real deletion emits it exactly
        // once.
        QCOMPARE(changes.count(), expected == text ? 0 : 1);
        QCOMPARE(f.editor.selLength(), 0);
    }

    void selectAll() {
        LogicFixture f;
        prepare(f, "ab\r\ncd", 3);
        f.logic.edit.SelectAll();
        QCOMPARE(f.editor.selStart(), 0);
        // The length of 6 counts the CR LF as two characters.
        QCOMPARE(f.editor.selLength(), 6);
    }

    // Cut and Copy are enabled by a non-empty selection, and Paste by text on the clipboard. These
    // are two independent inputs, and the four rows cover every combination.
    void menuState_data() {
        QTest::addColumn<bool>("clipboardHasText");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("cutCopy");
        QTest::addColumn<bool>("paste");
        QTest::newRow("nothing") << false << 0 << false << false;
        QTest::newRow("selection") << false << 3 << true << false;
        QTest::newRow("clipboard") << true << 0 << false << true;
        QTest::newRow("both") << true << 1 << true << true;
    }
    void menuState() {
        QFETCH(bool, clipboardHasText);
        QFETCH(int, selLength);
        QFETCH(bool, cutCopy);
        QFETCH(bool, paste);
        // The rule is checked both as a pure function and through the logic object fed from the
        // fixture's state, so the two must agree.
        QCOMPARE(EditMenuStateFor(clipboardHasText, selLength),
                 (EditMenuState{cutCopy, cutCopy, paste}));
        LogicFixture f;
        prepare(f, "abcd", 0, selLength);
        f.ui.clipboard = clipboardHasText ? "x" : "";
        QCOMPARE(f.logic.edit.menuState(), (EditMenuState{cutCopy, cutCopy, paste}));
    }

    // The written bytes use the document's own encoding and break style. In the LF row, the opened
    // text reads "a\r\nb\r\nc". The selection 3..7 is "b\r\nc", which is written back as "b\nc".
    void copyTo_data() {
        QTest::addColumn<QByteArray>("file"); // the document's own file
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("whole text, CR LF")
            << QByteArray("a\r\nb\r\n") << 0 << 0 << QByteArray("a\r\nb\r\n");
        QTest::newRow("selection, LF file")
            << QByteArray("a\nb\nc") << 3 << 4 << QByteArray("b\nc");
        QTest::newRow("Windows-1252 file")
            << QByteArray("caf\xe9") << 0 << 0 << QByteArray("caf\xe9");
        // The text is "café". The selection 2..4 is "fé", and it is written as UTF-8 because the
        // file was UTF-8.
        QTest::newRow("UTF-8 file")
            << QByteArray("caf\xc3\xa9") << 2 << 2 << QByteArray("f\xc3\xa9");
    }
    void copyTo() {
        QFETCH(QByteArray, file);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QByteArray, written);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("doc.txt", file));
        f.editor.setSelStart(selStart);
        f.editor.setSelLength(selLength);
        f.ui.fileAnswers << f.path("copy.txt");
        f.logic.edit.CopyTo();
        QCOMPARE(f.ui.fileRequests.size(), 1);
        QVERIFY(f.ui.fileRequests[0].saveForm);
        QCOMPARE(f.ui.fileRequests[0].filterName, QString("Text Files (*.txt)"));
        QCOMPARE(f.ui.fileRequests[0].initialName, f.path("doc.txt"));
        QCOMPARE(f.read("copy.txt"), written);
        // Copy To writes a separate file. The document stays unmodified and keeps its own path.
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.docs.gCurrentFile, f.path("doc.txt"));
        QVERIFY(f.ui.messages.isEmpty());
    }

    void copyToKeepsBackup_data() {
        QTest::addColumn<bool>("bak");
        QTest::newRow("bak on") << true;
        QTest::newRow("bak off") << false;
    }
    void copyToKeepsBackup() {
        QFETCH(bool, bak);
        LogicFixture f;
        prepare(f, "new");
        // With backups on, the old target file becomes the new .bak and replaces the older one.
        // With backups off, the existing .bak is left untouched.
        f.logic.files.gCreateBakFiles = bak;
        f.write("notes.txt", "old");
        f.write("notes.txt.bak", "older");
        f.ui.fileAnswers << f.path("notes.txt");
        f.logic.edit.CopyTo();
        QCOMPARE(f.read("notes.txt"), QByteArray("new"));
        QCOMPARE(f.read("notes.txt.bak"), bak ? QByteArray("old") : QByteArray("older"));
    }

    void copyToFailureReported() {
        LogicFixture f;
        prepare(f, "x");
        // The folders in this path do not exist under the temporary directory, so the write must
        // fail.
        const QString path = f.path("missing/folder/copy.txt");
        f.ui.fileAnswers << path;
        f.logic.edit.CopyTo();
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("Can't save file: " + path + "\r\n"),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 64);
        QCOMPARE(f.ui.messages[0].caption, QString());
    }

    void copyToCancelled() {
        LogicFixture f;
        prepare(f, "x");
        // No file answer is queued, so the save request returns without a name. This must produce
        // no write and no message.
        f.logic.edit.CopyTo();
        QCOMPARE(f.ui.fileRequests.size(), 1);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // The explicit sizes are needed because these byte strings contain NULs. The QByteArray
    // constructor that takes only a char pointer would stop at the first one.
    void insertFromFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("UTF-16 mark") << QByteArray("\xff\xfeh\0i\0", 6) << "hi";
        // This file holds just the two mark bytes, and it inserts nothing. Compare DecodeFileText,
        // where the two mark characters on their own stay in the text.
        QTest::newRow("only the mark: an empty UTF-16 file") << QByteArray("\xff\xfe") << "";
        QTest::newRow("UTF-16 BE, CR LF") << QByteArray("\xfe\xff\0a\0\r\0\n\0b", 10) << "a\r\nb";
        QTest::newRow("LF file") << QByteArray("a\nb") << "a\r\nb";
        QTest::newRow("UTF-8") << QByteArray("\xc3\xa9") << QString::fromUtf8("\xc3\xa9");
    }
    void insertFromFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, inserted);
        LogicFixture f;
        // The caret is at 1, between the brackets, so the inserted text shows up inside them.
        prepare(f, "[]", 1);
        f.logic.docs.SetCurrentChanged(false);
        f.ui.fileAnswers << f.write("in.txt", bytes);
        f.logic.edit.InsertFromFile();
        QVERIFY(!f.ui.fileRequests[0].saveForm);
        QCOMPARE(f.editor.text(), "[" + inserted + "]");
        // The caret ends just after the inserted text, at 1 plus its length.
        QCOMPARE(f.editor.selStart(), 1 + int(inserted.size()));
        QVERIFY(f.logic.docs.IsCurrentChanged());
    }

    void insertFromMissingFile() {
        LogicFixture f;
        prepare(f, "[]", 1);
        // The path is never written, so the file does not exist when InsertFromFile reads it.
        f.ui.fileAnswers << f.path("gone.txt");
        f.logic.edit.InsertFromFile();
        QCOMPARE(f.editor.text(), QString("[]"));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, "File not found.\r\n" + f.path("gone.txt"));
    }

    // ---- The worker thread --------------------------------------------------------------

    void workerWritesOneEdit_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("whole") << Target::W << 2 << 1 << "AB\r\nCD\r\nEF" << 0;
        QTest::newRow("lines") << Target::L << 5 << 1 << "ab\r\nCD\r\nef" << 8;
    }
    void workerWritesOneEdit() {
        QFETCH(Target, target);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        LogicFixture f;
        prepare(f, "ab\r\ncd\r\nef", selStart, selLength);
        // With a threshold of 0, the transforms in these tests run on the worker thread, and
        // applyTransform returns before they finish.
        f.logic.edit.setAsyncThreshold(0);
        // The semaphore starts with no permits. The transform blocks in acquire until the test
        // calls release, which keeps the command running while the test acts.
        QSemaphore gate;
        QSignalSpy busy(&f.logic.edit, &EditCommands::busyChanged);
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        const int before = f.logic.docs.current().undoIndex();
        QVERIFY(f.logic.edit.applyTransform(target, [&gate](const QString& s) {
            gate.acquire();
            return s.toUpper();
        }));
        QVERIFY(f.logic.edit.isBusy());
        QVERIFY(f.ui.busy);
        // Another command does not start meanwhile.
        QVERIFY(!f.logic.edit.applyTransform(Target::W, bracket));
        // The user moves the caret; the result still goes where the command began.
        f.editor.setSelStart(0);
        gate.release();
        // wait runs the event loop for up to 5000 ms, so the worker's result can be delivered to
        // this thread.
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toBool(), true);
        QCOMPARE(f.editor.text(), expected);
        QCOMPARE(f.editor.selStart(), caret);
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 1);
        QVERIFY(!f.logic.edit.isBusy());
        // busyChanged is emitted twice, once on and once off. busyBalance at 0 shows that every
        // busy start on the UI was matched by an end.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(f.ui.busyBalance, 0);
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("ab\r\ncd\r\nef"));
    }

    void workerResultDroppedWhenTextChanged() {
        LogicFixture f;
        prepare(f, "abc");
        f.logic.edit.setAsyncThreshold(0);
        QSemaphore gate;
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        f.logic.edit.applyTransform(Target::W, [&gate](const QString& s) {
            gate.acquire();
            return s.toUpper();
        });
        // Typing at the end changes the text the command started from. The result is then dropped,
        // with a false finish and one message, and the typed character stays.
        f.editor.setSelStart(3);
        f.editor.type("d");
        gate.release();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toBool(), false);
        QCOMPARE(f.editor.text(), QString("abcd"));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].flags, 64);
        QCOMPARE(f.ui.busyBalance, 0);
    }

    // The result belongs to the document the command started in, whichever tab is in view
    // when it arrives: it is written there, as one step of that document's history, while
    // that text is as it was. Only an edit of that text drops it.
    void workerResultGoesToItsOwnDocument_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("itsText");
        QTest::newRow("another tab in view") << "new" << true << "ABC";
        QTest::newRow("another tab with the same text") << "new same" << true << "ABC";
        QTest::newRow("back on its own tab") << "new back" << true << "ABC";
        QTest::newRow("its text edited, then another tab") << "type new" << false << "abcd";
    }
    void workerResultGoesToItsOwnDocument() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, written);
        QFETCH(QString, itsText);
        LogicFixture f;
        prepare(f, "abc");
        f.logic.docs.SetCurrentChanged(false);
        // The slot of the document where the command started is saved, so the test can switch back
        // to it at the end.
        const int its = f.logic.docs.currentSlot();
        const int before = f.logic.docs.current().undoIndex();
        f.logic.edit.setAsyncThreshold(0);
        QSemaphore gate;
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        f.logic.edit.applyTransform(Target::W, [&gate](const QString& s) {
            gate.acquire();
            return s.toUpper();
        });
        for (const QString& step : meanwhile.split(' ')) {
            if (step == "type") {
                f.editor.setSelStart(3);
                f.editor.type("d");
            } else if (step == "new") {
                f.logic.files.FileNew();
                f.editor.setText("xyz");
                f.editor.setSelStart(2);
            } else if (step == "same") {
                f.editor.setText("abc"); // the same text, but another document
                f.editor.setSelStart(2);
            } else if (step == "back") {
                f.logic.docs.SwitchToDocument(its);
            }
        }
        // The tab and text in view just before release are recorded, so the test can check that
        // the arriving result leaves them untouched.
        const int shown = f.logic.docs.currentSlot();
        const QString shownText = f.editor.text();
        gate.release();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toBool(), written);
        QCOMPARE(f.ui.messages.size(), written ? 0 : 1);
        QCOMPARE(f.ui.busyBalance, 0);
        // The tab in view stays in view as it was.
        QCOMPARE(f.logic.docs.currentSlot(), shown);
        // The unchanged text and caret can only be checked when another tab is in view. The caret
        // of 2 is the one set in the "new" and "same" steps.
        if (shown != its) {
            QCOMPARE(f.editor.text(), shownText);
            QCOMPARE(f.editor.selStart(), 2);
        }
        f.logic.docs.SwitchToDocument(its);
        QCOMPARE(f.editor.text(), itsText);
        // A dropped result adds no step to the history, so there is nothing more to check.
        if (!written) return;
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 1);
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("abc"));
    }

    // Files handed over by a second start wait until a running transform has written its
    // result: opening them first would switch documents and make it drop the result.
    void handOffWaitsForARunningTransform() {
        LogicFixture f;
        f.write("b.txt", "b");
        prepare(f, "abc");
        f.logic.edit.setAsyncThreshold(0);
        QSemaphore gate;
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        f.logic.edit.applyTransform(Target::W, [&gate](const QString& s) {
            gate.acquire();
            return s.toUpper();
        });
        // The hand-off names the temporary directory and b.txt.
        f.logic.receiveHandOff({f.dir.path(), "b.txt"});
        // The 300 ms wait lets queued events run. The hand-off must still be pending and no tab
        // may have opened, because the transform is holding it back.
        QTest::qWait(300);
        QCOMPARE(f.logic.pendingHandOffs(), 1);
        QCOMPARE(f.logic.tabs.count(), 1);
        gate.release();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toBool(), true);
        // The waiting hand-off may already have opened b.txt in view: the transformed text is
        // the first document's.
        QCOMPARE(f.logic.docs.doc(1).docText.toString(), QString("ABC"));
        // QTRY_COMPARE polls until the waiting hand-off has been processed and b.txt has opened in
        // a second tab.
        QTRY_COMPARE(f.logic.pendingHandOffs(), 0);
        QCOMPARE(f.logic.tabs.count(), 2);
    }

    // A transform that fails changes nothing and says so, on either path: out of memory,
    // or refused with its own reason.
    void failedTransformChangesNothing_data() {
        QTest::addColumn<bool>("onTheWorker");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("said");
        const QString unchanged = "The text was not changed.";
        QTest::newRow("out of memory")
            << false << false << "The command could not be completed. " + unchanged;
        QTest::newRow("refused") << false << true << "Too long.\r\n" + unchanged;
        QTest::newRow("refused on the worker") << true << true << "Too long.\r\n" + unchanged;
    }
    void failedTransformChangesNothing() {
        QFETCH(bool, onTheWorker);
        QFETCH(bool, refused);
        QFETCH(QString, said);
        LogicFixture f;
        prepare(f, "ab\r\ncd", 1, 1);
        f.logic.docs.SetCurrentChanged(false);
        if (onTheWorker) f.logic.edit.setAsyncThreshold(0);
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        // Inline, a failed transform makes applyTransform return false. On the worker, it returns
        // true because it starts before the outcome is known, so started equals onTheWorker.
        const bool started =
            f.logic.edit.applyTransform(Target::L, [refused](const QString&) -> QString {
                if (refused) throw TransformRefused("Too long.");
                throw std::bad_alloc();
            });
        QCOMPARE(started, onTheWorker);
        // Only the worker path needs to wait for transformFinished. The inline path has already
        // finished when applyTransform returns.
        if (onTheWorker) QVERIFY(done.wait(5000));
        QCOMPARE(f.editor.text(), QString("ab\r\ncd"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, said);
        QCOMPARE(f.ui.busyBalance, 0);
        QVERIFY(!f.logic.edit.isBusy());
    }

    void workerFailureChangesNothing() {
        LogicFixture f;
        prepare(f, "abc");
        f.logic.edit.setAsyncThreshold(0);
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        // bad_alloc is thrown on the worker thread. The failure is reported back without changing
        // the text and without leaving the command busy.
        f.logic.edit.applyTransform(Target::W,
                                    [](const QString&) -> QString { throw std::bad_alloc(); });
        QVERIFY(done.wait(5000));
        QCOMPARE(f.editor.text(), QString("abc"));
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(!f.logic.edit.isBusy());
    }
};

// QTEST_GUILESS_MAIN runs the tests under an application object without a GUI. Its event loop is
// what QSignalSpy::wait and qWait rely on for results from the worker.
QTEST_GUILESS_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
