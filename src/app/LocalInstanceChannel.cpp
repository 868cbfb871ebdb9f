#include "app/LocalInstanceChannel.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace tavo {

namespace {

// A frame is the message size as 4 bytes, big-endian, followed by the message.
constexpr qsizetype FrameHeader = 4;
// A connection that stays silent this long is closed: a hand-off is written at once.
constexpr int IdleTimeoutMs = 10000;
// A running instance may still be setting up its socket: a second start retries for a few
// seconds.
constexpr int ConnectAttempts = 50;
constexpr int ConnectRetryDelayMs = 100;
constexpr int WriteTimeoutMs = 5000;
constexpr qint64 UnreadableLockAgeMs = 5000;
constexpr int LockRetryDelayMs = 100;
// Connections that have not delivered their hand-off yet; more are refused at once, so a
// misbehaving local client cannot make this process hold more than this many frames.
constexpr int MaxPendingConnections = 16;

} // namespace

LocalInstanceChannel::LocalInstanceChannel(QObject* parent)
    : LocalInstanceChannel(defaultName(),
                           QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                           parent) {}

LocalInstanceChannel::LocalInstanceChannel(const QString& name, const QString& folder,
                                           QObject* parent)
    : InstanceChannel(parent), m_name(name), m_folder(folder) {}

LocalInstanceChannel::~LocalInstanceChannel() {
    const QList<QLocalSocket*> pending = m_pending.keys();
    for (QLocalSocket* socket : pending)
        drop(socket);
    // Close the socket before giving up the lock, so the next instance finds neither.
    if (m_server) m_server->close();
    m_lock.reset();
}

QString LocalInstanceChannel::defaultName() {
    return QStringLiteral("tavo-") + QString::number(::getuid());
}

QString LocalInstanceChannel::socketPath() const {
    return QDir(m_folder).filePath(m_name + QStringLiteral(".socket"));
}

QString LocalInstanceChannel::lockPath() const {
    return QDir(m_folder).filePath(m_name + QStringLiteral(".lock"));
}

bool LocalInstanceChannel::isListening() const {
    return m_server && m_server->isListening();
}

bool LocalInstanceChannel::tryBecomePrimary() {
    if (m_lock) return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return true; // no per-user folder: run on its own

    m_lock = std::make_unique<QLockFile>(lockPath());
    // The running instance holds the lock for hours: only a lock whose process is gone
    // is stale, never one that is merely old.
    m_lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_lock.reset();
            return true; // no lock to be had: run on its own
        }
        qint64 pid = 0;
        QString host, app;
        if (m_lock->getLockInfo(&pid, &host, &app)) {
            m_lock.reset();
            return false; // a running instance holds it
        }
        // A lock file that names no process is either being written by a first start right
        // now or was cut short by a crash. Wait for the first to finish (it then names
        // itself, and this start hands over) or for the file to age into a crash leftover
        // (this start takes it over). Giving up at once would drop this start's files.
        const qint64 age =
            QFileInfo(lockPath()).lastModified().msecsTo(QDateTime::currentDateTime());
        if (qAbs(age) > UnreadableLockAgeMs && m_lock->removeStaleLockFile()) continue;
        if (waited.elapsed() > UnreadableLockAgeMs + 2000) {
            m_lock.reset();
            return true; // the file cannot be taken over: run on its own
        }
        QThread::msleep(LockRetryDelayMs);
    }

    if (!listen()) {
        // Hand-offs cannot arrive; give the lock back so a later start can do better.
        delete m_server;
        m_server = nullptr;
        m_lock.reset();
    }
    return true;
}

bool LocalInstanceChannel::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxPendingConnections);
    connect(m_server, &QLocalServer::newConnection, this, &LocalInstanceChannel::acceptConnections);
    if (m_server->listen(socketPath())) return true;
    // We hold the lock, so a socket file still there was left by a crashed instance.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(socketPath());
    return m_server->listen(socketPath());
}

bool LocalInstanceChannel::sendToPrimary(const HandOff& handOff) {
    const QByteArray message = handOff.toBytes();
    if (message.size() > HandOff::MaxMessageSize) return false;

    QLocalSocket socket;
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        if (attempt > 0) QThread::msleep(ConnectRetryDelayMs);
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(1000)) break;
        socket.abort();
    }
    if (socket.state() != QLocalSocket::ConnectedState) return false;

    char header[FrameHeader];
    qToBigEndian(quint32(message.size()), header);
    socket.write(header, FrameHeader);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(WriteTimeoutMs)) return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
    return true;
}

void LocalInstanceChannel::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_pending.size() >= MaxPendingConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_pending.insert(socket, {});
        // Qt stops taking bytes off the socket once a frame's worth is waiting.
        socket->setReadBufferSize(FrameHeader + HandOff::MaxMessageSize + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // What arrived just before the sender closed still counts.
            readFrom(socket);
            drop(socket);
        });
        QTimer::singleShot(IdleTimeoutMs, socket, [this, socket] { drop(socket); });
        readFrom(socket);
    }
}

void LocalInstanceChannel::readFrom(QLocalSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) return;
    QByteArray& buffer = it.value();
    // Read no more than one full frame, so nobody can make this process hold more.
    const qint64 room = FrameHeader + HandOff::MaxMessageSize - buffer.size();
    if (socket->bytesAvailable() > room) {
        drop(socket);
        return;
    }
    buffer += socket->readAll();
    if (buffer.size() < FrameHeader) return;
    const quint32 size = qFromBigEndian<quint32>(buffer.constData());
    if (size > quint32(HandOff::MaxMessageSize)) {
        drop(socket);
        return;
    }
    if (buffer.size() < FrameHeader + qsizetype(size)) return;
    const bool exact = buffer.size() == FrameHeader + qsizetype(size);
    const std::optional<HandOff> handOff = HandOff::fromBytes(buffer.mid(FrameHeader));
    drop(socket);
    if (!exact || !handOff) return;
    // Delivered as an ordinary event: what the receiver does (opening files, message
    // boxes) then never runs inside the socket's own signal.
    QTimer::singleShot(0, this, [this, delivered = *handOff] { emit received(delivered); });
}

void LocalInstanceChannel::drop(QLocalSocket* socket) {
    if (!m_pending.remove(socket)) return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace tavo
