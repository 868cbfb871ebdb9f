// The single-instance channel on a per-user local socket. The running instance holds a
// lock file for its whole life and listens on a socket beside it; a second start finds
// the lock taken and writes its hand-off to the socket.
#pragma once

#include "shell/InstanceChannel.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace tavo {

class LocalInstanceChannel : public InstanceChannel {
    Q_OBJECT
public:
    // The user's own channel in the per-user runtime folder.
    explicit LocalInstanceChannel(QObject* parent = nullptr);
    // A channel of another name or in another folder, so tests do not meet a running Tavo.
    LocalInstanceChannel(const QString& name, const QString& folder, QObject* parent = nullptr);
    ~LocalInstanceChannel() override;

    bool tryBecomePrimary() override;
    bool sendToPrimary(const HandOff& handOff) override;

    // True while this process receives hand-offs.
    bool isListening() const;
    QString socketPath() const;
    // Connections accepted whose hand-off has not arrived yet.
    int pendingConnectionCount() const { return int(m_pending.size()); }
    QString lockPath() const;

    // "tavo-" + the user id.
    static QString defaultName();

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    bool listen();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
};

} // namespace tavo
