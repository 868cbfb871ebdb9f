// Strip and Compress HTML, Numbers to text, Encode, Decode and Word Count/Readability
// through the logic: their targets, questions, notices and the text they leave.
#include "LogicFixture.h"
#include "core/InputMessageBox.h"
#include "text/DocumentTextCommands.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

namespace {
using Command = void (DocumentTextCommands::*)();

// Maps row names to member function pointers, called through .* on the logic's documentText.
// Readability is absent because it needs two message answers and is tested on its own.
const QMap<QString, Command>& commands() {
    static const QMap<QString, Command> table{
        {"StripHTML", &DocumentTextCommands::StripHTMLCommand},
        {"CompressHTML", &DocumentTextCommands::CompressHTMLCommand},
        {"NumbersToText", &DocumentTextCommands::NumbersToTextCommand},
        {"Encode", &DocumentTextCommands::EncodeCommand},
        {"Decode", &DocumentTextCommands::DecodeCommand},
    };
    return table;
}

// Unlike the command line, the notice shown in the GUI uses CRLF.
const QString CompressedTail = QStringLiteral("%\r\nof it's original size.");
const QString Warning = QStringLiteral(
    "Do not loose your keyphrase, this will be the only way to recover the text.\r\n");
const QString Title = QStringLiteral("Flesch-Kincaid Readabilty\r\n");
const QString AddPrompt = QStringLiteral("Add readability information to bottom of text?");

// 200 characters that compress to 125: the run of spaces shrinks to the one space that is
// also all that is left of the line break the compressor puts after the last line.
QString html200() {
    // 124 + 76 = 200 characters in, 125 out: 125 / 200 = 62.5%, which the notice shows as 62.
    return QString(124, QLatin1Char('x')) + QString(76, QLatin1Char(' '));
}

// startUp with no file names leaves one untitled document. The text goes straight into its editor,
// and the selection is set after it.
void prepare(LogicFixture& f, const QString& text, int selStart = 0, int selLength = 0) {
    f.logic.startUp(f.dir.path(), QString());
    f.editor.setText(text);
    f.editor.setSelStart(selStart);
    f.editor.setSelLength(selLength);
}

// Joins flags, caption and prompt with "|" so one comparison checks all three. An empty caption
// shows as "||".
QStringList prompts(const ScriptedUi& ui) {
    QStringList out;
    for (const ScriptedUi::Message& m : ui.messages)
        out << QString::number(m.flags) + QLatin1Char('|') + m.caption + QLatin1Char('|') +
                   m.prompt;
    return out;
}
} // namespace

