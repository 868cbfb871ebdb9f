#include <QtTest>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QtEndian>

#include <chrono>
#include <thread>

#include "app/LocalInstanceChannel.h"

using namespace tavo;

namespace {

QByteArray frame(const QByteArray& message) {
    char header[4];
    qToBigEndian(quint32(message.size()), header);
    return QByteArray(header, 4) + message;
}

// A process id that belonged to a process that has ended.
qint64 deadProcessId() {
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted()) return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    // Each test gets a channel name of its own, so nothing carries over between tests.
    QString newName() { return QStringLiteral("tavo-test-%1").arg(++m_count); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void secondStartHandsOver() {
        const QString name = newName();
        LocalInstanceChannel first(name, m_dir.path());
        QVERIFY(first.tryBecomePrimary());
        QVERIFY(first.isListening());
        QList<HandOff> got;
        connect(&first, &InstanceChannel::received, this,
                [&got](const HandOff& handOff) { got.append(handOff); });

        LocalInstanceChannel second(name, m_dir.path());
        QVERIFY(!second.tryBecomePrimary());
        QVERIFY(!second.isListening());
        const HandOff sent{QStringLiteral("/home/zoë/My Documents"),
                           QStringLiteral("\"/tmp/a b.txt\" \"C:\\x\\ü.txt\" 日本 \"\"")};
        QVERIFY(second.sendToPrimary(sent));
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got.first(), sent);

        // An empty command line is a hand-off too: it brings the window to the front.
        QVERIFY(second.sendToPrimary(HandOff{QStringLiteral("/"), QString()}));
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(got.last(), (HandOff{QStringLiteral("/"), QString()}));
    }

    // When the running instance ends, the next start becomes the running one.
    void primaryEnds() {
        const QString name = newName();
        auto first = std::make_unique<LocalInstanceChannel>(name, m_dir.path());
        QVERIFY(first->tryBecomePrimary());
        const QString lockPath = first->lockPath();
        const QString socketPath = first->socketPath();
        QVERIFY(QFileInfo::exists(lockPath) && QFileInfo::exists(socketPath));
        first.reset();
        QVERIFY(!QFileInfo::exists(lockPath) && !QFileInfo::exists(socketPath));
        LocalInstanceChannel next(name, m_dir.path());
        QVERIFY(next.tryBecomePrimary());
        QVERIFY(next.isListening());
    }

