// The clip-library panel and the clipboard history without widgets: the chooser, the
// clip list, inserting, the "Library" menu's commands and the library files they write.
#include "LogicFixture.h"
#include "cliplib/ClipLibrary.h"
#include "core/InputMessageBox.h"
#include "core/SafeFile.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace tavo;

namespace {
// The fixture points its ClipLibrary at a new data folder inside the test folder and replaces the
// clip editor dialog with a queue. Each test can then set up library files, editor answers and
// message box answers before it calls a command.
struct ClipFixture : LogicFixture {
    ClipLibrary& clips = logic.clips;
    QString data = path(QStringLiteral("data"));

    // What the clip editor was opened with, and the answers it gives (name, text).
    QList<QPair<QString, QString>> editorRequests;
    // Answers are taken from the front, one each time the editor opens, so a test queues one
    // answer per dialog it expects.
    QList<QPair<QString, QString>> editorAnswers; // an empty queue answers Cancel

    ClipFixture() {
        QDir().mkpath(data);
        // The folder is set before start, so the library list read at start-up comes from this
        // folder.
        clips.setFolder(data);
        // The dialog writes its answers through the name and text pointers and returns true for
        // OK. Each request is recorded before it is answered, so tests can see what the editor was
        // opened with even when it is cancelled.
        clips.editClipDialog = [this](QString* name, QString* text) {
            editorRequests.append({*name, *text});
            if (editorAnswers.isEmpty()) return false;
            std::tie(*name, *text) = editorAnswers.takeFirst();
            return true;
        };
    }
    void answer(const QString& name, const QString& text) {
        editorAnswers.append(qMakePair(name, text));
    }
    void start() { logic.startUp(dir.path(), QString()); }
    // Paths are relative to the test folder, so the "data/" prefix puts the file in the folder
    // given to setFolder.
    QString library(const QString& name, const QByteArray& bytes) const {
        return write(QStringLiteral("data/") + name, bytes);
    }
    QByteArray libraryBytes(const QString& name) const {
        return read(QStringLiteral("data/") + name);
    }
    bool libraryExists(const QString& name) const {
        return QFile::exists(data + QLatin1Char('/') + name);
    }
    // QVERIFY2 inside a helper returns only from the helper. The failure is recorded, but the
    // calling test keeps running, so later checks may fail as well.
    void choose(const QString& entry) {
        const int index = clips.comboItems().indexOf(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        clips.selectLibrary(index);
    }
    void pick(const QString& item) {
        const int row = clips.listItems().indexOf(item);
        QVERIFY2(row >= 0, qPrintable(item));
        clips.selectClip(row);
    }
};
} // namespace

// Each test builds its own fixture, so files, queued answers and panel state start fresh every
// time.
class TestClipLibrary : public QObject {
    Q_OBJECT
private slots:
    void startsCollapsedOnTheHistory() {
        ClipFixture f;
        // The spy is attached before start so that the toggle emitted during start-up is counted.
        QSignalSpy toggled(&f.clips, &ClipLibrary::panelToggled);
        f.start();
        QCOMPARE(toggled.count(), 1);
        QVERIFY(!f.clips.expanded());
        // 360 is the collapsed width and 2500 the expanded width, as toggle shows. With no library
        // files, the chooser lists only the clipboard history.
        QCOMPARE(f.clips.panelWidth(), 360);
        QCOMPARE(f.clips.toggleToolTip(), QString("Show Clip Library"));
        QCOMPARE(f.clips.comboItems(), QStringList{"<clipboard>"});
        QCOMPARE(f.clips.comboText(), QString("<clipboard>"));
        QVERIFY(f.clips.listItems().isEmpty());
        QVERIFY(!f.clips.clipCommandsEnabled());
        QCOMPARE(f.clips.tpClipLib.fileName(), QString());
    }

    void toggle() {
        ClipFixture f;
        f.start();
        // Only expanding the panel asks for focus on the chooser. The count stays at 1 after
        // collapsing.
        QSignalSpy focusChooser(&f.clips, &ClipLibrary::focusChooserRequested);
        f.clips.ToggleClipPanel();
        QVERIFY(f.clips.expanded());
        QCOMPARE(f.clips.panelWidth(), 2500);
        QCOMPARE(f.clips.toggleToolTip(), QString("Hide Clip Library"));
        QCOMPARE(focusChooser.count(), 1);
        f.clips.ToggleClipPanel();
        QCOMPARE(f.clips.panelWidth(), 360);
        QCOMPARE(focusChooser.count(), 1);
    }

