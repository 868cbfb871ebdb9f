// A document's save as the window makes it: an in-place rewrite announced in the journal
// with the new text's recovery copy, what the next start does with a save that a kill cut
// short, and what Save says when the file is read-only or changes while it is written.
#include "LogicFixture.h"
#include "core/InputMessageBox.h"
#include "core/RecoveryStore.h"
#include "core/SafeFile.h"
#include "core/SaveJournal.h"
#include "shell/CrashRecovery.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavo;

namespace {

// The logic with its recovery copies and save journal in `folder`.
struct JournalFixture : LogicFixture {
    QString folder;
    explicit JournalFixture(const QString& stateFolder) : folder(stateFolder) {
        logic.recovery.setFolder(folder);
        logic.recovery.setDelays(20, 1000);
        logic.files.setJournalFolder(folder);
    }
    // A second name for the file, so that a save rewrites it in place.
    void linkTo(const QString& name) const {
        QVERIFY(::link(QFile::encodeName(path(name)).constData(),
                       QFile::encodeName(path(name + ".link")).constData()) == 0);
    }
};

// What the journal and the recovery copies held when the rewrite wrote its first byte.
struct SeenAtRewrite {
    int entries = -1;
    QString copyText;
};
SeenAtRewrite g_seen;
QString g_folder;
QString g_target;
bool g_done = false; // a stand-in's one-time act is done
int lookAtFirstTruncate(const char* what) {
    if (qstrcmp(what, "truncate") != 0 || g_seen.entries >= 0) return 0;
    const QList<SaveJournal::Entry> entries = SaveJournal(g_folder).entries();
    g_seen.entries = int(entries.size());
    if (!entries.isEmpty()) {
        const RecoveryCopy copy = RecoveryStore(g_folder).read(entries.first().recoveryId);
        g_seen.copyText = copy.text;
    }
    return 0;
}

} // namespace

class TestSaveJournal : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString freshFolder() {
        static int n = 0;
        return m_dir.filePath(QStringLiteral("state%1").arg(++n));
    }