    // A crashed instance leaves its lock file and its socket file behind.
    void crashLeftovers() {
        const QString name = newName();
        LocalInstanceChannel channel(name, m_dir.path());

        // Write the lock exactly as QLockFile does, but naming a process that has ended.
        QByteArray content;
        {
            QLockFile probe(m_dir.filePath("probe.lock"));
            QVERIFY(probe.tryLock(0));
            QFile file(m_dir.filePath("probe.lock"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            content = file.readAll();
        }
        const qint64 dead = deadProcessId();
        QVERIFY(dead > 0);
        content = QByteArray::number(dead) + content.mid(content.indexOf('\n'));
        QFile lock(channel.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(content);
        lock.close();
        QFile socketFile(channel.socketPath());
        QVERIFY(socketFile.open(QIODevice::WriteOnly));
        socketFile.close();

        QVERIFY(channel.tryBecomePrimary());
        QVERIFY(channel.isListening());

        // And it really receives.
        QList<HandOff> got;
        connect(&channel, &InstanceChannel::received, this,
                [&got](const HandOff& handOff) { got.append(handOff); });
        LocalInstanceChannel second(name, m_dir.path());
        QVERIFY(!second.tryBecomePrimary());
        QVERIFY(second.sendToPrimary({QStringLiteral("/tmp"), QStringLiteral("a.txt")}));
        QTRY_COMPARE(got.size(), 1);
    }

    // A lock file holding no process at all (cut short by a crash) blocks nobody.
    void emptyOldLockFile() {
        const QString name = newName();
        LocalInstanceChannel channel(name, m_dir.path());
        QFile lock(channel.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
        lock.close();
        QVERIFY(channel.tryBecomePrimary());
        QVERIFY(channel.isListening());
    }

    // Regression: an empty lock file younger than five seconds (a first start still setting
    // up, or one that crashed at once) made a new start give up and drop its files.
    void youngEmptyLockFileIsWaitedFor() {
        const QString name = newName();
        LocalInstanceChannel channel(name, m_dir.path());
        QFile lock(channel.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-4),
                                 QFileDevice::FileModificationTime));
        lock.close();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(channel.tryBecomePrimary()); // once the file is old enough to be a leftover
        QVERIFY(channel.isListening());
        QVERIFY(timer.elapsed() >= 500);
    }

    // An empty lock file that its first start fills in while this start waits: hand over.
    void lockFilledInWhileWaiting() {
        const QString name = newName();
        LocalInstanceChannel second(name, m_dir.path());
        QByteArray content; // a lock exactly as QLockFile writes it, for a live process below
        {
            QLockFile probe(m_dir.filePath("probe2.lock"));
            QVERIFY(probe.tryLock(0));
            QFile file(m_dir.filePath("probe2.lock"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            content = file.readAll();
        }
        QFile lock(second.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        // The "first start" (this process, as the lock names it) fills the lock in a second
        // later.
        std::thread first([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            QFile filled(second.lockPath());
            if (filled.open(QIODevice::WriteOnly)) filled.write(content);
        });
        QElapsedTimer timer;
        timer.start();
        const bool primary = second.tryBecomePrimary();
        first.join();
        QVERIFY(!primary);
        QVERIFY(timer.elapsed() >= 800);
        QFile::remove(second.lockPath());
    }

    // Regression: any number of local clients could connect and hold buffers.
    void pendingConnectionsAreLimited() {
        const QString name = newName();
        LocalInstanceChannel channel(name, m_dir.path());
        QVERIFY(channel.tryBecomePrimary());
        QList<QLocalSocket*> clients;
        for (int i = 0; i < 40; ++i) {
            auto* client = new QLocalSocket(this);
            client->connectToServer(channel.socketPath());
            clients.append(client);
        }
        QTest::qWait(500);
        QVERIFY(channel.pendingConnectionCount() > 0);
        QVERIFY(channel.pendingConnectionCount() <= 16);
        qDeleteAll(clients);
    }

    void nobodyListening() {
        LocalInstanceChannel lonely(newName(), m_dir.path());
        QVERIFY(!lonely.sendToPrimary({QStringLiteral("/"), QStringLiteral("a.txt")}));
    }

    // Without a usable folder there is no channel, and Tavo runs on its own.
    void noFolderRunsStandalone() {
        QFile blocker(m_dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LocalInstanceChannel channel(newName(), m_dir.filePath("not-a-folder/sub"));
        QVERIFY(channel.tryBecomePrimary());
        QVERIFY(!channel.isListening());
    }

    void tooLargeToSend() {
        const QString name = newName();
        LocalInstanceChannel first(name, m_dir.path());
        QVERIFY(first.tryBecomePrimary());
        LocalInstanceChannel second(name, m_dir.path());
        QVERIFY(!second.sendToPrimary(
            {QStringLiteral("/"), QString(HandOff::MaxMessageSize, QLatin1Char('x'))}));
    }

    void serialisation_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const QByteArray good = HandOff{QStringLiteral("/tmp"), QStringLiteral("ä")}.toBytes();
        QTest::newRow("good") << good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("wrong tag") << QByteArray("XXXX") + good.mid(4) << false;
        QTest::newRow("cut short") << good.chopped(1) << false;
        QTest::newRow("extra byte") << good + 'x' << false;
        QTest::newRow("field longer than the message")
            << QByteArray("TVH1\x7f\xff\xff\xff", 8) << false;
        QByteArray badUtf8 = good;
        badUtf8[badUtf8.size() - 1] = char(0xFF);
        QTest::newRow("invalid UTF-8") << badUtf8 << false;
    }
    void serialisation() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const std::optional<HandOff> handOff = HandOff::fromBytes(bytes);
        QCOMPARE(handOff.has_value(), valid);
        if (valid) QCOMPARE(handOff->toBytes(), bytes);
    }

    // Whatever another process writes to the socket, only whole, well-formed hand-offs
    // arrive, and the channel keeps working.
    void malformedInput() {
        const QString name = newName();
        LocalInstanceChannel primary(name, m_dir.path());
        QVERIFY(primary.tryBecomePrimary());
        QList<HandOff> got;
        connect(&primary, &InstanceChannel::received, this,
                [&got](const HandOff& handOff) { got.append(handOff); });

        const QByteArray valid = HandOff{QStringLiteral("/"), QStringLiteral("x")}.toBytes();
        QByteArray badUtf8 = valid;
        badUtf8[badUtf8.size() - 1] = char(0xFF);
        const QList<QByteArray> rejected{
            QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(64, 'x'), // claims 2 GB
            frame(QByteArray(HandOff::MaxMessageSize + 1, 'x')),     // one byte too many
            frame(QByteArray(HandOff::MaxMessageSize, 'x')),         // allowed size, not a hand-off
            QByteArray(3 * HandOff::MaxMessageSize / 2, '\0'),       // a stream of zeros
            frame("garbage"),
            frame(badUtf8),
            frame(valid) + "trailing",
        };
        for (const QByteArray& bytes : rejected) {
            QLocalSocket socket;
            socket.connectToServer(primary.socketPath());
            QVERIFY(socket.waitForConnected(5000));
            socket.write(bytes);
            // The primary closes the connection once it has seen enough.
            QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 20000);
        }
        {
            // Half a hand-off, then the sender goes away.
            QLocalSocket socket;
            socket.connectToServer(primary.socketPath());
            QVERIFY(socket.waitForConnected(5000));
            socket.write(frame(valid).chopped(3));
            QVERIFY(socket.waitForBytesWritten(5000));
            socket.disconnectFromServer();
        }
        {
            // A hand-off written a byte at a time still arrives whole.
            QLocalSocket socket;
            socket.connectToServer(primary.socketPath());
            QVERIFY(socket.waitForConnected(5000));
            for (char byte : frame(valid)) {
                socket.write(&byte, 1);
                QVERIFY(socket.waitForBytesWritten(5000));
                QCoreApplication::processEvents();
            }
            QTRY_COMPARE(got.size(), 1);
            QCOMPARE(got.first(), (HandOff{QStringLiteral("/"), QStringLiteral("x")}));
        }
        LocalInstanceChannel second(name, m_dir.path());
        QVERIFY(second.sendToPrimary({QStringLiteral("/home"), QStringLiteral("last")}));
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(got.last().commandLine, QStringLiteral("last"));
        QCoreApplication::processEvents();
        QCOMPARE(got.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