class TestDocumentTextCommands : public QObject {
    Q_OBJECT
private slots:
    void commandResult_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("messages"); // flags|caption|prompt
        const QStringList none;
        // Every row runs through the same untitled document. The answers feed the input box, and
        // the expected messages are compared in order.
        QTest::newRow("strip html, whole text")
            << "StripHTML"
            << "<p>a</p>\r\n<br>b" << 0 << 0 << none << "a\r\nb" << none;
        // The selection from 9, length 8, covers "<b>y</b>". Only that part is stripped.
        QTest::newRow("strip html, selection")
            << "StripHTML"
            << "<i>x</i> <b>y</b>" << 9 << 8 << none << "<i>x</i> y" << none;
        QTest::newRow("compress html, whole text")
            << "CompressHTML" << html200() << 0 << 0 << none << QString(124, QLatin1Char('x')) + " "
            << QStringList{"0||HTML compressed to 62" + CompressedTail};
        // The selection covers html200 exactly, so the notice gives the same 62.
        QTest::newRow("compress html, selection")
            << "CompressHTML"
            << "<<" + html200() + ">>" << 2 << 200 << none
            << "<<" + QString(124, QLatin1Char('x')) + " >>"
            << QStringList{"0||HTML compressed to 62" + CompressedTail};
        // Even output that grew is written, but no notice is shown.
        QTest::newRow("compress html that does not shrink")
            << "CompressHTML"
            << "<p>" << 0 << 0 << none << "<p> " << none;
        QTest::newRow("numbers, whole text")
            << "NumbersToText"
            << "  12 apples  " << 0 << 0 << none << "twelve apples" << none;
        QTest::newRow("numbers, selection") << "NumbersToText"
                                            << "a 1 b 2" << 2 << 1 << none << "a one b 2" << none;
        // The selection " 3 " becomes "three" with its spaces trimmed, so it joins its neighbours.
        QTest::newRow("numbers, selection trimmed")
            << "NumbersToText"
            << "x 3 y" << 1 << 3 << none << "xthreey" << none;
        QTest::newRow("encode") << "Encode"
                                << "Hello, World!\r\nLine 2" << 0 << 0 << QStringList{"key"}
                                << "SjKwtd+1NCqC,c12a tsD+7"
                                << QStringList{"64||" + Warning + "\"key\""};
        // Encode works on the whole text, whatever the selection.
        QTest::newRow("encode, whole text despite selection")
            << "Encode"
            << "Hello, World!\r\nLine 2" << 2 << 3 << QStringList{"key"}
            << "SjKwtd+1NCqC,c12a tsD+7" << QStringList{"64||" + Warning + "\"key\""};
        // The keyphrase is shown inside quotes, its own quotes included, even when there was no
        // text to encode.
        QTest::newRow("encode the empty text still warns")
            << "Encode"
            << "" << 0 << 0 << QStringList{"a \"b\""} << ""
            << QStringList{"64||" + Warning + "\"a \"b\"\""};
        // An empty keyphrase cancels the command: the text stays and no warning is shown.
        QTest::newRow("encode, no keyphrase")
            << "Encode"
            << "abc" << 0 << 0 << QStringList{""} << "abc" << none;
        // Decode also works on the whole text despite a selection. In the GUI its result keeps the
        // CRLF, and it shows no message.
        QTest::newRow("decode") << "Decode"
                                << "SjKwtd+1NCqC,c12a tsD+7" << 4 << 2 << QStringList{"key"}
                                << "Hello, World!\r\nLine 2" << none;
        QTest::newRow("decode, no keyphrase")
            << "Decode"
            << "SjKw" << 0 << 0 << QStringList{""} << "SjKw" << none;
    }
    void commandResult() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QStringList, answers);
        QFETCH(QString, expected);
        QFETCH(QStringList, messages);
        LogicFixture f;
        prepare(f, text, selStart, selLength);
        f.ui.inputAnswers = answers;
        (f.logic.documentText.*commands().value(command))();
        QCOMPARE(f.editor.text(), expected);
        QCOMPARE(prompts(f.ui), messages);
        // The command made exactly one input request per scripted answer.
        QCOMPARE(f.ui.inputRequests.size(), answers.size());
    }

    void keyphrasePrompt_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("encode") << "Encode";
        QTest::newRow("decode") << "Decode";
    }
    // Both commands ask exactly once, with "Keyphrase" as the prompt and nothing else set.
    void keyphrasePrompt() {
        QFETCH(QString, command);
        LogicFixture f;
        prepare(f, "abc");
        (f.logic.documentText.*commands().value(command))();
        QCOMPARE(f.ui.inputRequests.size(), 1);
        const InputBoxRequest& r = f.ui.inputRequests[0];
        QCOMPARE(r.prompt, QString("Keyphrase"));
        QCOMPARE(r.title, QString());
        QCOMPARE(r.defaultText, QString());
        QCOMPARE(r.xPos, -1);
        QCOMPARE(r.yPos, -1);
        QCOMPARE(r.context, -1);
        QVERIFY(!r.numericOnly);
    }

    void encodeThenDecodeIsTwoEditsUndoneOneByOne() {
        LogicFixture f;
        prepare(f, "one\r\ntwo");
        const int before = f.logic.docs.current().undoIndex();
        // Each command takes its own keyphrase answer.
        f.ui.inputAnswers = {"k", "k"};
        f.logic.documentText.EncodeCommand();
        const QString encoded = f.editor.text();
        f.logic.documentText.DecodeCommand();
        QCOMPARE(f.editor.text(), QString("one\r\ntwo"));
        // Encode and Decode each add one step, so a single Undo returns to the ciphertext.
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 2);
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), encoded);
    }

    void readabilityNoChangesNothing() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("doc.txt", "The cat sat."));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        const int before = f.logic.docs.current().undoIndex();
        // Two message answers: OK closes the report, and No declines the question about adding it.
        f.ui.messageAnswers = {AnswerOk, AnswerNo};
        f.logic.documentText.ReadabilityCommand();
        const QString report = "Grade Level:.........1\r\n"
                               "Words:...............3\r\n"
                               "Sentences:...........1\r\n"
                               "Syllables:...........3\r\n";
        // The report box uses flags 0, and the question uses flags 36.
        QCOMPARE(prompts(f.ui), (QStringList{"0||" + Title + report, "36||" + AddPrompt}));
        QCOMPARE(f.editor.text(), QString("The cat sat."));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.docs.current().undoIndex(), before);
        // The document is still unchanged with no new step, and its status mark stays empty.
        QCOMPARE(f.logic.status.text(1), QString());
    }

    void readabilityYesAppendsToTheWholeText_data() {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("words");
        QTest::newRow("whole text") << 0 << 0 << 4;
        // The selection "One two" is counted as 2 words, but the report still goes at the end of
        // the whole text.
        QTest::newRow("selection counted, appended to the whole") << 0 << 7 << 2;
    }
    void readabilityYesAppendsToTheWholeText() {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, words);
        LogicFixture f;
        prepare(f, "One two\r\nthree four.", selStart, selLength);
        const int before = f.logic.docs.current().undoIndex();
        f.ui.messageAnswers = {AnswerOk, AnswerYes};
        f.logic.documentText.ReadabilityCommand();
        QCOMPARE(f.ui.messages.size(), 2);
        const QString shown = f.ui.messages[0].prompt;
        QVERIFY(shown.startsWith(Title));
        QVERIFY2(shown.contains("Words:..............." + QString::number(words) + "\r\n"),
                 qPrintable(shown));
        // The shown report is appended after two CRLFs.
        QCOMPARE(f.editor.text(), "One two\r\nthree four.\r\n\r\n" + shown);
        QVERIFY(f.editor.text().endsWith("\r\n"));
        // 1 CRLF in the text, 2 in the separator, 1 after the title and 4 after the report lines:
        // 8 in all.
        QCOMPARE(f.editor.text().count("\r\n"), 1 + 2 + 1 + 4);
        // Appending the report is one step.
        QCOMPARE(f.logic.docs.current().undoIndex(), before + 1);
        QVERIFY(f.logic.docs.IsCurrentChanged());
    }

    void readabilityClosedBoxIsNo() {
        LogicFixture f;
        prepare(f, "abc");
        // A box closed without an answer counts as No, so nothing is appended.
        f.ui.messageAnswers = {AnswerOk, AnswerClosed};
        f.logic.documentText.ReadabilityCommand();
        QCOMPARE(f.editor.text(), QString("abc"));
    }

    // A large target is transformed on the worker thread: the notice follows the write.
    void compressNoticeAfterWorkerWrite() {
        LogicFixture f;
        prepare(f, html200());
        // A threshold of 0 sends even this small target to the worker thread.
        f.logic.edit.setAsyncThreshold(0);
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        f.logic.documentText.CompressHTMLCommand();
        // The command returns while the worker is still running, and the notice waits for the
        // result to be written.
        QVERIFY(f.logic.edit.isBusy());
        QVERIFY(f.ui.messages.isEmpty());
        QVERIFY(done.wait(5000));
        QCOMPARE(f.editor.text(), QString(124, QLatin1Char('x')) + " ");
        QCOMPARE(prompts(f.ui), QStringList{"0||HTML compressed to 62" + CompressedTail});
        // Only once, also when the worker runs again later.
        f.ui.inputAnswers = {"k"};
        f.logic.documentText.DecodeCommand();
        QVERIFY(done.wait(5000));
        QCOMPARE(f.ui.messages.size(), 1);
    }

    void encodeWarnsOnlyWhenWritten() {
        LogicFixture f;
        prepare(f, "abc");
        // The worker path is forced here too.
        f.logic.edit.setAsyncThreshold(0);
        QSignalSpy done(&f.logic.edit, &EditCommands::transformFinished);
        f.ui.inputAnswers = {"k"};
        f.logic.documentText.EncodeCommand();
        QVERIFY(f.logic.edit.isBusy());
        // The user types on while the worker runs: the result is dropped, and so is the
        // warning about a keyphrase that encoded nothing.
        f.editor.setSelStart(3);
        f.editor.type("d");
        QVERIFY(done.wait(5000));
        // The signal's first argument is false when the worker's result was not written.
        QCOMPARE(done.first().at(0).toBool(), false);
        QCOMPARE(f.editor.text(), QString("abcd"));
        QCOMPARE(f.ui.messages.size(), 1); // the frame's own notice only
        QVERIFY(!f.ui.messages[0].prompt.startsWith("Do not loose"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentTextCommands)
#include "tst_documenttextcommands.moc"
