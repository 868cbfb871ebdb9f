// Recovery copies of unsaved text: the store's file format, the timing of the copies, the
// clean ends that remove them and the offer to restore them at the next start.
#include "LogicFixture.h"
#include "core/DiskChangeWatch.h"
#include "core/InputMessageBox.h"
#include "core/RecoveryStore.h"
#include "shell/CrashRecovery.h"
#include "shell/Settings.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace tavo;

namespace {

// A file that cannot be opened gives an empty array, so a removed file compares equal to empty
// bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns only the permission bits, so a folder that stat reports as 040700 compares as 0700; -1
// means stat failed, for instance because the path does not exist.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// QVERIFY may be used here because the helper returns void; a failed open is recorded as a test
// failure and nothing is written.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The logic with its copies in `folder`, written soon after a change.
struct RecoveryFixture : LogicFixture {
    // The first delay is the quiet pause after a change and the second the longest wait while
    // changes keep coming, as copyWrittenWhileChangesKeepComing relies on; 20 against 1000 lets a
    // single change produce its copy quickly.
    explicit RecoveryFixture(const QString& folder) {
        logic.recovery.setFolder(folder);
        logic.recovery.setDelays(20, 1000);
    }
    CrashRecovery& recovery() { return logic.recovery; }
};

} // namespace

// Enum columns in the data tables need these declarations before QTest::addColumn and QFETCH can
// carry them.
Q_DECLARE_METATYPE(tavo::TextEncoding)
Q_DECLARE_METATYPE(tavo::LineBreakStyle)
Q_DECLARE_METATYPE(tavo::DiskChange)

class TestRecovery : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Each call gives a new path under the temporary folder, recovery1, then recovery2 and so on;
    // the static counter is shared by every test, so no two tests use the same store. The folder
    // itself is not created here.
    QString freshFolder() {
        static int n = 0;
        return m_dir.filePath(QStringLiteral("recovery%1").arg(++n));
    }