    // Only files whose names end in lower-case ".lib" and do not start with a dot are listed. They
    // appear without the extension, sorted ignoring case. The exact name DEFAULT.lib is left out,
    // but the same name in another case is listed.
    void libraryList_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("default left out")
            << QStringList{"html.lib", "DEFAULT.lib"} << QStringList{"<clipboard>", "html"};
        QTest::newRow("other case of default listed")
            << QStringList{"default.lib"} << QStringList{"<clipboard>", "default"};
        QTest::newRow("sorted by name ignoring case")
            << QStringList{"b.lib", "C.lib", "a.lib"} << QStringList{"<clipboard>", "a", "b", "C"};
        QTest::newRow("other files left out")
            << QStringList{"notes.txt", "x.lib.bak", "dictionary.dat", ".hidden.lib", "U.LIB"}
            << QStringList{"<clipboard>"};
        QTest::newRow("dots inside")
            << QStringList{"my.snips.lib"} << QStringList{"<clipboard>", "my.snips"};
    }
    void libraryList() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, entries);
        ClipFixture f;
        for (const QString& file : files)
            f.library(file, "k<@#$%>v\r\n");
        // A folder with a library-style name checks that only files are listed.
        QDir(f.data).mkdir("folder.lib");
        f.start();
        QCOMPARE(f.clips.comboItems(), entries);
        QCOMPARE(f.clips.comboIndex(), 0);
    }

    void showLibrary() {
        ClipFixture f;
        // Each line holds a clip name, the separator <@#$%> and the clip's text, and ends with CR
        // LF.
        f.library("html.lib",
                  "para<@#$%><p>{CRLF}</p>\r\nBold<@#$%><b><%SEL%></b>\r\nanchor<@#$%>a\r\n");
        f.start();
        QSignalSpy commands(&f.clips, &ClipLibrary::clipCommandsChanged);
        f.choose("html");
        QCOMPARE(f.clips.listItems(), QStringList({"anchor", "Bold", "para"}));
        // Showing a library selects no clip, but it turns the clip commands on, and
        // clipCommandsChanged carries true.
        QCOMPARE(f.clips.listIndex(), -1);
        QVERIFY(f.clips.clipCommandsEnabled());
        QCOMPARE(commands.last().at(0).toBool(), true);
        QCOMPARE(f.clips.tpClipLib.fileName(), QString("html.lib"));
        // GetTupleFileName gives the file name without ".lib".
        QCOMPARE(f.clips.tpClipLib.GetTupleFileName(), QString("html"));
        f.choose("<clipboard>");
        QVERIFY(!f.clips.clipCommandsEnabled());
        QCOMPARE(f.clips.tpClipLib.fileName(), QString("html.lib")); // stays loaded
    }

    // Every "<%SEL%>" in the clip is replaced with the editor's selection, matching case, and the
    // result replaces that selection. With no selection, each mark becomes empty.
    void insertClip_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("result");
        QTest::newRow("wraps the selection") << "bold: <%SEL%>!"
                                             << "a word b" << 2 << 4 << "a bold: word! b";
        QTest::newRow("no selection") << "bold: <%SEL%>!"
                                      << "ab" << 1 << 0 << "abold: !b";
        QTest::newRow("every mark") << "<%SEL%>-<%SEL%>"
                                    << "x" << 0 << 1 << "x-x";
        QTest::newRow("mark case matters") << "<%sel%>"
                                           << "x" << 0 << 1 << "<%sel%>";
        QTest::newRow("line breaks") << "1\r\n<%SEL%>\r\n2"
                                     << "x" << 0 << 1 << "1\r\nx\r\n2";
    }
    void insertClip() {
        QFETCH(QString, clip);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, result);
        ClipFixture f;
        // The library is written through clsTuple rather than as raw bytes, so the clip text, CR
        // LF included, is stored in the form the store itself writes.
        clsTuple t(f.data);
        t.SetTuple("c", clip);
        QVERIFY(t.SaveTuples("lib.lib").ok);
        f.start();
        f.editor.setText(text);
        f.editor.setSelStart(selStart);
        f.editor.setSelLength(selLength);
        f.choose("lib");
        f.pick("c");
        f.clips.InsertClip();
        QCOMPARE(f.editor.text(), result);
    }

    // Copies are keyed by their first line, compared ignoring case. A later copy with the same
    // first line replaces the earlier one and keeps the later spelling. History texts are inserted
    // as they are, marks included.
    void history_data() {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("texts"); // inserted for each listed entry
        QTest::newRow("first line is the name")
            << QStringList{"Alpha\r\nbeta"} << QStringList{"Alpha"} << QStringList{"Alpha\r\nbeta"};
        QTest::newRow("same first line replaces") << QStringList{"Alpha\r\nbeta", "ALPHA"}
                                                  << QStringList{"ALPHA"} << QStringList{"ALPHA"};
        QTest::newRow("spaces only give an empty name")
            << QStringList{"   ", "b"} << QStringList{"", "b"} << QStringList{"   ", "b"};
        QTest::newRow("sorted, selection mark kept")
            << QStringList{"z", "<%SEL%>", "a"} << QStringList{"<%SEL%>", "a", "z"}
            << QStringList{"<%SEL%>", "a", "z"};
    }
    void history() {
        QFETCH(QStringList, copies);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, texts);
        ClipFixture f;
        f.start();
        for (const QString& copy : copies)
            f.clips.recordCopied(copy);
        QCOMPARE(f.clips.listItems(), listed);
        // Recording a copy while the history is shown selects the first row.
        QCOMPARE(f.clips.listIndex(), 0);
        for (int i = 0; i < listed.size(); ++i) {
            // The editor is reset each round, so the expected text is "[" + text + "]". With an
            // empty selection, a "<%SEL%>" in a history text stays in the output, unlike in a
            // library clip.
            f.editor.setText("[]");
            f.editor.setSelStart(1);
            f.clips.selectClip(i);
            f.clips.InsertClip();
            QCOMPARE(f.editor.text(), "[" + texts[i] + "]");
        }
    }

    void copyAndCutFeedTheHistory_data() {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("left");
        QTest::newRow("copy") << false << "one two three";
        QTest::newRow("cut") << true << "one  three";
    }
    void copyAndCutFeedTheHistory() {
        QFETCH(bool, cut);
        QFETCH(QString, left);
        ClipFixture f;
        f.start();
        f.editor.setText("one two three");
        f.editor.setSelStart(4);
        f.editor.setSelLength(3);
        if (cut)
            f.logic.edit.EditCutProc();
        else
            f.logic.edit.EditCopyProc();
        // Both commands put the selection on the fixture's clipboard and into the history. The
        // lookup with "TWO" finds it because names are compared ignoring case.
        QCOMPARE(f.ui.clipboard, QString("two"));
        QCOMPARE(f.editor.text(), left);
        QCOMPARE(f.clips.listItems(), QStringList{"two"});
        QCOMPARE(f.clips.tpClipboard.GetTuple("TWO"), QString("two"));
    }

    // While a library is shown, recordCopied stores the copy in the history without changing the
    // visible list. Choosing the history then shows the copy.
    void historyListedOnlyWhileShown() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        f.choose("a");
        f.clips.recordCopied("copied");
        QCOMPARE(f.clips.listItems(), QStringList{"k"});
        f.choose("<clipboard>");
        QCOMPARE(f.clips.listItems(), QStringList{"copied"});
    }

    // Creating a library asks for its name once, creates an empty file, and lists and selects it.
    // The library shown before stays unchanged on disk.
    void createNewLibrary() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        f.choose("a");
        f.ui.inputAnswers << "new";
        f.clips.CreateNewLibrary();
        QCOMPARE(f.ui.inputRequests.size(), 1);
        QCOMPARE(f.ui.inputRequests[0].prompt, QString("Library Name"));
        QCOMPARE(f.ui.inputRequests[0].title, QString());
        QCOMPARE(f.ui.inputRequests[0].defaultText, QString());
        QVERIFY(f.libraryExists("new.lib"));
        QCOMPARE(f.libraryBytes("new.lib"), QByteArray());
        QCOMPARE(f.clips.comboItems(), QStringList({"<clipboard>", "a", "new"}));
        QCOMPARE(f.clips.comboText(), QString("new"));
        QVERIFY(f.clips.listItems().isEmpty());
        QVERIFY(f.clips.clipCommandsEnabled());
        QCOMPARE(f.clips.tpClipLib.fileName(), QString("new.lib"));
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("k<@#$%>v\r\n"));
        QVERIFY(f.ui.messages.isEmpty());
    }

    void createExistingStartsEmpty() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        // The typed name is trimmed, so "  a  " names the existing a.lib, and answering Yes to the
        // question empties it.
        f.ui.inputAnswers << "  a  ";
        f.ui.messageAnswers << AnswerYes;
        f.clips.CreateNewLibrary();
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray());
        QCOMPARE(f.clips.comboText(), QString("a"));
        QVERIFY(f.clips.listItems().isEmpty());
    }

    // Regression: Create New Library with the name of an existing library emptied it
    // without a word. It asks first, No being the default, and No keeps the library.
    void createExistingLibraryAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Yes") << int(AnswerYes) << QByteArray();
        QTest::newRow("No") << int(AnswerNo) << QByteArray("k<@#$%>v\r\n");
        QTest::newRow("Escape") << int(AnswerClosed) << QByteArray("k<@#$%>v\r\n");
    }
    // Library b is chosen first so that, after No or Escape, the test can see the panel stays on
    // b.
    void createExistingLibraryAsksFirst() {
        QFETCH(int, answer);
        QFETCH(QByteArray, bytes);
        ClipFixture f;
        f.library("snips.lib", "k<@#$%>v\r\n");
        f.library("b.lib", "x<@#$%>y\r\n");
        f.start();
        f.choose("b");
        f.ui.inputAnswers << "snips";
        f.ui.messageAnswers << answer;
        f.clips.CreateNewLibrary();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt,
                 QString("The Clip Library 'snips' exists already.\r\n"
                         "Replace it with an empty library? Its clips will be lost."));
        QCOMPARE(f.ui.messages[0].flags, 256 + 48 + 4);
        QCOMPARE(f.libraryBytes("snips.lib"), bytes);
        // Only Yes switches the panel to the emptied library. No and Escape leave b shown.
        QCOMPARE(f.clips.comboText(), QString(answer == AnswerYes ? "snips" : "b"));
        QCOMPARE(f.libraryBytes("b.lib"), QByteArray("x<@#$%>y\r\n"));
    }

    // Regression: a library named "<clipboard>" was made, and then showed as a second
    // "<clipboard>" entry that opened the clipboard history with its commands greyed out.
    void clipboardNameRefused_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("exact") << "<clipboard>";
        QTest::newRow("other case") << "<Clipboard>";
        QTest::newRow("spaces around") << "  <clipboard> ";
    }
    // A file with the history entry's name, written before start, is left out of the list. The
    // name is refused after trimming and ignoring case, and the file's bytes stay as they were.
    void clipboardNameRefused() {
        QFETCH(QString, answer);
        ClipFixture f;
        f.library(answer.trimmed() + ".lib", "k<@#$%>v\r\n"); // left by an older Tavo
        f.start();
        QCOMPARE(f.clips.comboItems(), QStringList{"<clipboard>"});
        f.ui.inputAnswers << answer;
        f.clips.CreateNewLibrary();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].flags, 48);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("A library name can't be \"<clipboard>\""),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.libraryBytes(answer.trimmed() + ".lib"), QByteArray("k<@#$%>v\r\n"));
        QCOMPARE(f.clips.comboItems(), QStringList{"<clipboard>"});
    }

    void createCancelled() {
        ClipFixture f;
        f.start();
        // An empty name is treated as a cancel, not an error: no message is shown and no file is
        // created in the data folder.
        f.clips.CreateNewLibrary(); // empty answer
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(QDir(f.data).entryList(QDir::Files), QStringList());
    }

    // Regression: the typed name became a file name as it was, so "../x" or "/tmp/x"
    // created, and a later Delete Library removed, files outside the data folder.
    void libraryNameCannotLeaveDataFolder_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("spaces") << "   ";
        QTest::newRow("parent folder") << "../outside";
        QTest::newRow("absolute") << "/tmp/tavo-clip-test";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("hidden") << ".hidden";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("line break") << "a\nb";
        QTest::newRow("delete") << QString("a") + QChar(0x7f);
        QTest::newRow("c1 control") << QString("a") + QChar(0x85) + "b";
    }
    // Each refused name brings one message and creates nothing. The data folder stays empty,
    // hidden entries included. No .lib appears one level up, and no file appears under /tmp.
    void libraryNameCannotLeaveDataFolder() {
        QFETCH(QString, answer);
        ClipFixture f;
        f.start();
        f.ui.inputAnswers << answer;
        f.clips.CreateNewLibrary();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].flags, 48);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("A library name can't"),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(QDir(f.data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QCOMPARE(QDir(f.dir.path()).entryList({"*.lib"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        QVERIFY(!QFile::exists("/tmp/tavo-clip-test.lib"));
        QCOMPARE(f.clips.comboItems(), QStringList{"<clipboard>"});
    }

    void libraryNameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "html" << true;
        QTest::newRow("inner spaces and dots") << "my lib.v2" << true;
        QTest::newRow("unicode") << "Übersetzung 日本" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("leading dot") << ".x" << false;
        QTest::newRow("nul") << QString("a") + QChar(0) << false;
    }
    // libraryNameError returns an empty string for an accepted name and a message otherwise. Inner
    // spaces, dots and non-ASCII letters pass. Empty names, slashes, a leading dot and control
    // characters such as NUL do not.
    void libraryNameRules() {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(ClipLibrary::libraryNameError(name).isEmpty(), ok);
    }

    void deleteLibrary_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << 6 << true;
        QTest::newRow("no") << 7 << false;
        QTest::newRow("escape") << 0 << false;
    }
    // Each row gives the message box answer and whether a.lib should be gone afterwards. Only the
    // row named yes deletes it.
    void deleteLibrary() {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.library("b.lib", "");
        f.start();
        f.choose("a");
        // The command acts on the library last loaded, a, even though the chooser now shows the
        // history.
        f.choose("<clipboard>"); // the library last loaded is the one named
        f.ui.messageAnswers << answer;
        f.clips.DeleteLibrary();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, QString("Delete the Clip Library 'a'?"));
        QCOMPARE(f.ui.messages[0].flags, 36);
        QCOMPARE(f.ui.messages[0].caption, QString());
        QCOMPARE(f.libraryExists("a.lib"), !deleted);
        QCOMPARE(f.clips.comboItems(), deleted ? QStringList({"<clipboard>", "b"})
                                               : QStringList({"<clipboard>", "a", "b"}));
        QCOMPARE(f.clips.comboText(), QString("<clipboard>"));
        if (!deleted) return;
        // After deleting, the store is bound to no file, so choosing b does not write a.lib back.
        QCOMPARE(f.clips.tpClipLib.fileName(), QString());
        f.choose("b"); // does not bring a.lib back
        QVERIFY(!f.libraryExists("a.lib"));
    }

    void addClip() {
        ClipFixture f;
        f.library("a.lib", "old<@#$%>1\r\n");
        f.start();
        f.choose("a");
        // The selection starts at 2 and runs for 18 characters, "first line\r\nsecond" (10 + 2 +
        // 6). The editor is opened with that text as both name and text.
        f.editor.setText("x first line\r\nsecond y");
        f.editor.setSelStart(2);
        f.editor.setSelLength(18);
        // Only the first line of the answered name is kept, trimmed, so the clip is stored as
        // "first line". The CR LF inside the text is written as {CRLF}, which keeps one clip per
        // file line. The new line is written after the existing ones.
        f.answer(" first line\r\nsecond", "the text\r\nof it");
        f.clips.AddClip();
        QCOMPARE(f.editorRequests.size(), 1);
        QCOMPARE(f.editorRequests[0].first, QString("first line\r\nsecond"));
        QCOMPARE(f.editorRequests[0].second, QString("first line\r\nsecond"));
        QCOMPARE(f.libraryBytes("a.lib"),
                 QByteArray("old<@#$%>1\r\nfirst line<@#$%>the text{CRLF}of it\r\n"));
        QCOMPARE(f.clips.listItems(), QStringList({"first line", "old"}));
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Names match ignoring case: "OLD" replaces "Old", and the new spelling is kept.
    void addClipReplacesEqualName() {
        ClipFixture f;
        f.library("a.lib", "Old<@#$%>1\r\n");
        f.start();
        f.choose("a");
        f.answer("OLD", "2");
        f.clips.AddClip();
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("OLD<@#$%>2\r\n"));
        QCOMPARE(f.clips.listItems(), QStringList({"OLD"}));
    }

    void editClipRenames() {
        ClipFixture f;
        f.library("a.lib", "one<@#$%>1\r\ntwo<@#$%>2\r\n");
        f.start();
        f.choose("a");
        // Editing opens the editor with the picked clip's name and text. A new name removes the
        // old entry and writes the renamed clip after the others.
        f.pick("one");
        f.answer("uno", "1!");
        f.clips.EditClip();
        QCOMPARE(f.editorRequests[0], qMakePair(QString("one"), QString("1")));
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("two<@#$%>2\r\nuno<@#$%>1!\r\n"));
        QCOMPARE(f.clips.listItems(), QStringList({"two", "uno"}));
    }

    void editorCancelChangesNothing() {
        ClipFixture f;
        const QByteArray bytes("one<@#$%>1\r\n");
        f.library("a.lib", bytes);
        f.start();
        f.choose("a");
        f.pick("one");
        // Both calls open the editor, as the two recorded requests show. Both cancels leave the
        // file and the list as they were.
        f.clips.EditClip(); // no answer: Cancel
        f.clips.AddClip();
        QCOMPARE(f.editorRequests.size(), 2);
        QCOMPARE(f.libraryBytes("a.lib"), bytes);
        QCOMPARE(f.clips.listItems(), QStringList{"one"});
    }

    // A name that is empty after taking its first line and trimming stores nothing when adding.
    // When editing, it removes the picked clip, which leaves an empty file.
    void emptyClipNameStoresNothing_data() {
        QTest::addColumn<bool>("addMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("add") << true << "" << QByteArray("one<@#$%>1\r\n");
        QTest::newRow("add spaces") << true << "   \r\nx" << QByteArray("one<@#$%>1\r\n");
        QTest::newRow("edit removes") << false << "" << QByteArray("");
    }
    void emptyClipNameStoresNothing() {
        QFETCH(bool, addMode);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        ClipFixture f;
        f.library("a.lib", "one<@#$%>1\r\n");
        f.start();
        f.choose("a");
        f.pick("one");
        f.answer(name, "text");
        if (addMode)
            f.clips.AddClip();
        else
            f.clips.EditClip();
        QCOMPARE(f.libraryBytes("a.lib"), bytes);
        QCOMPARE(f.clips.listItems().size(), addMode ? 1 : 0);
    }

    void deleteClip() {
        ClipFixture f;
        f.library("a.lib", "one<@#$%>1\r\ntwo<@#$%>2\r\n");
        f.start();
        f.choose("a");
        f.pick("one");
        f.clips.DeleteClip();
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("two<@#$%>2\r\n"));
        QCOMPARE(f.clips.listItems(), QStringList{"two"});
    }

    void nothingSelectedDoesNothing() {
        ClipFixture f;
        const QByteArray bytes("one<@#$%>1\r\n");
        f.library("a.lib", bytes);
        f.start();
        f.choose("a");
        f.editor.setText("text");
        // Showing a library selects no clip, so the three commands below have nothing to act on.
        // They return without opening the editor.
        QCOMPARE(f.clips.listIndex(), -1);
        f.clips.InsertClip();
        f.clips.EditClip();
        f.clips.DeleteClip();
        QCOMPARE(f.editor.text(), QString("text"));
        QVERIFY(f.editorRequests.isEmpty());
        QCOMPARE(f.libraryBytes("a.lib"), bytes);
        QCOMPARE(f.clips.listItems(), QStringList{"one"});
    }

    // With the history shown, Add, Edit and Delete do nothing, even with a copy listed and a.lib
    // loaded earlier.
    void clipCommandsIdleOnHistory() {
        ClipFixture f;
        f.library("a.lib", "one<@#$%>1\r\n");
        f.start();
        f.choose("a");
        f.choose("<clipboard>");
        f.clips.recordCopied("one");
        f.clips.AddClip();
        f.clips.EditClip();
        f.clips.DeleteClip();
        QVERIFY(f.editorRequests.isEmpty());
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("one<@#$%>1\r\n"));
    }

    // Opening a file shows the library named after its extension, so page.html brings up html. An
    // extension with no library leaves the panel alone. Switching tabs makes the same choice again
    // for that tab's document.
    void libraryForTheDocument() {
        ClipFixture f;
        f.library("html.lib", "p<@#$%>x\r\n");
        f.start();
        const QString page = f.write("page.html", "<p>");
        const QString notes = f.write("notes.txt", "n");
        f.logic.files.OpenFile(page);
        QCOMPARE(f.clips.comboText(), QString("html"));
        QCOMPARE(f.clips.listItems(), QStringList{"p"});
        f.choose("<clipboard>");
        f.logic.files.OpenFile(notes); // no txt.lib: the panel stays as it was
        QCOMPARE(f.clips.comboText(), QString("<clipboard>"));
        f.logic.tabs.select(f.captions().indexOf("page.html")); // back to the page's tab
        QCOMPARE(f.clips.comboText(), QString("html"));
        QCOMPARE(f.clips.listItems(), QStringList{"p"});
    }

    // The library files are written after start, so opening a.txt must read the folder again to
    // find txt.lib. DEFAULT.lib stays out even for a file with that extension.
    void libraryForTheDocumentCreatedLater() {
        ClipFixture f;
        f.start();
        f.library("txt.lib", "t<@#$%>x\r\n");
        f.library("DEFAULT.lib", "d<@#$%>x\r\n");
        f.logic.files.OpenFile(f.write("a.txt", "a"));
        QCOMPARE(f.clips.comboItems(), QStringList({"<clipboard>", "txt"}));
        QCOMPARE(f.clips.comboText(), QString("txt"));
        f.logic.files.OpenFile(f.write("b.DEFAULT", "b")); // never shown
        QCOMPARE(f.clips.comboText(), QString("txt"));
        QCOMPARE(f.clips.listItems(), QStringList{"t"});
    }

    // A dotted folder once gave an extension with a folder separator in it; the extension
    // now comes from the file's name alone, and no library outside is ever chosen.
    void extensionWithFolderIsNoLibrary() {
        // A file whose only dot is in a folder name has no extension. No library is chosen, and
        // the file placed under data/data/sub is not loaded.
        ClipFixture f;
        f.start();
        QDir(f.dir.path()).mkpath("in.data/sub");
        QDir(f.data).mkpath("data/sub");
        f.library("data/sub/file.lib", "x<@#$%>not a library\r\n");
        f.logic.files.OpenFile(f.write("in.data/sub/file", "x"));
        QCOMPARE(f.logic.docs.gCurrentExt, QString());
        QCOMPARE(f.clips.comboText(), QString("<clipboard>"));
        QCOMPARE(f.clips.tpClipLib.fileName(), QString());
    }

    void librariesReadFromDataFolderWhateverTheWorkingFolder() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        // The working folder is changed after start and restored before the checks. A failing
        // comparison returns from the test, and restoring first means it cannot leave later tests
        // in the other folder.
        const QString before = QDir::currentPath();
        QDir().mkpath(f.path("elsewhere"));
        QDir::setCurrent(f.path("elsewhere"));
        f.choose("a");
        f.answer("n", "w");
        f.clips.AddClip();
        QDir::setCurrent(before);
        // The clip is written to data/a.lib after the existing line, and nothing is created under
        // the working folder.
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("k<@#$%>v\r\nn<@#$%>w\r\n"));
        QVERIFY(!QFile::exists(f.path("elsewhere/a.lib")));
    }

    // Regression: choosing a library whose file had vanished left the store empty but
    // bound to the library shown before; the next switch or clip edit wrote the empty
    // store over that library.
    void vanishedLibraryNeverOverwritesAnother() {
        // b's file is removed while a is shown, and choosing b then shows nothing. Choosing a
        // again must find a.lib intact. b is created only when a clip is stored in it, never just
        // by viewing it.
        ClipFixture f;
        const QByteArray a("keep<@#$%>me\r\n");
        f.library("a.lib", a);
        f.library("b.lib", "b<@#$%>1\r\n");
        f.start();
        f.choose("a");
        QFile::remove(f.data + "/b.lib");
        f.choose("b");
        QVERIFY(f.clips.listItems().isEmpty());
        f.choose("a");
        QCOMPARE(f.libraryBytes("a.lib"), a);
        QCOMPARE(f.clips.listItems(), QStringList{"keep"});
        f.choose("b");
        f.choose("<clipboard>");
        QVERIFY(!f.libraryExists("b.lib")); // merely looking does not bring it back
        f.choose("b");
        f.answer("new", "clip");
        f.clips.AddClip(); // a clip stored in b goes to b
        QCOMPARE(f.libraryBytes("b.lib"), QByteArray("new<@#$%>clip\r\n"));
        QCOMPARE(f.libraryBytes("a.lib"), a);
        QVERIFY(f.ui.messages.isEmpty());
    }

    void vanishedLibraryDeleteNamesIt() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.library("b.lib", "");
        f.start();
        f.choose("a");
        QFile::remove(f.data + "/b.lib");
        f.choose("b");
        f.ui.messageAnswers << 6;
        f.clips.DeleteLibrary();
        QCOMPARE(f.ui.messages[0].prompt, QString("Delete the Clip Library 'b'?"));
        QVERIFY(f.libraryExists("a.lib"));
    }

    // Regression: a library file that could not be written lost the clip edit without a
    // word.
    void saveFailureShowsMessage() {
        // Removing the whole data folder makes the write to a.lib fail. The message gives the full
        // path after a CR LF.
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        f.choose("a");
        QVERIFY(QDir(f.data).removeRecursively());
        f.answer("n", "w");
        f.clips.AddClip();
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.startsWith("Can't save clip library: \r\n" + f.data +
                                                    "/a.lib\r\n"),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 64);
    }

    void createFailureShowsMessage() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        f.choose("a");
        // A folder named new.lib makes creating the file fail, so the panel stays on a with its
        // clip, and a.lib keeps its bytes.
        QDir(f.data).mkdir("new.lib"); // a folder where the file should go
        f.ui.inputAnswers << "new";
        f.clips.CreateNewLibrary();
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.startsWith("Can't create clip library: "));
        QCOMPARE(f.clips.comboText(), QString("a"));
        QCOMPARE(f.clips.listItems(), QStringList{"k"});
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("k<@#$%>v\r\n"));
    }

    // Regression: a library whose file could not be read showed empty with Add and Edit
    // enabled, and the first Add wrote a one-clip library over it.
    void unreadableLibraryIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 000") << "mode 000";
        QTest::newRow("read error") << "read error";
        QTest::newRow("too large") << "too large";
    }
    // The file is made unreadable in one of three ways: no permissions, a link to a file that
    // fails every read, or a size one byte over SafeFile::maxReadSize(). Each must give one read
    // message, an empty list with the clip commands off, and no change on disk after Add, Delete
    // and a switch away.
    void unreadableLibraryIsLeftAlone() {
        QFETCH(QString, kind);
        ClipFixture f;
        const QString path = f.library("snips.lib", "k<@#$%>v\r\n");
        if (kind == "mode 000") {
            // A process running as root can still read a mode 000 file, so the file would not be
            // unreadable there.
            if (::geteuid() == 0) QSKIP("root reads a file of mode 000 anyway");
            QFile::setPermissions(path, QFileDevice::Permissions());
        } else if (kind == "read error") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link("/proc/self/mem", path)); // a regular file no read succeeds on
        } else {
            QFile big(path);
            QVERIFY(big.open(QIODevice::ReadWrite));
            QVERIFY(big.resize(SafeFile::maxReadSize() + 1)); // sparse: no disk used
        }
        // The file's state is recorded before start, so any write during start-up or the commands
        // shows up when size, time and link status are compared.
        const QFileInfo before(path);
        f.start();
        QSignalSpy commands(&f.clips, &ClipLibrary::clipCommandsChanged);
        f.choose("snips");
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(
            f.ui.messages[0].prompt.startsWith("Can't read clip library: \r\n" + path + "\r\n"),
            qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 48);
        QVERIFY(f.clips.listItems().isEmpty());
        QVERIFY(!f.clips.clipCommandsEnabled());
        QCOMPARE(commands.last().at(0).toBool(), false);
        f.answer("new", "clip");
        f.clips.AddClip();
        QVERIFY(f.editorRequests.isEmpty());
        f.clips.DeleteClip();
        f.choose("<clipboard>");
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.lastModified(), before.lastModified());
        // QDir::System widens the listing beyond plain files and folders, so the check confirms
        // snips.lib is the only entry of any kind.
        QCOMPARE(QDir(f.data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{"snips.lib"});
        if (kind == "mode 000") {
            // Readable again: read again, and clips may be added.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The message count staying at 1 shows that the second read succeeded without a new
            // message.
            f.choose("snips");
            QCOMPARE(f.ui.messages.size(), 1);
            QVERIFY(f.clips.clipCommandsEnabled());
            QCOMPARE(f.clips.listItems(), QStringList{"k"});
        }
    }

    // Regression: names and texts from the clip editor lost text on the way through the
    // file. What cannot read back is refused before anything is written; a lone CR is
    // stored as CR LF, as the editor does.
    void clipTextsReadBackAsStored_data() {
        // stored is what GetTuple must return both right after adding and after the file is read
        // again. An empty stored value marks a row that must be refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // "" when refused
        QTest::newRow("literal {CRLF}") << "lit"
                                        << "literal {CRLF} text"
                                        << "literal {CRLF} text";
        QTest::newRow("lone CR") << "cr"
                                 << "lone\rCR"
                                 << "lone\r\nCR";
        QTest::newRow("separator in the text") << "sep"
                                               << "has <@#$%> separator"
                                               << "";
        QTest::newRow("separator in the name") << "na<@#$%>me"
                                               << "v"
                                               << "";
    }
    void clipTextsReadBackAsStored() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.library("b.lib", "");
        f.start();
        f.choose("a");
        f.answer(name, text);
        f.clips.AddClip();
        if (stored.isEmpty()) {
            QCOMPARE(f.ui.messages.size(), 1);
            QCOMPARE(f.ui.messages[0].flags, 48);
            QVERIFY2(f.ui.messages[0].prompt.contains("can't hold \"<@#$%>\""),
                     qPrintable(f.ui.messages[0].prompt));
            QCOMPARE(f.libraryBytes("a.lib"), QByteArray("k<@#$%>v\r\n"));
            QCOMPARE(f.clips.listItems(), QStringList{"k"});
            return;
        }
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.clips.tpClipLib.GetTuple(name), stored);
        // Choosing b and then a reads a.lib again, so the second GetTuple checks what came back
        // from the file.
        f.choose("b");
        f.choose("a"); // read back from the file
        QStringList names{name, "k"};
        names.sort(Qt::CaseInsensitive);
        QCOMPARE(f.clips.listItems(), names);
        QCOMPARE(f.clips.tpClipLib.GetTuple(name), stored);
    }

    // Regression: after the refusal the editor was gone, and with it what the user typed.
    void refusedClipComesBackToBeCorrected() {
        ClipFixture f;
        f.library("a.lib", "k<@#$%>v\r\n");
        f.start();
        f.choose("a");
        f.answer("na<@#$%>me", "long\r\ntext");
        // Two answers are queued. The first is refused, the editor opens again with it, and the
        // second is stored.
        f.answer("name", "long\r\ntext"); // corrected in the editor that came back
        f.clips.AddClip();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.editorRequests.size(), 2);
        QCOMPARE(f.editorRequests[1], qMakePair(QString("na<@#$%>me"), QString("long\r\ntext")));
        QCOMPARE(f.clips.tpClipLib.GetTuple("name"), QString("long\r\ntext"));
        // The stored line has the corrected name, and the text's CR LF is written as {CRLF}.
        QCOMPARE(f.libraryBytes("a.lib"), QByteArray("k<@#$%>v\r\nname<@#$%>long{CRLF}text\r\n"));
    }

    // Without setFolder the library has no data folder. The list holds only the history, and
    // creating a library gives a message instead of a file in the working folder.
    void noFolderNoFiles() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.logic.clips.comboItems(), QStringList{"<clipboard>"});
        f.ui.inputAnswers << "x";
        f.logic.clips.CreateNewLibrary();
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(!QFile::exists("x.lib"));
    }
};

QTEST_GUILESS_MAIN(TestClipLibrary)
#include "tst_cliplibrary.moc"