private slots:
    void cleanup() { SafeFile::setCalls({}); }

    // Before the first byte of an in-place rewrite, the journal names the file and the
    // recovery copy holds the text being saved; once it is done, neither is left.
    void inPlaceSaveIsAnnouncedFirst() {
        JournalFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("a.txt", "one\ntwo\n"));
        f.linkTo("a.txt");
        f.editor.setSelStart(f.editor.textLength());
        f.editor.type("three"); // saved at once: no copy was due yet
        g_seen = {};
        g_folder = f.folder;
        SafeFile::setCalls({nullptr, nullptr, lookAtFirstTruncate});
        QVERIFY(f.logic.files.FileSave());
        SafeFile::setCalls({});
        QCOMPARE(g_seen.entries, 1);
        QCOMPARE(g_seen.copyText, QStringLiteral("one\r\ntwo\r\nthree"));
        QCOMPARE(f.read("a.txt.link"), QByteArray("one\ntwo\nthree"));
        // Gone before the save reported success: nothing to wait for.
        QVERIFY(SaveJournal(f.folder).entries().isEmpty());
        QVERIFY(RecoveryStore(f.folder).ids().isEmpty());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"a.txt", "a.txt.link"}));
    }

    // Regression: a kill right after a save could leave the recovery copy, whose removal
    // was still queued, so the next start offered text that was saved.
    void savedDocumentsCopyIsGoneWhenSaveReturns() {
        JournalFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("a.txt", QByteArray(1 << 20, 'a')));
        f.editor.type("x");
        f.logic.recovery.writeNow();
        QVERIFY(f.logic.files.FileSave());
        // No waiting for the worker here: that is what a kill would not do.
        QVERIFY(RecoveryStore(f.folder).ids().isEmpty());
    }

    // A copy whose text its file holds already (its save was done, the kill came before
    // the copy went) is removed, not offered.
    void copyOfASavedTextIsNotOffered() {
        const QString folder = freshFolder();
        QTemporaryDir files;
        const QString path = files.filePath("a.txt");
        QFile f1(path);
        QVERIFY(f1.open(QIODevice::WriteOnly));
        f1.write("saved\ntext");
        f1.close();
        RecoveryRecord record;
        record.path = path;
        record.format = {TextEncoding::Utf8, LineBreakStyle::Lf};
        QVERIFY(RecoveryStore(folder).write("stale-1", record, QStringLiteral("saved\r\ntext")).ok);
        record.path = files.filePath("b.txt");
        QVERIFY(RecoveryStore(folder).write("live-1", record, QStringLiteral("unsaved")).ok);

        JournalFixture f(folder);
        f.ui.messageAnswers = {AnswerYes};
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.contains("1 document(s)"));
        QVERIFY(!f.ui.messages[0].prompt.contains("a.txt"));
        QCOMPARE(RecoveryStore(folder).ids(), QStringList{"live-1"});
    }

    // What a start does with an entry, by what the file holds: a damaged file is named, its
    // new text opened as a changed document and its old text kept as "<name>.bak"; a whole
    // one is cleaned up without a word (an unsaved text's copy is then offered as usual).
    void startFindsACutShortSave_data() {
        QTest::addColumn<QByteArray>("fileHolds");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("copyOffered");
        QTest::newRow("damaged") << QByteArray("NEW TEXT, AND Mold text") << true << false;
        QTest::newRow("old text") << QByteArray("old text") << false << true;
        QTest::newRow("new text") << QByteArray("NEW TEXT, AND MORE") << false << false;
    }
    void startFindsACutShortSave() {
        QFETCH(QByteArray, fileHolds);
        QFETCH(bool, announced);
        QFETCH(bool, copyOffered);
        const QString folder = freshFolder();
        QTemporaryDir files;
        const QString path = files.filePath("a.txt");
        const QString safety = files.filePath(SafeFile::safetyPrefix("a.txt") + "Abc123");
        for (const auto& [name, bytes] :
             {std::pair{path, fileHolds}, std::pair{safety, QByteArray("old text")}}) {
            QFile out(name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        RecoveryRecord record;
        record.path = path;
        record.format = {TextEncoding::Utf8, LineBreakStyle::None};
        QVERIFY(
            RecoveryStore(folder).write("copy-1", record, QStringLiteral("NEW TEXT, AND MORE")).ok);
        QVERIFY(!SaveJournal(folder).add({QString(), path, safety, "copy-1"}).isEmpty());

        JournalFixture f(folder);
        f.ui.messageAnswers = announced ? QList<int>{AnswerOk} : QList<int>{AnswerNo, AnswerNo};
        f.logic.startUp(f.dir.path(), QString());
        QVERIFY(SaveJournal(folder).entries().isEmpty());
        QVERIFY(!QFile::exists(safety));
        const bool opened = f.captions().contains("a.txt");
        if (announced) {
            QCOMPARE(f.ui.messages.size(), 1);
            const QString text = f.ui.messages[0].prompt;
            QVERIFY2(text.contains(path) && text.contains("cut short") &&
                         text.contains(path + ".bak"),
                     qPrintable(text));
            QVERIFY(opened);
            QCOMPARE(f.editor.text(), QStringLiteral("NEW TEXT, AND MORE"));
            QVERIFY(f.logic.docs.IsCurrentChanged());
            QFile bak(path + ".bak");
            QVERIFY(bak.open(QIODevice::ReadOnly));
            QCOMPARE(bak.readAll(), QByteArray("old text"));
            // Save mends the file without asking about "another program".
            QVERIFY(f.logic.files.FileSave());
            QCOMPARE(f.ui.messages.size(), 1);
            QFile mended(path);
            QVERIFY(mended.open(QIODevice::ReadOnly));
            QCOMPARE(mended.readAll(), QByteArray("NEW TEXT, AND MORE"));
        } else {
            QVERIFY(!opened);
            QVERIFY(!QFile::exists(path + ".bak"));
            QCOMPARE(f.ui.messages.size(), copyOffered ? 2 : 0); // the question, then "for good?"
            if (copyOffered) QVERIFY(f.ui.messages[0].prompt.contains("Restore"));
            QCOMPARE(RecoveryStore(folder).ids().size(), copyOffered ? 1 : 0);
        }
    }

    // Regression: a read-only file (0444) was replaced without a word where its folder was
    // writable.
    void readOnlyFileIsNotSaved() {
        JournalFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        const QString path = f.write("a.txt", "old");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        f.logic.files.OpenFile(path);
        f.editor.type("new ");
        QVERIFY(!f.logic.files.FileSave());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.startsWith("Can't save file: " + path));
        QVERIFY(f.logic.docs.IsCurrentChanged());
        QCOMPARE(f.read("a.txt"), QByteArray("old"));
        // Save As to another name works.
        f.ui.fileAnswers = {f.path("b.txt")};
        f.logic.files.SaveAs();
        QCOMPARE(f.read("b.txt"), QByteArray("new old"));
    }

    // Another program writes the file while Tavo saves it: the Overwrite question, No by
    // default; No leaves their text and the document changed, Yes saves over it.
    void changeDuringSaveAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(AnswerNo);
        QTest::newRow("Yes") << int(AnswerYes);
    }
    void changeDuringSaveAsksFirst() {
        QFETCH(int, answer);
        JournalFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        g_target = f.write("a.txt", "old");
        f.logic.files.OpenFile(g_target);
        f.editor.type("mine ");
        g_done = false;
        SafeFile::setCalls({nullptr, nullptr, [](const char* what) -> int {
                                if (g_done || qstrcmp(what, "sync") != 0) return 0;
                                g_done = true;
                                QFile other(g_target);
                                other.open(QIODevice::WriteOnly | QIODevice::Truncate);
                                other.write("theirs, written during the save");
                                return 0;
                            }});
        f.ui.messageAnswers = {answer};
        const bool saved = f.logic.files.FileSave();
        SafeFile::setCalls({});
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.contains("Overwrite it?"));
        QCOMPARE(f.ui.messages[0].flags, 4 + 48 + 256);
        QCOMPARE(saved, answer == AnswerYes);
        QCOMPARE(f.read("a.txt"), answer == AnswerYes
                                      ? QByteArray("mine old")
                                      : QByteArray("theirs, written during the save"));
        QCOMPARE(f.logic.docs.IsCurrentChanged(), answer != AnswerYes);
    }

    // Regression: after an in-place save failed and the old bytes were put back, the bar
    // said the file had been changed by another program.
    void failedInPlaceSaveBlamesNoOtherProgram() {
        JournalFixture f(freshFolder());
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("a.txt", "old text"));
        f.linkTo("a.txt");
        f.editor.type("new ");
        // The disk is full when the rewrite ends; the old bytes go back.
        g_done = false;
        SafeFile::setCalls({nullptr, nullptr, [](const char* what) -> int {
                                if (g_done || qstrcmp(what, "truncate") != 0) return 0;
                                g_done = true;
                                return ENOSPC;
                            }});
        QVERIFY(!f.logic.files.FileSave());
        SafeFile::setCalls({});
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messages[0].prompt.contains("old text is back"),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.read("a.txt"), QByteArray("old text"));
        f.logic.diskChanges.check();
        QCOMPARE(f.logic.diskChanges.notice().change, DiskChange::None);
        QVERIFY(SaveJournal(f.folder).entries().isEmpty());
        QVERIFY(f.logic.docs.IsCurrentChanged());
    }
};

QTEST_GUILESS_MAIN(TestSaveJournal)
#include "tst_savejournal.moc"