private slots:
    // Rows span each encoding and line-break style the record can hold, together with untitled,
    // empty, byte-order-mark and non-ASCII names, so a mismatch in any header field shows up in
    // the record comparison.
    void storeRoundTrip_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<LineBreakStyle>("breaks");
        QTest::newRow("crlf") << "/home/u/a.txt"
                              << "one\r\ntwo\r\n"
                              << TextEncoding::Utf8 << LineBreakStyle::CrLf;
        QTest::newRow("lf file, bom")
            << "/home/u/b.txt"
            << "\u00e9t\u00e9\r\nx" << TextEncoding::Utf8Bom << LineBreakStyle::Lf;
        QTest::newRow("windows-1252")
            << "/tmp/caf\u00e9 \u20ac.txt"
            << "caf\u00e9 \u0081\u20ac" << TextEncoding::Windows1252 << LineBreakStyle::Cr;
        QTest::newRow("utf-16 le") << "/u16le.txt"
                                   << "a\r\nb" << TextEncoding::Utf16Le << LineBreakStyle::CrLf;
        QTest::newRow("utf-16 be") << "/u16be.txt"
                                   << "a\r\nb" << TextEncoding::Utf16Be << LineBreakStyle::Lf;
        QTest::newRow("utf-32 le") << "/u32le.txt"
                                   << "a" << TextEncoding::Utf32Le << LineBreakStyle::None;
        QTest::newRow("utf-32 be") << "/u32be.txt"
                                   << "a\r\nb" << TextEncoding::Utf32Be << LineBreakStyle::Cr;
        // Another encoding goes by its converter's name ("ISO-8859-2" in the row's record).
        QTest::newRow("iso-8859-2")
            << "/pl.txt"
            << "\u0141\u00f3d\u017a" << TextEncoding::Codec << LineBreakStyle::Lf;
        // An untitled document has no path, and the test body then leaves its stamp as
        // constructed.
        QTest::newRow("untitled, empty")
            << QString() << QString() << TextEncoding::Utf8 << LineBreakStyle::None;
        // A byte-order mark that is the text's or the name's first character stays.
        const QString bom(QChar(0xFEFF));
        QTest::newRow("text starting with U+FEFF") << "/home/u/c.txt" << bom + "abc\r\n"
                                                   << TextEncoding::Utf8 << LineBreakStyle::CrLf;
        QTest::newRow("path starting with U+FEFF")
            << bom + "/home/u/d.txt"
            << "d" << TextEncoding::Utf8 << LineBreakStyle::None;
        QTest::newRow("only U+FEFF") << bom << bom << TextEncoding::Utf8Bom << LineBreakStyle::None;
        // The text holds a line shaped like the store's END trailer, which the reader must not
        // take for the real one.
        QTest::newRow("mixed, text like a trailer") << "/x"
                                                    << "a\nb\r\nEND 3 abc\n"
                                                    << TextEncoding::Utf8 << LineBreakStyle::Mixed;
        // A surrogate pair across the encoder's slices and pieces of the snapshot.
        QTest::newRow("large") << "/big.txt"
                               << QString(256 * 1024 - 1, QLatin1Char('a')) +
                                      QString::fromUtf8("\xf0\x9f\x98\x80") +
                                      QString(300000, QLatin1Char('b'))
                               << TextEncoding::Utf8 << LineBreakStyle::None;
    }
    // Writes one record with its snapshot, checks the bytes against the static encoder, reads them
    // back, then checks the permissions of the folder and the file.
    void storeRoundTrip() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(TextEncoding, encoding);
        QFETCH(LineBreakStyle, breaks);
        RecoveryStore store(freshFolder());
        RecoveryRecord record;
        record.path = path;
        record.format = {encoding, breaks, {}};
        // Only the Codec encoding names its converter; the other rows leave the codec empty.
        if (encoding == TextEncoding::Codec) record.format.codec = "ISO-8859-2";
        record.selStart = 2;
        record.selLength = 1;
        record.tabIndex = 3;
        if (!path.isEmpty()) {
            // Values beyond what a double holds exactly.
            record.stamp.known = record.stamp.exists = true;
            // 2^53 + 1 is the smallest positive integer a double cannot hold, and the device is
            // the largest 64-bit unsigned value, so a header that passed these numbers through a
            // double would fail the record equality below.
            record.stamp.size = (qint64(1) << 53) + 1;
            record.stamp.modifiedNs = Q_INT64_C(1765000000123456789);
            record.stamp.device = Q_UINT64_C(18446744073709551615);
            record.stamp.inode = (quint64(1) << 60) + 3;
        }
        QVERIFY(store.write(QStringLiteral("s1-7"), record, TextSnapshot(text)).ok);
        QCOMPARE(store.ids(), QStringList{"s1-7"});
        // Byte-exact: the text's UTF-8, CR LF as the program holds it.
        const QByteArray file = readAll(store.filePath(QStringLiteral("s1-7")));
        // encode is static and needs no folder, so the expected bytes are built without a store.
        QCOMPARE(file, RecoveryStore::encode(record, text));
        QVERIFY(file.contains(text.toUtf8()));

        const RecoveryCopy copy = store.read(QStringLiteral("s1-7"));
        QVERIFY2(copy.ok, qPrintable(copy.error));
        QCOMPARE(copy.text, text);
        // Equality of the whole record covers path, format, selection, tab index and every stamp
        // field.
        QVERIFY(copy.record == record);

        // Only the owner may use the copies: 0700 for the folder the write created and 0600 for
        // each file.
        QCOMPARE(modeOf(store.folder()), 0700);
        QCOMPARE(modeOf(store.filePath(QStringLiteral("s1-7"))), 0600);
    }

    // Each row damages a copy of 60 x's in one way: cutting bytes off its end, changing one byte
    // counted back from the end, or replacing it wholesale.
    void damagedCopyRefused_data() {
        QTest::addColumn<int>("cut");        // bytes cut off the end
        QTest::addColumn<int>("flip");       // offset from the end of a byte changed, or -1
        QTest::addColumn<QByteArray>("raw"); // replaces everything when not empty
        QTest::newRow("trailer cut") << 5 << -1 << QByteArray();
        QTest::newRow("no trailer") << 40 << -1 << QByteArray();
        QTest::newRow("text byte changed") << 0 << 45 << QByteArray();
        // A single line feed stands for an all-but-empty file, because an empty raw array means
        // keeping the bytes the store wrote.
        QTest::newRow("empty file") << 0 << -1 << QByteArray("\n");
        QTest::newRow("other file") << 0 << -1 << QByteArray("hello\nworld\n");
        QTest::newRow("header not json")
            << 0 << -1 << QByteArray("TAVO-RECOVERY 1\n{oops\nab\nEND 2 x\n");
        // A stated length near the largest number must not overflow the length check.
        QTest::newRow("length at the limit")
            << 0 << -1 << QByteArray("TAVO-RECOVERY 1\n{}\nab\nEND 9223372036854775807 1-0\n");
        QTest::newRow("length past the limit")
            << 0 << -1 << QByteArray("TAVO-RECOVERY 1\n{}\nab\nEND 9223372036854775808 1-0\n");
        // The trailer states 3 bytes, while the text between header and trailer is the two bytes
        // ab.
        QTest::newRow("length wrong")
            << 0 << -1
            << QByteArray("TAVO-RECOVERY 1\n{}\nab\nEND 3 187ef4436122d1cc2f40dc2b92f0eba0\n");
    }
    // Each case writes a good copy first and then overwrites its file with the damaged bytes, so
    // the store meets the damage under a valid id.
    void damagedCopyRefused() {
        QFETCH(int, cut);
        QFETCH(int, flip);
        QFETCH(QByteArray, raw);
        const QString folder = freshFolder();
        RecoveryStore store(folder);
        RecoveryRecord record;
        record.path = QStringLiteral("/a.txt");
        QVERIFY(store.write(QStringLiteral("s-1"), record, TextSnapshot(QString(60, 'x'))).ok);
        const QString file = store.filePath(QStringLiteral("s-1"));
        QByteArray bytes = readAll(file);
        if (!raw.isEmpty()) bytes = raw;
        bytes.chop(cut);
        // The offset counts back from the end: on a file of n bytes, flip 45 changes byte n - 45.
        if (flip >= 0) bytes[bytes.size() - flip] = 'y';
        writeAll(file, bytes);

        const RecoveryCopy copy = store.read(QStringLiteral("s-1"));
        // read refuses the copy and gives a reason in error.
        QVERIFY(!copy.ok);
        QVERIFY(!copy.error.isEmpty());

        // At the next start it is named, never restored and never removed.
        RecoveryFixture f(folder);
        // The only box is a notice answered with Ok; it names the file by its id plus the
        // .tavo-recovery suffix.
        f.ui.messageAnswers = {AnswerOk};
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.contains(QStringLiteral("s-1.tavo-recovery")));
        QCOMPARE(f.captions(), QStringList{"Untitled"});
        QCOMPARE(readAll(file), bytes);
    }

    // A kill while a copy is written leaves the safe writer's temporary file; the copy in
    // place is still the previous whole one, and the leftover is no copy at all.
    void interruptedWriteKeepsLastCopy() {
        const QString folder = freshFolder();
        RecoveryStore store(folder);
        RecoveryRecord record;
        record.path = QStringLiteral("/a.txt");
        QVERIFY(store.write(QStringLiteral("s-1"), record, TextSnapshot(QStringLiteral("old"))).ok);
        // Twenty-five bytes of a newer copy stand for a temporary file cut short, named as the
        // copy's path plus .tavo-save. and six characters.
        const QByteArray half =
            RecoveryStore::encode(record, QStringLiteral("newer text")).left(25);
        writeAll(store.filePath(QStringLiteral("s-1")) + QStringLiteral(".tavo-save.Ab12Cd"), half);
        // A first copy killed before its rename: no copy exists yet.
        writeAll(store.filePath(QStringLiteral("s-2")) + QStringLiteral(".tavo-save.Xy34Zw"), half);
        // ids lists only finished copies, so neither leftover counts, not even the one with no
        // finished copy beside it.
        QCOMPARE(store.ids(), QStringList{"s-1"});
        QCOMPARE(store.read(QStringLiteral("s-1")).text, QStringLiteral("old"));

        RecoveryFixture f(folder);
        f.ui.messageAnswers = {AnswerYes};
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.captions(), QStringList{"a.txt"});
        QCOMPARE(f.editor.text(), QStringLiteral("old"));
        // After the start only the finished copy is left: both leftovers are gone, and the
        // restored copy stays until a clean end removes it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"s-1.tavo-recovery"});
    }

    // With the fixture's short quiet delay, one change gives a copy without any explicit writeNow.
    void copyWrittenAfterQuietDelay() {
        RecoveryFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        RecoveryStore store(f.recovery().folder());
        f.editor.type("hello");
        // Typing only starts the timer; the copy comes from its snapshot later.
        QVERIFY(f.recovery().isScheduled());
        // Nothing is on disk yet, because the event loop has not run since the typing and the
        // timer cannot have fired.
        QVERIFY(store.ids().isEmpty());
        // QTRY_COMPARE runs the event loop until the copy appears or the default timeout passes.
        QTRY_COMPARE(store.ids().size(), 1);
        f.recovery().waitForWrites();
        QCOMPARE(store.read(store.ids().first()).text, QStringLiteral("hello"));
        // The copy of an untitled document has an empty path.
        QVERIFY(store.read(store.ids().first()).record.path.isEmpty());
    }

    // Changes that never pause still get a copy after the longest delay.
    void copyWrittenWhileChangesKeepComing() {
        RecoveryFixture f(freshFolder());
        // A quiet pause far longer than the test's patience, with a longest wait of 50, leaves
        // only the longest wait to produce the copy.
        f.recovery().setDelays(60000, 50);
        f.logic.startUp(f.dir.path(), QString());
        RecoveryStore store(f.recovery().folder());
        f.editor.type("a");
        QTRY_COMPARE(store.ids().size(), 1);
    }

    void unchangedDocumentsGetNoCopy() {
        RecoveryFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        // A freshly opened file and a new untitled tab are both unchanged, so even a forced
        // writeNow leaves the folder without a copy.
        f.logic.files.OpenFile(f.write("a.txt", "text"));
        f.logic.files.FileNew();
        f.recovery().writeNow();
        f.recovery().waitForWrites();
        QVERIFY(RecoveryStore(f.recovery().folder()).ids().isEmpty());
    }

    // Each row ends the changed document in a different way, with the answers for the boxes met
    // along the way; an empty list takes the default answer.
    void cleanEndsRemoveTheCopy_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("save") << "save" << QList<int>{};
        QTest::newRow("close, Yes") << "close" << QList<int>{AnswerYes};
        QTest::newRow("close, No") << "close" << QList<int>{AnswerNo};
        QTest::newRow("refresh from file") << "refresh" << QList<int>{AnswerYes};
        QTest::newRow("exit, No") << "exit" << QList<int>{};
    }
    void cleanEndsRemoveTheCopy() {
        QFETCH(QString, end);
        QFETCH(QList<int>, answers);
        RecoveryFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("a.txt", "text"));
        f.editor.type("more ");
        f.recovery().writeNow();
        f.recovery().waitForWrites();
        const RecoveryStore store(f.recovery().folder());
        // The copy must exist before the end is tried, or the final check would pass without
        // testing anything.
        QCOMPARE(store.ids().size(), 1);

        f.ui.messageAnswers = answers;
        if (end == QLatin1String("save")) {
            QVERIFY(f.logic.files.FileSave());
        } else if (end == QLatin1String("close")) {
            f.logic.docs.CloseCurrentTab();
            QCOMPARE(f.captions(), QStringList{"Untitled"});
        } else if (end == QLatin1String("refresh")) {
            f.logic.files.RefreshFromFile();
        } else {
            f.ui.saveChangesAnswers = {{AnswerNo, {}}}; // two tabs: the list of changed ones
            QVERIFY(f.logic.queryExit());
            f.recovery().endSession();
        }
        f.recovery().waitForWrites();
        QVERIFY(store.ids().isEmpty());
        // Hidden files are listed too, so no temporary file left by a writer can stay unseen.
        QVERIFY(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A copy queued just before the document is saved must not come back after it.
    void saveRightAfterCopyLeavesNothing() {
        RecoveryFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        // A 1 MiB file makes the copy large enough to still be in progress when FileSave runs.
        f.logic.files.OpenFile(f.write("a.txt", QByteArray(1 << 20, 'a')));
        f.editor.type("x");
        f.recovery().writeNow(); // still being written while the save happens
        QVERIFY(f.logic.files.FileSave());
        // Waiting only after the save lets the earlier write run to its end before the folder is
        // checked.
        f.recovery().waitForWrites();
        QVERIFY(RecoveryStore(f.recovery().folder()).ids().isEmpty());
    }

    void restoreReopensTabs() {
        const QString folder = freshFolder();
        QTemporaryDir files;
        const QString aPath = files.filePath("a.txt");
        const QByteArray aBytes("caf\xe9\nline"); // Windows-1252, LF breaks
        writeAll(aPath, aBytes);
        {
            auto crashed = std::make_unique<RecoveryFixture>(folder);
            crashed->logic.startUp(files.path(), aPath); // tabs: a.txt
            // The caret moves to the end, so the typing follows the file's last line.
            crashed->editor.setSelStart(crashed->editor.textLength());
            crashed->editor.type("\r\nmore \u00e9");
            crashed->logic.files.FileNew(); // tabs: Untitled, a.txt
            crashed->editor.type("untitled\r\ntext");
            crashed->logic.files.FileNew(); // unchanged: no copy
            crashed->recovery().writeNow();
            crashed->recovery().waitForWrites();
            // Two copies: a.txt and the first untitled tab; the second untitled tab never changed.
            QCOMPARE(RecoveryStore(folder).ids().size(), 2);
            // Gone without a clean end, like a killed process: the copies stay.
        }

        RecoveryFixture f(folder);
        f.ui.messageAnswers = {AnswerYes};
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.ui.messages.size(), 1);
        // The prompt lists the documents in tab order, the untitled one by that name and the file
        // by its native path.
        QCOMPARE(f.ui.messages[0].prompt,
                 QStringLiteral("Tavo was not closed properly. Restore the unsaved text of 2 "
                                "document(s)?\r\n\r\nUntitled\r\n") +
                     QDir::toNativeSeparators(aPath));
        QCOMPARE(f.ui.messages[0].flags, 36);
        QCOMPARE(f.captions(), (QStringList{"Untitled", "a.txt"}));
        QCOMPARE(readAll(aPath), aBytes); // the file itself is untouched

        // Tabs come back in their old order, and the current document is the untitled one in tab
        // 0.
        const int untitled = f.logic.docs.slotOfTab(0);
        const int a = f.logic.docs.slotOfTab(1);
        QCOMPARE(f.logic.docs.currentSlot(), untitled);
        QCOMPARE(f.editor.text(), QStringLiteral("untitled\r\ntext"));
        QCOMPARE(f.logic.status.text(1), QStringLiteral("X"));
        // Both restored documents are marked changed, whatever their files hold.
        QVERIFY(f.logic.docs.doc(untitled).docTextChanged);
        QVERIFY(f.logic.docs.doc(untitled).docFileNameFull.isEmpty());
        QVERIFY(f.logic.docs.doc(a).docTextChanged);
        QCOMPARE(f.logic.docs.doc(a).docFileNameFull, aPath);
        // The LF file's text is held with CR LF, and byte 0xE9 was read through Windows-1252.
        QCOMPARE(f.logic.docs.doc(a).docText.toString(), "caf\u00e9\r\nline\r\nmore \u00e9");

        // Saved back in the file's own encoding and line breaks; its copy goes.
        f.logic.docs.SwitchToDocument(a);
        QCOMPARE(f.logic.docs.gCurrentFile, aPath);
        QVERIFY(f.logic.files.FileSave());
        // The save writes LF and 0xE9 again, so the file's format came back with the copy's
        // record.
        QCOMPARE(readAll(aPath), QByteArray("caf\xe9\nline\nmore \xe9"));
        f.recovery().waitForWrites();
        // The save removes only a.txt's copy; the untitled copy stays until endSession.
        QCOMPARE(RecoveryStore(folder).ids().size(), 1);
        f.recovery().endSession();
        QVERIFY(RecoveryStore(folder).ids().isEmpty());
    }

    // A copy as an older build wrote it, under the longest id it used, still comes back.
    void copyOfAnOlderBuildIsRead() {
        const QString folder = freshFolder();
        QVERIFY(QDir().mkpath(folder));
        // 62 z's and -1 give a 64-character id.
        const QString id = QString(62, QLatin1Char('z')) + QStringLiteral("-1");
        // The JSON header holds path, encoding, line breaks, selection and tab, but no stamp
        // fields.
        writeAll(folder + "/" + id + ".tavo-recovery",
                 "TAVO-RECOVERY 1\n{\"encoding\":\"utf-8\",\"lineBreaks\":\"crlf\",\"path\":"
                 "\"/a.txt\",\"selLength\":1,\"selStart\":1,\"tab\":0}\nab\nEND 2 c4-126\n");
        RecoveryStore store(folder);
        QCOMPARE(store.ids(), QStringList{id});
        const RecoveryCopy copy = store.read(id);
        QVERIFY2(copy.ok, qPrintable(copy.error));
        QCOMPARE(copy.text, QStringLiteral("ab"));
        QCOMPARE(copy.record.path, QStringLiteral("/a.txt"));
        QCOMPARE(copy.record.selStart, 1);
        QVERIFY(!copy.record.stamp.known); // such a save asks before writing over a file
        // Kept at a start, it is still a copy the store reads.
        const QString kept = store.markKept(id);
        QVERIFY(RecoveryStore::isKept(kept));
        QCOMPARE(store.ids(), QStringList{kept});
        QVERIFY(store.read(kept).ok);
    }

    // Regression: a document restored after a crash wrote over a change another program
    // had made to its file meanwhile, without a bar and without a question. The copy keeps
    // the file's stamp as Tavo last read or wrote it; a copy without one (an older build's)
    // asks whenever the file is there.
    void restoredDocumentComparesItsFile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<DiskChange>("notice");
        QTest::newRow("appended to") << "append" << true << DiskChange::ChangedBoth;
        QTest::newRow("replaced by rename") << "rename" << true << DiskChange::ChangedBoth;
        QTest::newRow("untouched") << "nothing" << false << DiskChange::None;
        QTest::newRow("deleted") << "delete" << false << DiskChange::Missing;
        QTest::newRow("copy without a stamp") << "old copy" << true << DiskChange::None;
    }
    // The first session opens r.txt, types and dies with a copy that holds the file's stamp; then
    // the file changes in the way the row names, and a new start restores the copy.
    void restoredDocumentComparesItsFile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asks);
        QFETCH(DiskChange, notice);
        const QString folder = freshFolder();
        QTemporaryDir files;
        const QString path = files.filePath("r.txt");
        writeAll(path, "orig line\n");
        {
            auto crashed = std::make_unique<RecoveryFixture>(folder);
            crashed->logic.startUp(files.path(), path);
            crashed->editor.setSelStart(crashed->editor.textLength());
            // typed is appended to the file's only line, so the copy holds orig line, CR LF,
            // typed.
            crashed->editor.type("typed");
            crashed->recovery().writeNow();
            crashed->recovery().waitForWrites();
            QCOMPARE(RecoveryStore(folder).ids().size(), 1);
        } // killed: the copy stays
        RecoveryStore store(folder);
        // Rewriting the copy with a default FileStamp makes it like an older build's, with nothing
        // to compare the file against.
        if (meanwhile == "old copy") {
            const QString id = store.ids().first();
            RecoveryCopy copy = store.read(id);
            QVERIFY(copy.record.stamp.known && copy.record.stamp.exists);
            copy.record.stamp = FileStamp();
            writeAll(store.filePath(id), RecoveryStore::encode(copy.record, copy.text));
        }
        QByteArray theirs = "orig line\n";
        if (meanwhile == "append") {
            theirs += "colleague change\n";
            writeAll(path, theirs);
        } else if (meanwhile == "rename") {
            theirs = "orig LINE\n"; // same size, and the same time at a coarse clock
            // Both contents are 10 bytes, so the size alone cannot show that a different file now
            // stands at the path.
            writeAll(path + ".new", theirs);
            QVERIFY(::rename(QFile::encodeName(path + ".new").constData(),
                             QFile::encodeName(path).constData()) == 0);
        } else if (meanwhile == "delete") {
            QVERIFY(QFile::remove(path));
        }

        RecoveryFixture f(folder);
        f.ui.messageAnswers = {AnswerYes}; // restore
        f.logic.startUp(f.dir.path(), QString());
        // A deleted file is still restored under its path, and its tab caption says it is missing.
        QCOMPARE(f.captions(), QStringList{meanwhile == "delete" ? "r.txt (missing)" : "r.txt"});
        QCOMPARE(f.editor.text(), QStringLiteral("orig line\r\ntyped"));
        // The bar, at once.
        QCOMPARE(f.logic.diskChanges.notice().change, notice);

        f.ui.messageAnswers = {}; // Escape, or Enter on the default button: No
        const bool saved = f.logic.files.FileSave();
        // Message 0 is the restore question, so a second box means FileSave asked before writing.
        QCOMPARE(f.ui.messages.size(), asks ? 2 : 1);
        if (asks) {
            QCOMPARE(f.ui.messages[1].prompt,
                     path + " has been changed by another program since it was opened. "
                            "Overwrite it?");
            QCOMPARE(f.ui.messages[1].flags, 4 + 48 + 256);
            QVERIFY(!saved);
            QCOMPARE(readAll(path), theirs);
            // Yes writes.
            f.ui.messageAnswers = {AnswerYes};
            QVERIFY(f.logic.files.FileSave());
        } else {
            QVERIFY(saved);
        }
        // The saved file keeps LF breaks, the style recorded in the copy.
        QCOMPARE(readAll(path), QByteArray("orig line\ntyped"));
    }

    // Every document's caret and selection come back with it, the ones not in view when
    // Tavo died as well as the current one.
    void restoredTabsKeepCaretAndSelection_data() {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("caret after the typing at the end") << -1 << 0;
        QTest::newRow("caret inside") << 3 << 0;
        QTest::newRow("selection") << 2 << 5;
    }
    // Two tabs change in the dead session: a.txt with the row's caret or selection, and a new
    // untitled one with its caret at 1.
    void restoredTabsKeepCaretAndSelection() {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        const QString folder = freshFolder();
        QTemporaryDir files;
        const QString aPath = files.filePath("a.txt");
        writeAll(aPath, "first line");
        int start = 0;
        {
            auto crashed = std::make_unique<RecoveryFixture>(folder);
            crashed->logic.startUp(files.path(), aPath);
            crashed->editor.setSelStart(crashed->editor.textLength());
            crashed->editor.type("\r\ntyped at the end");
            // -1 picks the end of the text after the typing, so that row checks a caret at the
            // very end.
            start = selStart < 0 ? crashed->editor.textLength() : selStart;
            crashed->editor.setSelStart(start);
            crashed->editor.setSelLength(selLength);
            crashed->logic.files.FileNew(); // a.txt leaves the view
            crashed->editor.type("new");
            crashed->editor.setSelStart(1);
            crashed->recovery().writeNow();
            crashed->recovery().waitForWrites();
            QCOMPARE(RecoveryStore(folder).ids().size(), 2);
        }
        RecoveryFixture f(folder);
        f.ui.messageAnswers = {AnswerYes};
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.captions(), (QStringList{"Untitled", "a.txt"}));
        // The untitled tab is current after the restore and shows the caret it had, at 1.
        QCOMPARE(f.editor.selStart(), 1);
        // Switching to tab 1 shows a.txt with the caret and selection it had when it left the
        // view.
        f.logic.docs.SwitchToDocument(f.logic.docs.slotOfTab(1));
        QCOMPARE(f.editor.text(), QStringLiteral("first line\r\ntyped at the end"));
        QCOMPARE(f.editor.selStart(), start);
        QCOMPARE(f.editor.selLength(), selLength);
    }

    // The question says why there are copies, and which documents they hold.
    void restoreQuestion_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("question");
        QTest::newRow("left by a crash")
            << QStringList{"s-1", "s-2"} << QStringList{"", "/home/u/a.txt"}
            << "Tavo was not closed properly. Restore the unsaved text of 2 document(s)?\r\n"
               "\r\nUntitled\r\n/home/u/a.txt";
        QTest::newRow("kept at an earlier start")
            << QStringList{"kept-s-1"} << QStringList{"/home/u/a.txt"}
            << "Unsaved text was kept from an earlier session. Restore the unsaved text of 1 "
               "document(s)?\r\n\r\n/home/u/a.txt";
        // One copy that is not kept is enough for the crash wording.
        QTest::newRow("kept, and a crash since")
            << QStringList{"kept-s-1", "t-1"} << QStringList{"/a", "/b"}
            << "Tavo was not closed properly. Restore the unsaved text of 2 document(s)?\r\n"
               "\r\n/a\r\n/b";
        // Twelve copies: the question names the first ten, each after CR LF, and counts the other
        // two as and 2 more.
        QStringList ids, paths;
        QString names;
        for (int i = 1; i <= 12; ++i) {
            ids << QStringLiteral("s-%1").arg(i);
            paths << QStringLiteral("/d%1.txt").arg(i);
            if (i <= 10) names += QStringLiteral("\r\n/d%1.txt").arg(i);
        }
        QTest::newRow("more than ten")
            << ids << paths
            << "Tavo was not closed properly. Restore the unsaved text of 12 document(s)?\r\n" +
                   names + "\r\nand 2 more";
    }
    // RestoreQuestion needs no logic or folder: it builds the text from the copies alone, and an
    // empty path reads Untitled.
    void restoreQuestion() {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, paths);
        QFETCH(QString, question);
        QList<RecoveryCopy> copies;
        for (int i = 0; i < ids.size(); ++i) {
            RecoveryCopy copy;
            copy.ok = true;
            copy.id = ids[i];
            copy.record.path = paths[i];
            copy.record.tabIndex = i;
            copies.append(copy);
        }
        QCOMPARE(CrashRecovery::RestoreQuestion(copies), question);
    }

    // Copies the user kept (No, then No) and a normal close after it: the next start does
    // not blame a crash.
    void keptCopiesAreNotBlamedOnACrash() {
        const QString folder = freshFolder();
        RecoveryRecord record;
        record.path = QStringLiteral("/home/u/notes.txt");
        // A copy written straight to the store, with no session ending, looks to the next start
        // like one a crash left.
        QVERIFY(RecoveryStore(folder)
                    .write(QStringLiteral("old-1"), record, TextSnapshot(QStringLiteral("t")))
                    .ok);
        {
            RecoveryFixture f(folder);
            // No to restoring and then No to removing keeps the copy; endSession then ends this
            // run cleanly.
            f.ui.messageAnswers = {AnswerNo, AnswerNo};
            f.logic.startUp(f.dir.path(), QString());
            QCOMPARE(f.ui.messages.size(), 2);
            QVERIFY(f.ui.messages[0].prompt.startsWith("Tavo was not closed properly."));
            f.recovery().endSession();
        }
        // The kept copy outlives the clean end, unlike the session's own copies in
        // cleanEndsRemoveTheCopy.
        QCOMPARE(RecoveryStore(folder).ids().size(), 1);
        RecoveryFixture f(folder);
        f.ui.messageAnswers = {AnswerYes};
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt,
                 QStringLiteral("Unsaved text was kept from an earlier session. Restore the "
                                "unsaved text of 1 document(s)?\r\n\r\n/home/u/notes.txt"));
        QCOMPARE(f.captions(), QStringList{"notes.txt"});
        QCOMPARE(f.editor.text(), QStringLiteral("t"));
    }

    void restoreAnswers_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("kept");
        // No leads to a second box asking to remove the text for good, where Yes removes the copy
        // and No keeps it; Escape, answer 0, on the first box asks nothing more and keeps it.
        QTest::newRow("No, sure") << QList<int>{AnswerNo, AnswerYes} << 2 << false;
        QTest::newRow("No, not sure") << QList<int>{AnswerNo, AnswerNo} << 2 << true;
        QTest::newRow("Escape") << QList<int>{0} << 1 << true;
    }
    void restoreAnswers() {
        QFETCH(QList<int>, answers);
        QFETCH(int, boxes);
        QFETCH(bool, kept);
        const QString folder = freshFolder();
        RecoveryStore store(folder);
        // An empty record stands for an untitled document.
        QVERIFY(store.write(QStringLiteral("old-1"), {}, TextSnapshot(QStringLiteral("t"))).ok);
        RecoveryFixture f(folder);
        f.ui.messageAnswers = answers;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.ui.messages.size(), boxes);
        // Regression: the question that destroys the text had Yes as its default.
        if (boxes == 2) {
            QCOMPARE(f.ui.messages[1].prompt,
                     QStringLiteral("Remove the unsaved text of 1 document(s) for good?"));
            // The remove question uses the same flags as the overwrite question in
            // restoredDocumentComparesItsFile.
            QCOMPARE(f.ui.messages[1].flags, 4 + 48 + 256);
        }
        // No answer restores anything, so only a new untitled tab is open.
        QCOMPARE(f.captions(), QStringList{"Untitled"});
        QCOMPARE(store.ids().size(), kept ? 1 : 0);
    }

    void settingOffKeepsNoCopies() {
        RecoveryFixture f(freshFolder());
        RecoveryStore(f.recovery().folder())
            .write(QStringLiteral("old-1"), {}, TextSnapshot(QStringLiteral("t")));
        // The option is written before startUp so that the start reads it: no offer, no timer, and
        // writeNow leaves the old copy as the only file.
        Settings(f.registry).setOption(Settings::KeepRecoveryCopies, false);
        f.logic.startUp(f.dir.path(), QString());
        QVERIFY(f.ui.messages.isEmpty()); // nothing offered either
        f.editor.type("x");
        QVERIFY(!f.recovery().isScheduled());
        f.recovery().writeNow();
        f.recovery().waitForWrites();
        QCOMPARE(RecoveryStore(f.recovery().folder()).ids(), QStringList{"old-1"});
    }

    void settingOnByDefault() {
        LogicFixture f;
        // A fresh registry has the option on; once LoadOptions has run and a folder is set,
        // recovery is active.
        QVERIFY(Settings(f.registry).option(Settings::KeepRecoveryCopies));
        f.logic.LoadOptions();
        f.logic.recovery.setFolder(f.path("r"));
        QVERIFY(f.logic.recovery.isActive());
    }

    void writeFailureShownOnce() {
        // A plain file where a folder is expected makes every attempt to create the store folder
        // beneath it fail.
        const QString blocker = m_dir.filePath("not-a-folder");
        writeAll(blocker, "x");
        RecoveryFixture f(blocker + QStringLiteral("/recovery"));
        f.logic.startUp(f.dir.path(), QString());
        // The spy starts after startUp, so only notices from the three writes are counted.
        QSignalSpy notices(&f.logic.status, &StatusPanels::notice);
        for (const char* key : {"a", "b", "c"}) {
            f.editor.type(QString::fromLatin1(key));
            f.recovery().writeNow();
            f.recovery().waitForWrites();
        }
        // Three failed writes give a single notice on the status panel.
        QCOMPARE(notices.size(), 1);
        QVERIFY(f.logic.status.lastNotice().startsWith(
            QStringLiteral("Unsaved text could not be kept for recovery: ")));
        QVERIFY(f.ui.messages.isEmpty()); // no box in the way of the typing
    }
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
