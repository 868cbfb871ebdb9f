// The Text menu's commands through the logic: their questions (prompts, defaults, empty
// answers), their targets and the text they leave.
#include "LogicFixture.h"
#include "text/EditCommands.h"
#include "text/TextMenuCommands.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

namespace {
using Command = void (TextMenuCommands::*)();

// Maps each command name used in the data rows to a pointer to its TextMenuCommands member, so one
// test body can run any command named in a data column. The table is a function-local static,
// built once on the first call and shared by every test after that.
const QMap<QString, Command>& commands() {
    static const QMap<QString, Command> table{
        {"SpecialCharacters", &TextMenuCommands::SpecialCharacters},
        {"TabsToSpaces", &TextMenuCommands::TabsToSpaces},
        {"JustifyLeft", &TextMenuCommands::JustifyLeft},
        {"JustifyRight", &TextMenuCommands::JustifyRight},
        {"JustifyCenter", &TextMenuCommands::JustifyCenter},
        {"UnWrap", &TextMenuCommands::UnWrap},
        {"UpperCase", &TextMenuCommands::UpperCase},
        {"LowerCase", &TextMenuCommands::LowerCase},
        {"ProperCase", &TextMenuCommands::ProperCase},
        {"ToggleCase", &TextMenuCommands::ToggleCase},
        {"ClownCase", &TextMenuCommands::ClownCase},
        {"Reverse", &TextMenuCommands::Reverse},
        {"DoubleSpacing", &TextMenuCommands::DoubleSpacing},
        {"BlankLines", &TextMenuCommands::BlankLines},
        {"Tabs", &TextMenuCommands::Tabs},
        {"TrailingSpaces", &TextMenuCommands::TrailingSpaces},
        {"JoinLines", &TextMenuCommands::JoinLines},
        {"CompressSpaces", &TextMenuCommands::CompressSpaces},
        {"CompressTabs", &TextMenuCommands::CompressTabs},
        {"SortLines", &TextMenuCommands::SortLines},
        {"Wrap", &TextMenuCommands::Wrap},
        {"TextAtColumn", &TextMenuCommands::TextAtColumn},
        {"LinesContainingContent", &TextMenuCommands::LinesContainingContent},
        {"LinesNotContainingContent", &TextMenuCommands::LinesNotContainingContent},
        {"Columns", &TextMenuCommands::Columns},
        {"LeadingCharacters", &TextMenuCommands::LeadingCharacters},
    };
    return table;
}

struct Prompt {
    QString prompt;
    QString defaultText;
};
} // namespace

