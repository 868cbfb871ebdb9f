// The main window's logic: change handling, counters, options, stored font and colours,
// start-up and the hand-off from a second start.
#include "LogicFixture.h"
#include "shell/HandOff.h"
#include "shell/Settings.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

// Each test builds a LogicFixture that provides the logic under test, an editor, a ui holding
// queued inputAnswers and messageAnswers, a registry and a temporary folder, and then calls
// startUp with that folder and a command line.
class TestMainWindowLogic : public QObject {
    Q_OBJECT
private slots:
    void firstStartDefaults() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.captions(), QStringList{"Untitled"});
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString());
        QCOMPARE(f.logic.status.text(2), QString("1:0"));
        QCOMPARE(f.logic.status.text(3), QString("<none>"));
        QCOMPARE(f.editor.font().name, QString("Courier"));
        QCOMPARE(f.editor.font().size, 8.0);
        QCOMPARE(f.editor.textColor(), RgbColor(0));
        QCOMPARE(f.editor.backColor(), RgbColor(0xFFFFFF));
        QVERIFY(!f.logic.wordWrap());
        QVERIFY(!f.logic.lineNumbers());
        QVERIFY(!f.logic.createBakFiles());
        QCOMPARE(f.logic.dateTimeFormat(), QString("yyyy/Mm/Dd h:Mm:Ss AMPM"));
        QVERIFY(!f.logic.recent.separatorShown());
    }

    void changeHandlerOrderAndCounters() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QSignalSpy undoRedo(&f.logic, &MainWindowLogic::undoRedoChanged);
        f.editor.type("ab\r\n\r\nab");
        QCOMPARE(f.logic.status.text(1), QString("X"));
        QCOMPARE(f.logic.status.text(2), QString("3:2"));
        QCOMPARE(f.logic.LineCount, 3);
        QCOMPARE(f.logic.CharPos, 8);
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QVERIFY(!undoRedo.isEmpty());
        // The undoRedoChanged signal carries undo enabled as its first argument and redo enabled
        // as its second.
        QCOMPARE(undoRedo.last().at(0).toBool(), true); // Undo enabled

        // Undo takes back only the last typed "b", enables Redo, and the panel then reports 1:0.
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("ab\r\n\r\na"));
        QCOMPARE(undoRedo.last().at(1).toBool(), true); // Redo enabled
        QCOMPARE(f.logic.status.text(2), QString("1:0"));
    }

    // Regression: Skip to Line, Find Next and the other commands that move the caret left the
    // line:column panel where it was: it followed only keys, clicks and changes of the text.
    void caretPanelFollowsCommands_data() {
        // Each row runs one caret-moving command on the three-line text and names what panel 2
        // must show afterwards.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Skip to Line") << "skip"
                                      << "3:0";
        QTest::newRow("Skip past the end") << "skip far"
                                           << "3:0";
        QTest::newRow("Find Next") << "find"
                                   << "2:4";
        // "r+e" first matches "re" in "three", after "th", giving 3:2.
        QTest::newRow("regular expression find") << "find regex"
                                                 << "3:2";
        // Offset 6 comes one character after the five units of "one\r\n", giving 2:1.
        QTest::newRow("selection set by a command") << "select"
                                                    << "2:1";
    }
    void caretPanelFollowsCommands() {
        QFETCH(QString, command);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText("one\r\ntwo zz\r\nthree");
        f.editor.setSelStart(0);
        QCOMPARE(f.logic.status.text(2), QString("1:0"));
        if (command.startsWith("skip")) {
            // SkipToLine reads its line number from the next queued input answer.
            f.ui.inputAnswers << (command == "skip" ? "3" : "99");
            f.logic.search.SkipToLine();
        } else if (command == "find") {
            f.logic.search.gFindString = "zz";
            f.logic.search.gFirstTime = true;
            f.logic.search.FindIt();
        } else if (command == "find regex") {
            f.logic.search.FindItRegEx("r+e", false, false, QString());
        } else {
            f.editor.setSelStart(6);
            f.editor.setSelLength(3);
        }
        QTEST(f.logic.status.text(2), "panel");
    }

    // The panel's column counts characters: an emoji, two UTF-16 units, is one column.
    void caretColumnCountsCharacters_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("panel");
        QTest::newRow("after the first emoji") << 3 << "1:2";
        QTest::newRow("end of the first line") << 4 << "1:3";
        QTest::newRow("after two emoji") << 10 << "2:2";
        QTest::newRow("end") << 11 << "2:3";
    }
    void caretColumnCountsCharacters() {
        QFETCH(int, caret);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString e = QString::fromUtf8("\xf0\x9f\x98\x80");
        f.editor.setText("a" + e + "b\r\n" + e + e + "x");
        f.editor.setSelStart(caret);
        QTEST(f.logic.status.text(2), "panel");
        // CharPos stays in UTF-16 units while the panel counts characters.
        QCOMPARE(f.logic.CharPos, caret);
    }

    void optionsToggleAndPersist() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // Word wrap sets the right margin to 0 and turning it off sets it to 1000000. Each toggle
        // stores "True" or "False" at once.
        f.logic.toggleWordWrap();
        QCOMPARE(f.editor.rightMargin(), 0);
        f.logic.toggleLineNumbers();
        f.logic.toggleCreateBakFiles();
        Settings settings(f.registry);
        QCOMPARE(settings.read(Settings::WordWrap), QString("True"));
        QCOMPARE(settings.read(Settings::LineNumbers), QString("True"));
        QCOMPARE(settings.read(Settings::CreateBakFiles), QString("True"));
        f.logic.toggleWordWrap();
        QCOMPARE(f.editor.rightMargin(), 1000000);
        QCOMPARE(settings.read(Settings::WordWrap), QString("False"));

        MemoryEditor editor2;
        // The second logic shares the ui and the registry but has its own editor, so its startUp
        // shows what was stored.
        MainWindowLogic again(editor2, f.ui, f.registry);
        again.startUp(f.dir.path(), QString());
        QVERIFY(!again.wordWrap());
        QVERIFY(again.lineNumbers());
        QVERIFY(again.createBakFiles());
    }

    void toggleOnEmptyDocumentKeepsItEmptyAndUnchanged() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // The toggle must not add text, mark the document changed or leave an undo step.
        f.logic.toggleWordWrap();
        QCOMPARE(f.editor.text(), QString());
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QVERIFY(!f.logic.docs.CanUndoCurrent());
    }

    void storedFontAndColors() {
        LogicFixture f;
        Settings settings(f.registry);
        settings.write(Settings::FontName, "Mono");
        // A stored size of 9.75 reaches the editor as 10.0, and SaveSettings writes "10" back, so
        // the size is rounded on load.
        settings.write(Settings::FontSize, "9.75");
        settings.write(Settings::FontBold, "True");
        // QString::number(0x0000FF) is "255", which loads as RgbColor(0xFF) and is saved
        // unchanged.
        settings.write(Settings::TextColor, QString::number(0x0000FF));
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.editor.font().name, QString("Mono"));
        QCOMPARE(f.editor.font().size, 10.0);
        QVERIFY(f.editor.font().bold);
        QCOMPARE(f.editor.textColor(), RgbColor(0xFF));
        QCOMPARE(f.editor.backColor(), RgbColor(0)); // only both 0 means white
        f.logic.SaveSettings();
        QCOMPARE(settings.read(Settings::FontSize), QString("10"));
        QCOMPARE(settings.read(Settings::TextColor), QString("255"));
    }

    // Every choice reaches the settings file as it is made, before the next event and without
    // an exit: a crash right after it loses nothing. (Another store in this process would
    // see unwritten values too, so the file itself is read.)
    void choicesReachTheFileAtOnce_data() {
        // Each row names a choice and a line that must appear in the settings file after the group
        // prefix added at the check.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("line");
        QTest::newRow("font") << "font"
                              << "f-name=Serif Test";
        QTest::newRow("colors") << "colors"
                                << "c-back=255";
        QTest::newRow("date format") << "date format"
                                     << "dtf=Hh:Mm";
        QTest::newRow("calendar's format") << "calendar"
                                           << "dtf=yyyy";
        QTest::newRow("word wrap") << "word wrap"
                                   << "ww=True";
        QTest::newRow("line numbers") << "line numbers"
                                      << "ln=True";
        QTest::newRow(".BAK files") << "bak"
                                    << "bf=True";
        QTest::newRow("reopen files") << "reopen"
                                      << "reopen=True";
        QTest::newRow("undo history") << "undo"
                                      << "undo=500";
        QTest::newRow("recent files") << "recent"
                                      << "MRU1=";
    }
    void choicesReachTheFileAtOnce() {
        QFETCH(QString, choice);
        QFETCH(QString, line);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        const QString file = f.registry.fileName();
        if (choice == "font") {
            // The callback answers the font dialog with "Serif Test" at 120, and the row checks
            // only the stored name.
            f.logic.comDlg.Font([](const FontChoice&) {
                return std::optional<FontChoice>(FontChoice{"Serif Test", 120});
            });
        } else if (choice == "colors") {
            ColorSwatches swatches;
            // The swatches are loaded from the editor, and choosing swatch 1 as 0xFF shows up as
            // c-back=255.
            swatches.load(f.editor);
            swatches.choose(1, 0xFF);
            f.logic.comDlg.applyColors(swatches);
        } else if (choice == "date format") {
            f.logic.tools.setDateTimeFormat("Hh:Mm");
        } else if (choice == "calendar") {
            // Inserting a calendar date with "yyyy" also stores that format under dtf.
            f.logic.tools.InsertCalendarDate(false, QDateTime::currentDateTime(), "yyyy");
        } else if (choice == "word wrap") {
            f.logic.toggleWordWrap();
        } else if (choice == "line numbers") {
            f.logic.toggleLineNumbers();
        } else if (choice == "bak") {
            f.logic.toggleCreateBakFiles();
        } else if (choice == "reopen") {
            f.logic.toggleReopenFiles();
        } else if (choice == "undo") {
            f.ui.inputAnswers << "500";
            f.logic.chooseUndoHistory();
        } else if (choice == "recent") {
            const QString path = f.write("r.txt", "r");
            // Opening a file makes its full path the first recent entry, so the path is appended
            // to the expected line.
            f.logic.files.OpenFile(path);
            line += path;
        }
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The file is read as raw text and split into lines, bypassing the registry store.
        const QStringList lines = QString::fromUtf8(ini.readAll()).split('\n');
        QVERIFY2(lines.contains("Oskarn\\Tavo\\" + line), qPrintable(lines.join(" | ")));
    }

    // Options > "Undo History…": a number from 10 to 1000; anything else is named and asked
    // again, Cancel keeps what was; every document's history follows at once.
    void undoHistoryChoice_data() {
        // The answers are queued, one per prompt. The other columns give the limit that must
        // result and the number of complaint messages shown.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("snapshots");
        QTest::addColumn<int>("complaints");
        QTest::newRow("accepted") << QStringList{"25"} << 25 << 0;
        QTest::newRow("largest") << QStringList{"1000"} << 1000 << 0;
        // An empty answer acts as Cancel and keeps the limit of 10.
        QTest::newRow("cancel keeps 10") << QStringList{""} << 10 << 0;
        QTest::newRow("too small, then good") << QStringList{"9", "10"} << 10 << 1;
        QTest::newRow("too large, then cancel") << QStringList{"1001", ""} << 10 << 1;
        // "2.5" and "abc" each draw one complaint before "300" is taken.
        QTest::newRow("not whole, then good") << QStringList{"2.5", "abc", "300"} << 300 << 2;
    }
    void undoHistoryChoice() {
        QFETCH(QStringList, answers);
        QFETCH(int, snapshots);
        QFETCH(int, complaints);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.ui.inputAnswers = answers;
        f.logic.chooseUndoHistory();
        QCOMPARE(f.logic.docs.snapshotLimit(), snapshots);
        QCOMPARE(f.logic.docs.current().snapshotLimit(), snapshots);
        QCOMPARE(f.ui.messages.size(), complaints);
        // Every queued answer must be used up, so no prompt follows an accepted value or a Cancel.
        QVERIFY(f.ui.inputAnswers.isEmpty());
        // The next start reads it back.
        LogicFixture again;
        // A new Registry on the same file name, with a fresh fixture for the editor, ui and
        // folder, shows what a later start reads.
        Registry stored(f.registry.fileName());
        MainWindowLogic logic(again.editor, again.ui, stored);
        logic.startUp(again.dir.path(), QString());
        QCOMPARE(logic.docs.snapshotLimit(), snapshots);
    }

    void commandLineNamesResolveAgainstStartFolder() {
        LogicFixture f;
        QDir(f.dir.path()).mkdir("sub dir");
        f.write("sub dir/one.txt", "1");
        f.write("two.txt", "2");
        // Relative names resolve against the start folder, and a quoted name may hold a space.
        // Each opened file goes in front of the tabs, so "two.txt" is first and doc(1) holds the
        // full path of one.txt.
        f.logic.startUp(f.dir.path(), "\"sub dir/one.txt\" two.txt");
        QCOMPARE(f.captions(), QStringList({"two.txt", "one.txt"}));
        QCOMPARE(f.logic.docs.doc(1).docFileNameFull, f.path("sub dir/one.txt"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
    }

    void commandLineWithoutNamesStillGivesATab() {
        LogicFixture f;
        // A quoted blank and spaces yield no names, so startUp still gives one unchanged Untitled
        // tab.
        f.logic.startUp(f.dir.path(), "\" \"  ");
        QCOMPARE(f.captions(), QStringList{"Untitled"});
        QVERIFY(!f.logic.docs.IsCurrentChanged());
    }

    // Regression: the hand-off opened the whole command line as one name, so two quoted
    // names became one missing file.
    void handOffOpensEachName() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QTemporaryDir other;
        QFile a(other.filePath("a b.txt"));
        a.open(QIODevice::WriteOnly);
        a.write("ab");
        a.close();
        f.write("c.txt", "c");
        QSignalSpy raise(&f.logic, &MainWindowLogic::raiseWindowRequested);
        // The hand-off carries a folder and a command line. "a b.txt" resolves against the other
        // folder while c.txt is absolute. The hand-off is handled later from the event loop, hence
        // QTRY.
        f.logic.receiveHandOff({other.path(), "\"a b.txt\" \"" + f.path("c.txt") + "\""});
        QTRY_COMPARE(raise.size(), 1);
        // The existing Untitled tab stays behind the new tabs, and no message is shown.
        QCOMPARE(f.captions(), QStringList({"c.txt", "a b.txt", "Untitled"}));
        QVERIFY(f.ui.messages.isEmpty());

        // A hand-off with an empty command line still raises the window but opens no tab.
        f.logic.receiveHandOff({other.path(), QString()});
        QTRY_COMPARE(raise.size(), 2);
        QCOMPARE(f.logic.tabs.count(), 3);
    }

    // Regression: on Wayland the window did not come to the front: the second start's
    // activation token now travels with the hand-off and reaches the window.
    void handOffCarriesTheActivationToken() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QSignalSpy raise(&f.logic, &MainWindowLogic::raiseWindowRequested);
        // The third field is the activation token. It arrives as the first argument of
        // raiseWindowRequested, and a hand-off without one gives an empty string.
        f.logic.receiveHandOff({f.dir.path(), QString(), "sway-token-42"});
        QTRY_COMPARE(raise.size(), 1);
        QCOMPARE(raise[0][0].toString(), QString("sway-token-42"));
        f.logic.receiveHandOff({f.dir.path(), QString()});
        QTRY_COMPARE(raise.size(), 2);
        QCOMPARE(raise[1][0].toString(), QString());
    }

    void handOffFrames_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("token");
        // Each field is four bytes with the UTF-8 size in the last one, so only sizes under 256
        // can be written this way, followed by the bytes themselves.
        const auto field = [](const QByteArray& utf8) {
            QByteArray out(4, '\0');
            out[3] = char(utf8.size());
            return out + utf8;
        };
        // What a Tavo without tokens sends, and what this one sends without a token.
        QTest::newRow("no token") << "TVH1" + field("/tmp") + field("a.txt") << true << QString();
        QTest::newRow("token") << "TVH2" + field("/tmp") + field("a.txt") + field("tok") << true
                               << QString("tok");
        // "TVH2" needs a non-empty token field, and "TVH1" must end after its two fields. Any
        // other shape is rejected.
        QTest::newRow("token form without its field")
            << "TVH2" + field("/tmp") + field("a.txt") << false << QString();
        QTest::newRow("empty token field")
            << "TVH2" + field("/tmp") + field("a.txt") + field("") << false << QString();
        QTest::newRow("a token in the old form")
            << "TVH1" + field("/tmp") + field("a.txt") + field("tok") << false << QString();
    }
    void handOffFrames() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const std::optional<HandOff> read = HandOff::fromBytes(bytes);
        QCOMPARE(read.has_value(), accepted);
        if (!accepted) return;
        QCOMPARE(read->workingFolder, QString("/tmp"));
        QCOMPARE(read->commandLine, QString("a.txt"));
        QTEST(read->activationToken, "token");
        // An accepted frame must write back the same bytes, so a token chooses "TVH2" and no token
        // chooses "TVH1".
        QCOMPARE(read->toBytes(), bytes);
    }

    // Regression: a second start while "Save Changes First?" was open switched to its file,
    // so Yes saved that file and the edited one was lost at exit.
    void handOffWaitsUntilTheOpenBoxIsAnswered() {
        LogicFixture f;
        const QString a = f.write("a.txt", "a");
        const QString b = f.write("b.txt", "b");
        f.logic.startUp(f.dir.path(), "a.txt");
        f.editor.type("edited ");
        // The callback runs while the save box is open. The hand-off arrives then, and for all of
        // the wait it stays queued without opening b.txt.
        f.ui.whileAsking = [&] {
            f.logic.receiveHandOff({f.dir.path(), "b.txt"});
            QTest::qWait(300); // the event loop runs while the box is open
            QCOMPARE(f.captions(), QStringList{"a.txt"});
            QCOMPARE(f.logic.pendingHandOffs(), 1);
        };
        // The queued answer closes the box so that queryExit saves a.txt with the edit and returns
        // true.
        f.ui.messageAnswers << 6;
        QVERIFY(f.logic.queryExit());
        f.ui.whileAsking = nullptr;
        QCOMPARE(f.read("a.txt"), QByteArray("edited a"));
        QCOMPARE(f.read("b.txt"), QByteArray("b"));
        // Once nothing is open any more, the file arrives.
        QTRY_COMPARE(f.captions(), QStringList({"b.txt", "a.txt"}));
        QCOMPARE(f.logic.pendingHandOffs(), 0);
    }

    // The window's own modal dialogs hold hand-offs back too.
    void handOffWaitsForTheWindowsOwnDialog() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.write("b.txt", "b");
        bool dialogOpen = true;
        // While windowIdle returns false the hand-off stays queued. Once it returns true, QTRY
        // waits for b.txt to open.
        f.logic.windowIdle = [&] { return !dialogOpen; };
        f.logic.receiveHandOff({f.dir.path(), "b.txt"});
        QTest::qWait(300);
        QCOMPARE(f.captions(), QStringList{"Untitled"});
        dialogOpen = false;
        QTRY_COMPARE(f.captions(), QStringList({"b.txt", "Untitled"}));
    }

    void drops() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        DropEffect effect = DropEffect::None;
        DropData text;
        text.hasText = true;
        text.text = "dropped";
        // A text drop without Ctrl reports Move and inserts the text. With Ctrl held, the same
        // drop reports Copy.
        emit f.editor.dropped(text, &effect);
        QCOMPARE(effect, DropEffect::Move);
        QCOMPARE(f.editor.text(), QString("dropped"));
        text.ctrlHeld = true;
        emit f.editor.dropped(text, &effect);
        QCOMPARE(effect, DropEffect::Copy);

        DropData files;
        files.fileNames = {f.write("1.txt", "1"), f.write("2.txt", "2")};
        // Dropped files open one tab each, with the last name first, in front of Untitled.
        emit f.editor.dropped(files, &effect);
        QCOMPARE(f.captions(), QStringList({"2.txt", "1.txt", "Untitled"}));

        // A drop with neither text nor file names reports None.
        emit f.editor.dropped(DropData(), &effect);
        QCOMPARE(effect, DropEffect::None);
    }
};

QTEST_GUILESS_MAIN(TestMainWindowLogic)
#include "tst_mainwindowlogic.moc"
