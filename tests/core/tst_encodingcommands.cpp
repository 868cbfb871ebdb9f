// File > "Reopen with Encoding", "Save with Encoding" and "Line Breaks", Options > "Encoding
// of Other Files", the status bar's names, and the choice surviving a new start, through the
// logic with a scripted UI.
#include "LogicFixture.h"
#include "core/EncodingList.h"
#include "core/InputMessageBox.h"
#include "core/SessionList.h"
#include "shell/Settings.h"

#include <QtTest>

using namespace tavo;

namespace {
const QByteArray Latin2("\xa3\xf3\x64\xbc\n"); // "Łódź" and LF in ISO-8859-2
const QString Lodz = QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba");
} // namespace

class TestEncodingCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!TextFile::hasCodec("ISO-8859-2")) QSKIP("Qt without ICU converters");
    }

    // Every document's encoding and line-break style is named, as it comes into view.
    void statusNamesEncodingAndBreaks() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.logic.status.encoding(), QString("UTF-8"));
        QCOMPARE(f.logic.status.lineBreaks(), QString("LF"));
        f.logic.files.OpenFile(f.write("a.txt", "caf\xe9\r\nx\r\n"));
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1252"));
        QCOMPARE(f.logic.status.lineBreaks(), QString("CR LF"));
        f.logic.files.OpenFile(f.write("b.txt", "a\rb\nc"));
        QCOMPARE(f.logic.status.encoding(), QString("UTF-8"));
        QCOMPARE(f.logic.status.lineBreaks(), QString("Mixed"));
        f.logic.tabs.select(1);
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1252"));
        QCOMPARE(f.logic.status.lineBreaks(), QString("CR LF"));
    }

    // Reopening reads the file again in the chosen encoding as one Undo step; the
    // document then saves in it, and the choice is remembered for the file.
    void reopenWithEncoding() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString path = f.write("pl.txt", Latin2);
        f.logic.files.OpenFile(path);
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1252"));
        QCOMPARE(f.logic.encodings.chosenName(), QString("Automatic"));
        QVERIFY(f.logic.encodings.reopenWith("ISO-8859-2"));
        QCOMPARE(f.editor.text(), Lodz + "\r\n");
        QCOMPARE(f.logic.status.encoding(), QString("ISO-8859-2"));
        QCOMPARE(f.logic.encodings.chosenName(), QString("ISO-8859-2"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        f.editor.setSelStart(f.editor.textLength());
        f.editor.type(QString::fromUtf8("\xc5\xbc")); // ż
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("pl.txt"), Latin2 + "\xbf");
        f.logic.UndoCurrent();
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString::fromLatin1("\xa3\xf3\x64\xbc\r\n"));
        QVERIFY(f.ui.messages.isEmpty());

        // Back to the reading rule, over the unsaved Undo: asked first.
        f.ui.messageAnswers << AnswerYes;
        QVERIFY(f.logic.encodings.reopenWith("Automatic"));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1252"));
        QCOMPARE(f.logic.encodings.chosenName(), QString("Automatic"));
    }

    // Bytes that are not valid in the chosen encoding are refused: the document and the
    // remembered choice stay as they were.
    void reopenRefusesInvalidBytes() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString path = f.write("bad.txt", "caf\xe9");
        f.logic.files.OpenFile(path);
        QVERIFY(!f.logic.encodings.reopenWith("UTF-8"));
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.endsWith("The file is not valid UTF-8."));
        QCOMPARE(f.editor.text(), QString::fromUtf8("caf\xc3\xa9"));
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1252"));
        QCOMPARE(f.logic.encodings.chosenName(), QString("Automatic"));
    }

    // The choice survives a new start: Reopen Files at Start, the recent files, recovery.
    void choiceSurvivesNewStart() {
        QTemporaryDir state;
        const QString memoryFile = state.filePath("encodings");
        QString path;
        {
            LogicFixture f;
            f.logic.encodings.memory.setFile(memoryFile);
            f.logic.startUp(f.dir.path(), QString());
            path = state.filePath("pl.txt");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Latin2);
            file.close();
            f.logic.files.OpenFile(path);
            QVERIFY(f.logic.encodings.reopenWith("ISO-8859-2"));
            // Moved away from its name, the choice goes with the file.
            f.ui.fileAnswers << state.filePath("moved.txt");
            f.logic.files.SaveAs();
            QVERIFY(QFile::copy(path, state.filePath("pl-copy.txt")));
        }
        LogicFixture g;
        g.logic.encodings.memory.setFile(memoryFile);
        g.logic.encodings.memory.load();
        g.logic.startUp(g.dir.path(), QString());
        SessionList list;
        list.files = {{path}, {state.filePath("moved.txt")}};
        list.current = 0;
        QCOMPARE(g.logic.session.reopen(list), 2);
        QCOMPARE(g.editor.text(), Lodz + "\r\n");
        QCOMPARE(g.logic.status.encoding(), QString("ISO-8859-2"));
        g.logic.tabs.select(1);
        QCOMPARE(g.editor.text(), Lodz + "\r\n");
        QCOMPARE(g.logic.status.encoding(), QString("ISO-8859-2"));
        // A file without a choice is read by the rule.
        g.logic.files.OpenFile(state.filePath("pl-copy.txt"));
        QCOMPARE(g.logic.status.encoding(), QString("Windows-1252"));
    }

    // Save with Encoding writes at once; a character the encoding cannot hold gets Save's
    // question, which names it and its line, and No leaves file and document as they were.
    void saveWithEncoding() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString path = f.write("s.txt", "h\xc3\xa9\n");
        f.logic.files.OpenFile(path);
        QVERIFY(f.logic.encodings.saveWith("UTF-8 with BOM"));
        QCOMPARE(f.read("s.txt"), QByteArray("\xef\xbb\xbfh\xc3\xa9\n"));
        QCOMPARE(f.logic.status.encoding(), QString("UTF-8 with BOM"));
        QVERIFY(f.logic.encodings.saveWith("UTF-16 BE"));
        QCOMPARE(f.read("s.txt"), QByteArray("\xfe\xff\0h\0\xe9\0\n", 8));
        QVERIFY(f.logic.encodings.saveWith("Windows-1250"));
        QCOMPARE(f.read("s.txt"), QByteArray("h\xe9\n"));
        QCOMPARE(f.logic.encodings.chosenName(), QString("Windows-1250"));

        f.editor.setSelStart(f.editor.textLength());
        f.editor.type("x\r\ny \xe2\x86\x92"); // an arrow on line 3
        f.ui.messageAnswers << AnswerNo;
        QVERIFY(!f.logic.encodings.saveWith("ISO-8859-2"));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt,
                 QString::fromUtf8("Some characters of this text cannot be stored in the file's "
                                   "encoding (ISO-8859-2): the first is \xe2\x80\x9c\xe2\x86\x92"
                                   "\xe2\x80\x9d (U+2192) on line 3.\r\nSave the file as UTF-8 "
                                   "instead?"));
        QCOMPARE(f.read("s.txt"), QByteArray("h\xe9\n"));
        QCOMPARE(f.logic.status.encoding(), QString("Windows-1250"));
        QVERIFY(f.logic.docs.IsCurrentChanged());
    }

    // Line Breaks converts the style and marks the document changed; mixed breaks are all
    // made alike, one Undo step.
    void lineBreaks() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("lf.txt", "a\nb\n"));
        f.logic.encodings.setLineBreaks(LineBreakStyle::CrLf);
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString("X"));
        QCOMPARE(f.logic.status.lineBreaks(), QString("CR LF"));
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("lf.txt"), QByteArray("a\r\nb\r\n"));
        f.logic.encodings.setLineBreaks(LineBreakStyle::Cr);
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("lf.txt"), QByteArray("a\rb\r"));

        f.logic.files.OpenFile(f.write("mixed.txt", "a\rb\nc\r\n"));
        QCOMPARE(f.editor.text(), QString("a\rb\nc\r\n"));
        f.logic.encodings.setLineBreaks(LineBreakStyle::Lf);
        QCOMPARE(f.editor.text(), QString("a\r\nb\r\nc\r\n"));
        QCOMPARE(f.logic.status.lineBreaks(), QString("LF"));
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("mixed.txt"), QByteArray("a\nb\nc\n"));
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("a\rb\nc\r\n"));

        // A document without breaks saves with LF already: choosing LF changes nothing.
        f.logic.files.FileNew();
        f.logic.encodings.setLineBreaks(LineBreakStyle::Lf);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
    }

    // Options > Encoding of Other Files: stored, read at the next start, and Detect falls
    // back to the encoding chosen before it.
    void otherFilesEncodingIsStored() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(TextFile::encodingName(f.logic.encodings.otherFiles.encoding),
                 QString("Windows-1252"));
        QVERIFY(!f.logic.encodings.otherFiles.detect);
        f.logic.chooseOtherFilesEncoding("ISO-8859-2");
        f.logic.chooseOtherFilesEncoding(MainWindowLogic::Detect);
        Settings settings(f.registry);
        QCOMPARE(settings.read(Settings::OtherFilesEncoding), QString("ISO-8859-2"));
        QCOMPARE(settings.read(Settings::DetectEncoding), QString("True"));

        LogicFixture g;
        g.logic.startUp(g.dir.path(), QString());
        Settings(g.registry).write(Settings::OtherFilesEncoding, "ISO-8859-2");
        Settings(g.registry).write(Settings::DetectEncoding, "True");
        g.logic.LoadOptions();
        QVERIFY(g.logic.encodings.otherFiles.detect);
        // Too short for the detector to be sure.
        g.logic.files.OpenFile(g.write("pl.txt", "\xa3\x81"));
        QCOMPARE(g.editor.text(), QString::fromUtf8("\xc5\x81\xc2\x81"));
        QCOMPARE(g.logic.status.encoding(), QString("ISO-8859-2"));
        // Choosing an encoding turns Detect off.
        g.logic.chooseOtherFilesEncoding("Windows-1252");
        QVERIFY(!g.logic.encodings.otherFiles.detect);
        QCOMPARE(Settings(g.registry).read(Settings::DetectEncoding), QString("False"));
    }
};

QTEST_GUILESS_MAIN(TestEncodingCommands)
#include "tst_encodingcommands.moc"
