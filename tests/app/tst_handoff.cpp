// Two real Tavo processes: the second start hands its files to the first and ends
// without a window of its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestHandOff : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    QString tavo() const { return QDir(qEnvironmentVariable("TAVO_BIN_DIR")).filePath("tavo"); }

    // Each process sees only the test's own folders: settings, data and the channel.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", m_home.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    QString recentFile(int entry) const {
        QSettings ini(m_home.filePath("config/Oskarn/Tavo.ini"), QSettings::IniFormat);
        return ini.value(QString("SOFTWARE/Oskarn/Tavo/MRU%1").arg(entry)).toString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        QVERIFY(QFile::exists(tavo()));
        QDir().mkpath(m_home.filePath("run"));
        QFile::setPermissions(m_home.filePath("run"), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
        QDir(m_home.path()).mkpath("work dir");
        for (const char* name : {"first.txt", "work dir/second one.txt", "third.txt"}) {
            QFile f(m_home.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
    }

    void secondStartHandsOverItsFiles() {
        QProcess first;
        first.setProcessEnvironment(environment());
        first.setWorkingDirectory(m_home.path());
        first.start(tavo(), {"first.txt"});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), m_home.filePath("first.txt"), 20000);

        // Relative names resolve against the second start's own folder.
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(m_home.filePath("work dir"));
        second.start(tavo(), {"second one.txt", m_home.filePath("third.txt")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), m_home.filePath("third.txt"), 20000);
        QCOMPARE(recentFile(2), m_home.filePath("work dir/second one.txt"));
        QCOMPARE(recentFile(3), m_home.filePath("first.txt"));
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished();
    }

    // After the first instance died without cleaning up, a new start runs normally.
    void startAfterCrash() {
        QProcess again;
        again.setProcessEnvironment(environment());
        again.setWorkingDirectory(m_home.path());
        again.start(tavo(), {"first.txt"});
        QVERIFY(again.waitForStarted());
        QTest::qWait(3500); // longer than a second start keeps trying to reach a running one
        QCOMPARE(again.state(), QProcess::Running); // it did not hand off to a dead process
        again.kill();
        again.waitForFinished();
    }

    // --help and --version print and end at once, with no display to open and without
    // handing anything to the running Tavo; after "--", "--help" is a file to open.
    void helpAndVersionNeedNoWindow() {
        QProcess first;
        first.setProcessEnvironment(environment());
        first.setWorkingDirectory(m_home.path());
        first.start(tavo(), {"first.txt"});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), m_home.filePath("first.txt"), 20000);

        QProcessEnvironment noDisplay = environment();
        noDisplay.insert("QT_QPA_PLATFORM", "xcb"); // would abort without a display
        noDisplay.remove("DISPLAY");
        noDisplay.remove("WAYLAND_DISPLAY");
        for (const QStringList& args :
             {QStringList{"--help"}, QStringList{"-h", "third.txt"}, QStringList{"--version"}}) {
            QProcess p;
            p.setProcessEnvironment(noDisplay);
            p.setWorkingDirectory(m_home.path());
            p.start(tavo(), args);
            QVERIFY(p.waitForFinished(20000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            const QByteArray out = p.readAllStandardOutput();
            QVERIFY2(out.startsWith(args.first() == "--version" ? "tavo " : "Usage: tavo"),
                     out.constData());
        }

        QFile named(m_home.filePath("--help"));
        QVERIFY(named.open(QIODevice::WriteOnly));
        named.close();
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(m_home.path());
        second.start(tavo(), {"--", "--help"});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(recentFile(1), m_home.filePath("--help"), 20000);
        QCOMPARE(recentFile(2), m_home.filePath("first.txt")); // third.txt was never opened

        QProcess unknown;
        unknown.setProcessEnvironment(environment());
        unknown.start(tavo(), {"--bogus"});
        QVERIFY(unknown.waitForFinished(20000));
        QCOMPARE(unknown.exitCode(), 2);
        QVERIFY(unknown.readAllStandardError().contains("--bogus"));

        first.kill();
        first.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestHandOff)
#include "tst_handoff.moc"
