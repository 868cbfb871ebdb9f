// Crash recovery end to end: a real Tavo window is typed into and killed with SIGKILL, and
// the next start brings its unsaved text back.
//
// The window that gets killed runs in a child process: this test program started again
// with --session-to-kill. It builds the main window the way main() does (the lock, the
// settings and the recovery folder from the environment, all pointed at a temporary HOME),
// types with QTest into the real editor, waits until the copies are on disk and then
// waits to be killed. Typing needs QTest in the process that owns the window (there is no
// input injection offscreen), and the restart has to answer its box the same way, so the
// restart runs in this process; the real `tavo` binary is started for the part only it can
// show: a second start that hands its files over never touches the copies.
#include "WhenModal.h"
#include "app/LocalInstanceChannel.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmMsgBox.h"
#include "app/frmSaveChanges.h"
#include "core/RecoveryStore.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace tavo;

namespace {

const QByteArray FileBytes("first line\nsecond"); // LF breaks: CR LF inside the program
const QString FileText = QStringLiteral("first line\r\nsecond typed");
const QString UntitledText = QStringLiteral("untitled text\r\nsecond line");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The session that is killed: types into a file-backed tab and an untitled one, then waits
// until both copies are on disk, says "ready" and runs until it is killed.
int sessionToKill(const QString& file) {
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setOrganizationName(QStringLiteral("Oskarn"));
    LocalInstanceChannel channel;
    if (!channel.tryBecomePrimary()) return 3;
    Registry registry;
    frmMain window(registry);
    window.logic().recovery.setFolder(RecoveryStore::defaultFolder());
    window.startUp(QDir::currentPath(), file);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 4;
    QsciScintilla* view = window.editor().widget();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, " typed");
    window.menus().mnuFileNew->trigger();
    QTest::keyClicks(view, "untitled text");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "second line");

    const RecoveryStore store(RecoveryStore::defaultFolder());
    const bool written = QTest::qWaitFor(
        [&store] {
            QStringList texts;
            for (const QString& id : store.ids())
                texts << store.read(id).text;
            texts.sort();
            return texts == QStringList{FileText, UntitledText};
        },
        60000);
    if (!written) return 5;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QApplication::exec();
}

// A temporary HOME with its own configuration, data, state and runtime folders.
struct Home {
    QTemporaryDir dir;
    QString run = dir.filePath(QStringLiteral("run"));
    QString state = dir.filePath(QStringLiteral("state"));
    QString recovery = state + QStringLiteral("/tavo/recovery");

    Home() {
        QDir().mkpath(run);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), state);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    QString file(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return dir.filePath(name);
    }
    QStringList recoveryFiles() const {
        return QDir(recovery).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private slots:
    void killedSessionComesBack() {
        Home home;
        const QString file = home.file(QStringLiteral("notes.txt"), FileBytes);

        QProcess session;
        session.setProcessEnvironment(home.environment());
        session.setWorkingDirectory(home.dir.path());
        session.start(QCoreApplication::applicationFilePath(), {"--session-to-kill", file});
        QVERIFY(session.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += session.readAllStandardOutput()).contains("ready") ||
                                     session.state() == QProcess::NotRunning,
                                 90000);
        QVERIFY2(said.contains("ready"), qPrintable(QString::number(session.exitCode())));
        session.kill(); // SIGKILL: nothing of the program runs any more
        QVERIFY(session.waitForFinished());
        QCOMPARE(session.exitStatus(), QProcess::CrashExit);
        QCOMPARE(home.recoveryFiles().size(), 2);
        QCOMPARE(readAll(file), FileBytes);

        // The next start, with the lock free again.
        Registry registry(home.dir.filePath(QStringLiteral("config/Oskarn/Tavo.ini")));
        frmMain window(registry);
        window.logic().recovery.setFolder(home.recovery);
        QString prompt;
        whenModal<frmMsgBox>([&prompt](frmMsgBox* box) {
            prompt = box->findChild<QLabel*>(QStringLiteral("lbText"))->text();
            QTest::keyClick(box, Qt::Key_Return); // Yes
        });
        window.startUp(home.dir.path(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(prompt, QStringLiteral("Tavo was not closed properly. Restore the unsaved text "
                                        "of 2 document(s)?\n\nUntitled\n") +
                             QDir::toNativeSeparators(file));

        DocumentClsHandler& docs = window.logic().docs;
        QCOMPARE(window.tabBar()->count(), 2);
        QCOMPARE(window.tabBar()->tabText(0), QStringLiteral("Untitled"));
        QCOMPARE(window.tabBar()->tabText(1), QStringLiteral("notes.txt"));
        QCOMPARE(window.editor().text(), UntitledText);
        QCOMPARE(window.panel(1)->text(), QStringLiteral("X"));
        const clsDocument& notes = docs.doc(docs.slotOfTab(1));
        QCOMPARE(notes.docText.toString(), FileText);
        QCOMPARE(notes.docFileNameFull, file);
        QVERIFY(notes.docTextChanged);
        QVERIFY(notes.docFormat.lineBreaks == LineBreakStyle::Lf);
        QVERIFY(docs.doc(docs.slotOfTab(0)).docTextChanged);
        QCOMPARE(readAll(file), FileBytes); // untouched until saved
        // The tab that was not in view comes back with its caret after the typing.
        QCOMPARE(window.editor().selStart(), int(UntitledText.size()));
        window.tabBar()->setCurrentIndex(1);
        QCOMPARE(docs.currentSlot(), docs.slotOfTab(1));
        QCOMPARE(window.editor().selStart(), int(FileText.size()));
        QCOMPARE(window.editor().selLength(), 0);

        // A normal exit, the changes dropped: nothing is left behind.
        whenModal<frmSaveChanges>([](frmSaveChanges* list) {
            for (QPushButton* button : list->findChildren<QPushButton*>())
                if (button->text().remove(QLatin1Char('&')) == QLatin1String("No")) button->click();
        });
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(home.recoveryFiles(), QStringList());
        QCOMPARE(readAll(file), FileBytes);
    }

    // Only the instance that holds the lock looks at the copies: a second start hands its
    // file over and leaves them, damaged ones and leftovers included, exactly as they were.
    void handOffLeavesCopiesAlone() {
        Home home;
        const RecoveryStore store(home.recovery);
        QVERIFY(store.write(QStringLiteral("old-1"), {}, QStringLiteral("kept")).ok);
        const QString damaged = store.filePath(QStringLiteral("old-2"));
        QFile(damaged).open(QIODevice::WriteOnly);
        const QString leftover =
            store.filePath(QStringLiteral("old-1")) + QStringLiteral(".tavo-save.Ab12Cd");
        QFile(leftover).open(QIODevice::WriteOnly);
        const QStringList before = home.recoveryFiles();
        QCOMPARE(before.size(), 3);

        LocalInstanceChannel primary(LocalInstanceChannel::defaultName(), home.run);
        QVERIFY(primary.tryBecomePrimary());
        QStringList received;
        connect(&primary, &InstanceChannel::received, this,
                [&received](const HandOff& h) { received << h.commandLine; });

        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.setWorkingDirectory(home.dir.path());
        second.start(QDir(qEnvironmentVariable("TAVO_BIN_DIR")).filePath(QStringLiteral("tavo")),
                     {home.file(QStringLiteral("b.txt"), "b")});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(home.recoveryFiles(), before);
        QCOMPARE(store.read(QStringLiteral("old-1")).text, QStringLiteral("kept"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--session-to-kill") == 0)
        return sessionToKill(QString::fromLocal8Bit(argv[2]));
    TestCrashRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashrecovery.moc"
