// Files changed by another program: the file stamp, the rules, and the commands on real
// files that a second writer changes, replaces and removes between the steps.
#include "LogicFixture.h"
#include "core/DiskChangeWatch.h"
#include "core/FileStamp.h"
#include "core/InputMessageBox.h"

#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tavo;

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString OverwriteQuestion =
    QStringLiteral(" has been changed by another program since it was opened. Overwrite it?");
constexpr int NoIsDefault = 4 + 48 + 256;

// What the second writer does to the file.
enum class Writer { Append, Rewrite, ReplaceSameSizeAndTime, Delete, MoveAway };

void append(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(bytes);
}

// Writes a file beside it with the same size and modification time and renames it over the
// original: only the inode tells them apart.
void replaceKeepingSizeAndTime(const QString& path, const QByteArray& bytes) {
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QString temp = path + ".new";
    {
        QFile f(temp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(temp).constData(), times, 0), 0);
    QCOMPARE(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()), 0);
}

void act(Writer writer, const QString& path) {
    switch (writer) {
    case Writer::Append:
        append(path, "\nmore");
        break;
    case Writer::Rewrite: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("other text");
        break;
    }
    case Writer::ReplaceSameSizeAndTime:
        replaceKeepingSizeAndTime(path, QByteArray(QFileInfo(path).size(), 'z'));
        break;
    case Writer::Delete:
        QVERIFY(QFile::remove(path));
        break;
    case Writer::MoveAway:
        QVERIFY(QFile::rename(path, path + ".moved"));
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(DiskChange)

class TestDiskChange : public QObject {
    Q_OBJECT
private slots:
    void stampSeesEveryChange_data() {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("exists");
        QTest::newRow("append") << Writer::Append << true;
        QTest::newRow("rewrite") << Writer::Rewrite << true;
        QTest::newRow("rename over, same size and time") << Writer::ReplaceSameSizeAndTime << true;
        QTest::newRow("delete") << Writer::Delete << false;
        QTest::newRow("move away") << Writer::MoveAway << false;
    }
    void stampSeesEveryChange() {
        QFETCH(Writer, writer);
        QFETCH(bool, exists);
        LogicFixture f;
        const QString path = f.write("a.txt", "some text");
        const FileStamp before = FileStamp::of(path);
        QVERIFY(before.known && before.exists);
        QCOMPARE(FileStamp::of(path), before); // untouched: the same
        act(writer, path);
        const FileStamp after = FileStamp::of(path);
        QVERIFY(after.known);
        QCOMPARE(after.exists, exists);
        QVERIFY(after != before);
    }

    void rules_data() {
        QTest::addColumn<FileStamp>("base");
        QTest::addColumn<FileStamp>("now");
        QTest::addColumn<bool>("changedInTavo");
        QTest::addColumn<DiskChange>("change");
        QTest::addColumn<bool>("saveMayWrite");
        FileStamp unknown;
        FileStamp missing;
        missing.known = true;
        FileStamp one = missing;
        one.exists = true;
        one.size = 3;
        one.inode = 7;
        FileStamp other = one;
        other.inode = 8;
        QTest::newRow("same") << one << one << false << DiskChange::None << true;
        QTest::newRow("same, edited here") << one << one << true << DiskChange::None << true;
        QTest::newRow("changed") << one << other << false << DiskChange::Changed << false;
        QTest::newRow("changed both") << one << other << true << DiskChange::ChangedBoth << false;
        QTest::newRow("gone") << one << missing << false << DiskChange::Missing << true;
        FileStamp pipe = other;
        pipe.regular = false;
        QTest::newRow("replaced by a pipe")
            << one << pipe << false << DiskChange::NotAFile << false;
        QTest::newRow("replaced by a pipe, edited here")
            << one << pipe << true << DiskChange::NotAFile << false;
        // Restored from a recovery copy without a stamp: the bar cannot know, Save asks.
        QTest::newRow("never read") << unknown << other << true << DiskChange::None << false;
        QTest::newRow("never read, no file")
            << unknown << missing << true << DiskChange::None << true;
        QTest::newRow("not there when opened, still not")
            << missing << missing << false << DiskChange::None << true;
        QTest::newRow("not there when opened, made since")
            << missing << one << false << DiskChange::Changed << false;
    }
    void rules() {
        QFETCH(FileStamp, base);
        QFETCH(FileStamp, now);
        QFETCH(bool, changedInTavo);
        QFETCH(DiskChange, change);
        QCOMPARE(DiskChangeWatch::compare(base, now, changedInTavo), change);
        QTEST(DiskChangeWatch::saveMayWrite(base, now), "saveMayWrite");
        // Once answered, that very change is not offered again; the next one is.
        QCOMPARE(DiskChangeWatch::offer(change, FileStamp(), now), change != DiskChange::None);
        QVERIFY(!DiskChangeWatch::offer(change, now, now));
        FileStamp later = now;
        later.modifiedNs += 1;
        QCOMPARE(DiskChangeWatch::offer(change, later, now), change != DiskChange::None);
    }

    // Changed on disk, unchanged here: Reload brings the new text as one Undo step.
    void reloadIsOneUndoStep() {
        LogicFixture f;
        const QString path = f.write("a.txt", "one\ntwo");
        f.logic.files.OpenFile(path);
        f.editor.setSelStart(5);
        act(Writer::Append, path);
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None); // not looked yet
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::Changed);
        QCOMPARE(f.logic.diskChanges.notice().text, path + " has been changed by another program.");
        QVERIFY(f.logic.diskChanges.reload());
        QVERIFY(f.ui.messages.isEmpty()); // nothing to lose: no question
        QCOMPARE(f.editor.text(), QString("one\r\ntwo\r\nmore"));
        QCOMPARE(f.editor.selStart(), 5);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        // Saved as it was read: LF again, and no question (the file is the one just read).
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("one\r\ntwo"));
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QVERIFY(f.logic.files.FileSave());
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.read("a.txt"), QByteArray("one\ntwo"));
    }

    // Another process appends while the document is open, as `printf >>` does in a shell.
    void secondProcessAppends() {
        LogicFixture f;
        const QString path = f.write("a.txt", "one\n");
        f.logic.files.OpenFile(path);
        QCOMPARE(QProcess::execute("sh", {"-c", "printf 'two\\n' >> \"$0\"", path}), 0);
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::Changed);
        QVERIFY(f.logic.diskChanges.reload());
        QCOMPARE(f.editor.text(), QString("one\r\ntwo\r\n"));
    }

    // Keep: the same change is not offered twice; the next change is.
    void keepIsAskedOncePerChange() {
        LogicFixture f;
        const QString path = f.write("a.txt", "one");
        f.logic.files.OpenFile(path);
        QSignalSpy spy(&f.logic.diskChanges, &DiskChangeCommands::noticeChanged);
        act(Writer::Append, path);
        f.logic.diskChanges.check();
        QCOMPARE(spy.count(), 1);
        f.logic.diskChanges.keep();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        f.logic.diskChanges.check();
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(f.editor.text(), QString("one")); // kept
        act(Writer::ReplaceSameSizeAndTime, path);
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::Changed);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Changed on disk and here: Reload asks first; No keeps the text, Yes replaces it and
    // Undo brings the edited text back.
    void reloadOverChangesAsks() {
        LogicFixture f;
        const QString path = f.write("a.txt", "one");
        f.logic.files.OpenFile(path);
        f.editor.setSelStart(3);
        f.editor.type("!");
        act(Writer::Rewrite, path);
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::ChangedBoth);
        f.ui.messageAnswers = {AnswerNo, AnswerYes};
        QVERIFY(!f.logic.diskChanges.reload());
        QCOMPARE(f.editor.text(), QString("one!"));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt,
                 "Reload " + path +
                     " and replace the unsaved changes made here? (Undo brings them back.)");
        QCOMPARE(f.ui.messages[0].flags, 4 + 32 + 256);
        QVERIFY(f.logic.diskChanges.reload());
        QCOMPARE(f.editor.text(), QString("other text"));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        f.logic.UndoCurrent();
        QCOMPARE(f.editor.text(), QString("one!"));
    }

    // Save never writes over a change it has not shown: the second writer acts between
    // the steps and nothing looks before Save does.
    void saveAsksBeforeOverwriting_data() {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("append") << Writer::Append;
        QTest::newRow("rewrite") << Writer::Rewrite;
        QTest::newRow("rename over, same size and time") << Writer::ReplaceSameSizeAndTime;
    }
    void saveAsksBeforeOverwriting() {
        QFETCH(Writer, writer);
        LogicFixture f;
        const QString path = f.write("a.txt", "one");
        f.logic.files.OpenFile(path);
        f.editor.setSelStart(3);
        f.editor.type("!");
        act(writer, path);
        const QByteArray theirs = f.read("a.txt");

        f.ui.messageAnswers = {AnswerNo};
        QVERIFY(!f.logic.files.FileSave());
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt, path + OverwriteQuestion);
        QCOMPARE(f.ui.messages[0].flags, NoIsDefault);
        QCOMPARE(f.read("a.txt"), theirs);
        QVERIFY(f.logic.docs.IsCurrentChanged());
        // The answer No leaves the notice up.
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::ChangedBoth);

        // Escape is no Yes either.
        QVERIFY(!f.logic.files.FileSave());
        QCOMPARE(f.read("a.txt"), theirs);

        f.ui.messageAnswers = {AnswerYes};
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.read("a.txt"), QByteArray("one!"));
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        // Its own write is no change by another program.
        f.editor.type("?");
        QVERIFY(f.logic.files.FileSave());
        QCOMPARE(f.ui.messages.size(), 3);
        QCOMPARE(f.read("a.txt"), QByteArray("one!?"));

        // And the next change is asked about again.
        act(writer, path);
        const QByteArray again = f.read("a.txt");
        f.editor.type("#");
        QVERIFY(!f.logic.files.FileSave());
        QCOMPARE(f.ui.messages.size(), 4);
        QCOMPARE(f.read("a.txt"), again);
    }

    // The exit prompt's Save goes through the same question.
    void exitSaveAsksBeforeOverwriting() {
        LogicFixture f;
        const QString path = f.write("a.txt", "one");
        f.logic.files.OpenFile(path);
        f.editor.type("!");
        act(Writer::Append, path);
        f.ui.messageAnswers = {AnswerYes, AnswerNo}; // Save Changes First? Yes; Overwrite? No
        QVERIFY(!f.logic.queryExit());
        QCOMPARE(f.ui.messages[1].prompt, path + OverwriteQuestion);
        QCOMPARE(f.read("a.txt"), QByteArray("one\nmore"));
    }

    // Deleted or moved away: the document is marked changed, its tab says so, Save writes
    // the file again without a question.
    void goneFileIsMarkedAndSavedAgain_data() {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("delete") << Writer::Delete;
        QTest::newRow("move away") << Writer::MoveAway;
    }
    void goneFileIsMarkedAndSavedAgain() {
        QFETCH(Writer, writer);
        LogicFixture f;
        const QString path = f.write("a.txt", "one\n");
        const QString other = f.write("b.txt", "two");
        f.logic.files.OpenFile(path);
        f.logic.files.OpenFile(other); // a.txt is not in view
        QCOMPARE(f.captions(), QStringList({"b.txt", "a.txt"}));
        act(writer, path);
        f.logic.diskChanges.check();
        QCOMPARE(f.captions(), QStringList({"b.txt", "a.txt (missing)"}));
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None); // b.txt is fine
        const int slotA = f.logic.docs.FindOpenDocument(path);
        QVERIFY(f.logic.docs.doc(slotA).docTextChanged);

        f.logic.docs.SwitchToDocument(slotA);
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.status.text(1), QString("X"));
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::Missing);
        QCOMPARE(f.logic.diskChanges.notice().text,
                 path + " has been deleted or moved away. Save writes it again.");

        QVERIFY(f.logic.files.FileSave());
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.read("a.txt"), QByteArray("one\n"));
        QCOMPARE(f.captions(), QStringList({"b.txt", "a.txt"}));
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
    }

    // A change to a document not in view is offered when it comes into view.
    // Regression: a file replaced by a pipe showed the bar without a way out and without a
    // word about the unsaved changes. Reload is not offered (and says why); Keep and Save As
    // are.
    void fileReplacedByAPipe_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unsaved changes") << true;
        QTest::newRow("no changes") << false;
    }
    void fileReplacedByAPipe() {
        QFETCH(bool, edited);
        LogicFixture f;
        const QString path = f.write("a.txt", "one");
        f.logic.files.OpenFile(path);
        if (edited) f.editor.type("!");
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::NotAFile);
        const QString text = f.logic.diskChanges.notice().text;
        QVERIFY2(text.startsWith(path + " has been replaced by something that is not a regular "
                                        "file (a pipe, a device or a folder)"),
                 qPrintable(text));
        QCOMPARE(text.contains("this document has unsaved changes"), edited);
        QVERIFY(text.endsWith("Tavo cannot read it, so there is no Reload: keep the text, or "
                              "save it under another name with Save As."));

        // Keep: the notice goes until the next change.
        f.logic.diskChanges.keep();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);

        // Save As: the text in a file of its own, the pipe left alone.
        const QString elsewhere = f.path("b.txt");
        f.ui.fileAnswers << elsewhere;
        f.logic.diskChanges.saveAs();
        QCOMPARE(f.read("b.txt"), edited ? QByteArray("!one") : QByteArray("one"));
        QCOMPARE(f.logic.docs.gCurrentFile, elsewhere);
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        QVERIFY(!f.logic.docs.IsCurrentChanged());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    void changeShowsWhenTheDocumentComesIntoView() {
        LogicFixture f;
        const QString a = f.write("a.txt", "one");
        f.logic.files.OpenFile(a);
        f.logic.files.OpenFile(f.write("b.txt", "two"));
        act(Writer::Append, a);
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        f.logic.tabs.select(1);
        QCOMPARE(f.logic.docs.gCurrentFile, a);
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::Changed);
        f.logic.tabs.select(0);
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
    }

    // Untitled documents have no file to compare with.
    void untitledHasNoNotice() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("x");
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        QCOMPARE(f.captions(), QStringList({"Untitled"}));
    }
};

QTEST_GUILESS_MAIN(TestDiskChange)
#include "tst_diskchange.moc"