// Each test builds its own LogicFixture, starts the logic in the fixture's directory, sets the
// editor's text and selection, and queues the answers the fake UI gives to input boxes in order.
// It then runs one command and checks the text, the questions asked and the messages shown.
class TestTextMenu : public QObject {
    Q_OBJECT
private slots:
    void commandResult_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        // For commands that ask nothing. commandResult compares the number of questions asked with
        // the number of answers, so an empty list also asserts that no input box appeared.
        const QStringList none;
        // Targets: S works on the selection only, L on its whole lines, W on everything.
        QTest::newRow("upper, selection") << "UpperCase"
                                          << "ab\r\ncd" << 1 << 4 << none << "aB\r\nCd";
        // With a selection length of 0, the whole text is lowered, not just the line holding the
        // caret at offset 2.
        QTest::newRow("lower, whole") << "LowerCase"
                                      << "AB\r\nCD" << 2 << 0 << none << "ab\r\ncd";
        QTest::newRow("proper") << "ProperCase"
                                << "hELLO wORLD\r\nabc" << 0 << 0 << none << "Hello World\r\nAbc";
        QTest::newRow("toggle") << "ToggleCase"
                                << "Hello, World 1" << 0 << 0 << none << "hELLO, wORLD 1";
        // For these four letters the expected text alternates upper and lower case, starting with
        // upper.
        QTest::newRow("clown") << "ClownCase"
                               << "ab\r\ncd" << 0 << 0 << none << "Ab\r\nCd";
        // The CR LF pair keeps its order, so the result is "dc\r\nba" and not "dc\n\rba".
        QTest::newRow("reverse") << "Reverse"
                                 << "ab\r\ncd" << 0 << 0 << none << "dc\r\nba";
        QTest::newRow("special") << "SpecialCharacters"
                                 << "(C) Acme (Tm)" << 0 << 0 << none
                                 << QString::fromUtf8("\xc2\xa9 Acme \xe2\x84\xa2");
        QTest::newRow("tabs to spaces") << "TabsToSpaces"
                                        << "a\tb" << 0 << 0 << none << "a   b";
        // The selection covers only "a", so the target is the first line alone. The expected text
        // is unchanged, which shows the width does not come from "bbb", a line outside the target.
        QTest::newRow("justify right, lines of the selection")
            << "JustifyRight"
            << "a\r\nbbb\r\nc" << 0 << 1 << none << "a\r\nbbb\r\nc";
        // Lines are padded to the longest line's width: "a" is 1 wide against 3, so it gets 2
        // spaces.
        QTest::newRow("justify right") << "JustifyRight"
                                       << "a\r\nbbb" << 0 << 0 << none << "  a\r\nbbb";
        // Centring "a" in 3 gives (3 - 1) / 2 = 1 leading space, and no trailing spaces are added.
        QTest::newRow("justify center") << "JustifyCenter"
                                        << "a\r\nbbb" << 0 << 0 << none << " a\r\nbbb";
        QTest::newRow("justify left") << "JustifyLeft"
                                      << "\tx\r\ny" << 0 << 0 << none << "x\r\ny";
        // The lines of a paragraph are joined with no space between them. The empty line survives
        // as the paragraph break, and the leading space of " three" is kept.
        QTest::newRow("unwrap") << "UnWrap"
                                << "one\r\ntwo\r\n\r\n three" << 0 << 0 << none
                                << "onetwo\r\n\r\n three";
        QTest::newRow("double spacing") << "DoubleSpacing"
                                        << "a\r\nb" << 0 << 0 << none << "a\r\n\r\nb";
        QTest::newRow("join") << "JoinLines"
                              << "a\r\nb" << 0 << 0 << none << "ab";
        // The line of two spaces counts as blank, so it goes along with the empty line. The result
        // ends with a CR LF.
        QTest::newRow("blank lines") << "BlankLines"
                                     << "a\r\n  \r\n\r\nb" << 0 << 0 << none << "a\r\nb\r\n";
        // Each tab becomes one space, and runs of tabs are not merged: two tabs give two spaces.
        QTest::newRow("strip tabs") << "Tabs"
                                    << "a\t\tb" << 0 << 0 << none << "a  b";
        QTest::newRow("trailing spaces") << "TrailingSpaces"
                                         << "a \r\nb \r\n"
                                         << 0 << 0 << none << "a\r\nb\r\n";
        QTest::newRow("compress spaces") << "CompressSpaces"
                                         << "a    b  c" << 0 << 0 << none << "a b c";
        // Only runs of tabs are cut to one; the two spaces stay.
        QTest::newRow("compress tabs") << "CompressTabs"
                                       << "a\t\tb  c" << 0 << 0 << none << "a\tb  c";
        // Ordered by character code, so "B" (0x42) sorts before "a" (0x61).
        QTest::newRow("sort") << "SortLines"
                              << "b\r\na\r\nB" << 0 << 0 << none << "B\r\na\r\nb";
        // "aaaa bbbb" is 9 characters. Adding " cccc" would make 14, which is over 10, so the
        // break falls there.
        QTest::newRow("wrap 10") << "Wrap"
                                 << "aaaa bbbb cccc dddd" << 0 << 0 << QStringList{"10"}
                                 << "aaaa bbbb\r\ncccc dddd";
        // A word longer than the width is cut: nine letters plus a hyphen fill the 10 columns, and
        // the rest goes to the next line.
        QTest::newRow("wrap 10.5 rounds to 10")
            << "Wrap"
            << "abcdefghijklmnop" << 0 << 0 << QStringList{"10.5"} << "abcdefghi-\r\njklmnop";
        // Column 3 means after three characters, giving "abc|def". The shorter line "ab" is padded
        // with one space to reach column 3.
        QTest::newRow("insert at column")
            << "TextAtColumn"
            << "ab\r\nabcdef" << 0 << 0 << QStringList{"|", "3"} << "ab |\r\nabc|def";
        // A negative column leaves the text unchanged. Both questions are still asked, and no
        // message is shown.
        QTest::newRow("insert at a negative column")
            << "TextAtColumn"
            << "ab" << 0 << 0 << QStringList{"|", "-1"} << "ab";
        // Lines holding the content are removed, ignoring case, so both "ax" and "X" go and
        // "b\r\n" is left.
        QTest::newRow("lines containing")
            << "LinesContainingContent"
            << "ax\r\nb\r\nX" << 0 << 0 << QStringList{"x"} << "b\r\n";
        QTest::newRow("lines not containing")
            << "LinesNotContainingContent"
            << "ax\r\nb\r\nX" << 0 << 0 << QStringList{"x"} << "ax\r\nX";
        // The selection "x\r" lies in the first line, so only that line is tested. "X" on the
        // third line survives.
        QTest::newRow("lines containing, selection widened")
            << "LinesContainingContent"
            << "ax\r\nb\r\nX" << 1 << 2 << QStringList{"x"} << "b\r\nX";
        // Columns count from 1 and include both ends: 2 to 3 removes "bc". The line "a" is too
        // short to lose anything.
        QTest::newRow("columns 2 to 3")
            << "Columns"
            << "abcdef\r\na" << 0 << 0 << QStringList{"2", "3"} << "adef\r\na";
        // An ending column of -1 cuts from column 2 to the end of each line.
        QTest::newRow("columns to the end")
            << "Columns"
            << "abcdef\r\na" << 0 << 0 << QStringList{"2", "-1"} << "a\r\na";
        // The selection is ignored: column 1 is removed from every line, not just from the
        // selected second line.
        QTest::newRow("columns, whole text despite selection")
            << "Columns"
            << "abc\r\nabc" << 5 << 1 << QStringList{"1", "1"} << "bc\r\nbc";
        // A starting column after the ending column changes nothing and shows no message.
        QTest::newRow("columns 5 to 3") << "Columns"
                                        << "abcdef" << 0 << 0 << QStringList{"5", "3"} << "abcdef";
        // The leading character is stripped as often as it repeats, and stripping stops at the
        // space.
        QTest::newRow("leading") << "LeadingCharacters"
                                 << ">> hi" << 0 << 0 << QStringList{">"} << " hi";
        // A two-character string is also stripped repeatedly: "> " twice leaves "x".
        QTest::newRow("leading, two characters") << "LeadingCharacters"
                                                 << "> > x" << 0 << 0 << QStringList{"> "} << "x";
    }
    void commandResult() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QStringList, answers);
        QFETCH(QString, expected);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText(text);
        f.editor.setSelStart(selStart);
        f.editor.setSelLength(selLength);
        // The fake UI hands these out one per input box, in order.
        f.ui.inputAnswers = answers;
        (f.logic.textMenu.*commands().value(command))();
        QCOMPARE(f.editor.text(), expected);
        QCOMPARE(f.ui.inputRequests.size(), answers.size());
        QVERIFY(f.ui.messages.isEmpty());
    }

    // "asked" is how many questions come before the command gives up. A start column of 0 or empty
    // ends after one question, and a non-numeric ending column ends after two.
    void emptyAnswerEnds_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("asked");
        QTest::newRow("text at column, text") << "TextAtColumn" << QStringList{""} << 1;
        QTest::newRow("text at column, column") << "TextAtColumn" << QStringList{"|", ""} << 2;
        QTest::newRow("containing") << "LinesContainingContent" << QStringList{""} << 1;
        QTest::newRow("not containing") << "LinesNotContainingContent" << QStringList{""} << 1;
        QTest::newRow("columns, start 0") << "Columns" << QStringList{"0"} << 1;
        QTest::newRow("columns, start empty") << "Columns" << QStringList{""} << 1;
        QTest::newRow("columns, end 0") << "Columns" << QStringList{"2", "x"} << 2;
        QTest::newRow("leading") << "LeadingCharacters" << QStringList{""} << 1;
    }
    void emptyAnswerEnds() {
        QFETCH(QString, command);
        QFETCH(QStringList, answers);
        QFETCH(int, asked);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("ab\r\ncd");
        f.editor.setSelStart(1);
        f.editor.setSelLength(1);
        // Cleared first, so a changed flag afterwards could only have been set by the command.
        f.logic.docs.SetCurrentChanged(false);
        f.ui.inputAnswers = answers;
        (f.logic.textMenu.*commands().value(command))();
        QCOMPARE(f.editor.text(), QString("ab\r\ncd"));
        QCOMPARE(f.ui.inputRequests.size(), asked);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        // The target was not taken: the selection is not widened.
        QCOMPARE(f.editor.selStart(), 1);
        QCOMPARE(f.editor.selLength(), 1);
    }

    // An empty answer, 9, 9.4 (which rounds to 9) and a word are all rejected with the same
    // message.
    void wrapRejectsNarrowWidths_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty") << "";
        QTest::newRow("nine") << "9";
        QTest::newRow("9.4 rounds to 9") << "9.4";
        QTest::newRow("words") << "wide";
    }
    void wrapRejectsNarrowWidths() {
        QFETCH(QString, answer);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("aaaa bbbb cccc dddd");
        f.ui.inputAnswers << answer;
        f.logic.textMenu.Wrap();
        QCOMPARE(f.editor.text(), QString("aaaa bbbb cccc dddd"));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, QString("Value must be greater than or equal to ten."));
        QCOMPARE(f.ui.messages[0].flags, 0);
        QCOMPARE(f.ui.messages[0].caption, QString());
    }

    // Each row lists, in order, the prompt and default text expected of every input box the
    // command opens, on the text "abcdef" CR LF "ghijkl".
    void prompts_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QStringList>("defaults");
        // Text "abcdef" CR LF "ghijkl".
        QTest::newRow("wrap") << "Wrap" << 0 << 0 << QStringList{""}
                              << QStringList{"Wrap text to what line length?"} << QStringList{""};
        // Offset 10 sits before "i" on the second line (the first line and its CR LF take offsets
        // 0 to 7). Two characters, "gh", lie before the caret, so the default column is "2".
        QTest::newRow("text at column: caret column")
            << "TextAtColumn" << 10 << 0 << QStringList{"|", ""}
            << QStringList{"Text to be inserted", "Column to insert at:"} << QStringList{"", "2"};
        QTest::newRow("content") << "LinesContainingContent" << 0 << 0 << QStringList{""}
                                 << QStringList{"Content:"} << QStringList{""};
        // Offsets 9 and 10 select "hi", which are columns 2 and 3 counting from 1, and those are
        // the defaults. The empty second answer ends the command after both questions.
        QTest::newRow("columns: the selection's columns")
            << "Columns" << 9 << 2 << QStringList{"2", ""}
            << QStringList{"Starting Column?",
                           "Ending Column?\r\n(-1 to cut to the end of the line)"}
            << QStringList{"2", "3"};
        QTest::newRow("leading") << "LeadingCharacters" << 0 << 0 << QStringList{""}
                                 << QStringList{"Leading Character(s) to strip?"}
                                 << QStringList{">"};
    }
    // Besides the prompts and defaults, every input box is checked to have no title, the default
    // position (-1, -1) and numericOnly off.
    void prompts() {
        QFETCH(QString, command);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, prompts);
        QFETCH(QStringList, defaults);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("abcdef\r\nghijkl");
        f.editor.setSelStart(selStart);
        f.editor.setSelLength(selLength);
        f.ui.inputAnswers = answers;
        (f.logic.textMenu.*commands().value(command))();
        QCOMPARE(f.ui.inputRequests.size(), prompts.size());
        for (int i = 0; i < prompts.size(); ++i) {
            const InputBoxRequest& r = f.ui.inputRequests[i];
            QCOMPARE(r.prompt, prompts[i]);
            QCOMPARE(r.defaultText, defaults[i]);
            QCOMPARE(r.title, QString());
            QCOMPARE(r.xPos, -1);
            QCOMPARE(r.yPos, -1);
            QVERIFY(!r.numericOnly);
        }
    }

    // The answers override the defaults: columns 3 to 4 remove "cd" and "ij", and the caret goes
    // to the start.
    void columnsDefaultsRemoveTheSelectedColumns() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("abcdef\r\nghijkl");
        f.editor.setSelStart(9);
        f.editor.setSelLength(2); // "ij"
        f.ui.inputAnswers << "3"
                          << "4";
        f.logic.textMenu.Columns();
        QCOMPARE(f.editor.text(), QString("abef\r\nghkl"));
        QCOMPARE(f.editor.selStart(), 0);
    }

    // A result longer than any text the program could hold is refused before it is built,
    // on either path: the text stays as it was and the user is told why.
    void tooLongResultRefused_data() {
        // Sizes: right-justifying pads each of the 30,000 empty lines to 100,000 spaces, about
        // 3,000,000,000 characters; centring adds about half that. Column 2,000,000,000 pads both
        // lines to two billion characters each.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("onTheWorker");
        // 160 KB: one line of 100,000 characters and 30,000 empty ones.
        const QString tall = QString(100000, u'x') + QString("\r\n").repeated(30000);
        QTest::newRow("text at column 2000000000")
            << "TextAtColumn"
            << "ab\r\ncd" << QStringList{"|", "2000000000"} << false;
        QTest::newRow("text at column 2000000000, on the worker")
            << "TextAtColumn"
            << "ab\r\ncd" << QStringList{"|", "2000000000"} << true;
        QTest::newRow("justify right, one long line among empty ones")
            << "JustifyRight" << tall << QStringList{} << false;
        QTest::newRow("justify center, one long line among empty ones")
            << "JustifyCenter" << tall << QStringList{} << false;
        QTest::newRow("justify right, on the worker")
            << "JustifyRight" << tall << QStringList{} << true;
    }
    void tooLongResultRefused() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QFETCH(bool, onTheWorker);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText(text);
        f.logic.docs.SetCurrentChanged(false);
        // A threshold of 0 sends the transform to the worker whatever the text's size.
        if (onTheWorker) f.logic.edit.setAsyncThreshold(0);
        f.ui.inputAnswers = answers;
        // The spy is attached before the command runs, so a finish signal sent during the call is
        // not missed.
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        (f.logic.textMenu.*commands().value(command))();
        if (onTheWorker) QVERIFY(done.wait(30000));
        // A refused result must also leave the editing commands no longer busy.
        QVERIFY(!f.logic.edit.isBusy());
        QVERIFY(f.editor.text() == text);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.ui.messages.size(), 1);
        const QString said = f.ui.messages[0].prompt;
        // Only the start, a middle phrase and the end are checked, so the number reported is not
        // fixed. QVERIFY2 prints the actual message on failure.
        QVERIFY2(said.startsWith("The result would be ") && said.contains(" characters long") &&
                     said.endsWith("The text was not changed."),
                 qPrintable(said));
    }

    // The caret's column, the default of Text at Column and Strip Columns, counts an emoji
    // as one character.
    void caretColumnCountsCharacters() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString e = QString::fromUtf8("\xf0\x9f\x98\x80");
        f.editor.setText("x\r\na" + e + "bc");
        // Offsets: "x" 0, CR LF 1 to 2, "a" 3, the emoji 4 to 5 (two UTF-16 units), "b" 6.
        f.editor.setSelStart(6); // after "a" and the emoji, "b" selected
        f.editor.setSelLength(1);
        // Two characters, "a" and the emoji, come before the caret, so the caret column counted
        // from 0 is 2. "b" is character 3 counting from 1, which gives the selection's end column.
        QCOMPARE(f.logic.textMenu.ColPos(), 2);
        QCOMPARE(f.logic.textMenu.SelectionEndColumn(), 3);
    }

    // Only the selected "aab" may be rearranged. Sorting the first three units must give back
    // "aab", the second line must be untouched, and the caret ends at offset 3, after the old
    // selection.
    void scrambleKeepsCharacters() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("aab\r\nxyz");
        f.editor.setSelStart(0);
        f.editor.setSelLength(3);
        f.logic.textMenu.Scramble();
        QString first = f.editor.text().left(3);
        std::sort(first.begin(), first.end());
        QCOMPARE(first, QString("aab"));
        QVERIFY(f.editor.text().endsWith("\r\nxyz"));
        QCOMPARE(f.editor.selStart(), 3);
    }

    // A text above the worker's threshold is sorted aside and written as one edit.
    void largeSortRunsOnTheWorker() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QStringList lines;
        // 7919 shares no factor with 40,000, so the values are 0 to 39,999 each once, in shuffled
        // order. Padding to 8 digits makes string order equal numeric order.
        for (int i = 0; i < 40000; ++i)
            lines << QString::number((i * 7919) % 40000).rightJustified(8, u'0');
        const QString text = lines.join("\r\n");
        // 40,000 lines of 8 units plus 39,999 CR LF pairs make 399,998 units. This must reach the
        // default threshold for the worker to be used.
        QVERIFY(text.size() >= EditCommands::DefaultAsyncThreshold);
        f.editor.setText(text);
        const int before = f.logic.docs.current().undoIndex();
        QSignalSpy busy(&f.logic.edit, &EditCommands::busyChanged);
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        f.logic.textMenu.SortLines();
        // busyChanged is counted before waiting, so it must have fired once during the call
        // itself.
        QCOMPARE(busy.count(), 1);
        QVERIFY(done.wait(30000));
        // The first argument of transformFinished is true for this completed sort.
        QCOMPARE(done.first().at(0).toBool(), true);
        lines.sort();
        QCOMPARE(f.editor.text(), lines.join("\r\n"));
        // The whole sort is a single undo step, and one undo restores the original text.
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 1);
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), text);
    }

    void vulgarWordsUseWholeText() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("abc");
        f.editor.setSelStart(1);
        f.editor.setSelLength(1);
        // The selection in the middle is ignored.
        f.logic.textMenu.VulgarWords();
        // Whatever the list holds, the whole text was written: the caret is at the start.
        QCOMPARE(f.editor.selStart(), 0);
    }
};

// Runs the tests with a non-GUI application object. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestTextMenu)
#include "tst_textmenu.moc"
