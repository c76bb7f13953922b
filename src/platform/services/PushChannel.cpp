/*
 * Stands in for push notifications on a local socket. The device token is 32 random bytes, stored
 * once and reused after that, and it reaches onToken later on the main loop. listen first probes
 * the socket path, then removes a stale socket and listens with access for this user only. Each
 * connection is read as a whole once the sender disconnects, and a JSON object is emitted as
 * payloadReceived. sendToRunning is the sending side, and the badge number is a plain notifying
 * property.
 */
#include "platform/services/PushChannel.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Queues.h"
#include "platform/services/Settings.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>

#include <unistd.h>

namespace platform::services {

namespace {

// 32 bytes is eight quint32 words, which is the count fillRange fills.
constexpr qsizetype kTokenBytes = 32;
constexpr int kConnectTimeoutMs = 2000;

} // namespace

PushChannel::PushChannel(QObject *parent)
    : QObject(parent)
{
}

QByteArray PushChannel::deviceToken()
{
    // A stored token is reused only when it is exactly 32 bytes long. A file of any other size is
    // overwritten with a new token.
    const QString path = foundation::Folders::applicationSupport() + QStringLiteral("/push-token");
    QFile stored(path);
    if (stored.open(QIODevice::ReadOnly)) {
        const QByteArray token = stored.readAll();
        if (token.size() == kTokenBytes)
            return token;
    }
    QByteArray token(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(token.data()), kTokenBytes / sizeof(quint32));
    // If the token cannot be stored, an empty token is returned, so onToken is never called.
    if (!foundation::AtomicFile::write(path, token)) {
        qCWarning(lcServices, "PushChannel: cannot store the device token in %s", qPrintable(path));
        return {};
    }
    return token;
}

void PushChannel::registerForRemoteNotifications(NotificationTypes, std::function<void(const QByteArray &)> onToken)
{
    // The token is read later on the main loop, with this as the context. Every requested type is
    // handled the same way.
    foundation::onMain(this, [onToken = std::move(onToken)] {
        const QByteArray token = deviceToken();
        if (!token.isEmpty() && onToken)
            onToken(token);
    });
}

QString PushChannel::socketPath()
{
    // PUSH_SOCKET wins. Otherwise XDG_RUNTIME_DIR is used if it exists, or else the temp folder.
    // The uid suffix gives each user a path of their own, so uid 1000 ends in "-1000".
    const QString configured = Settings::value(QStringLiteral("PUSH_SOCKET"));
    if (!configured.isEmpty())
        return configured;
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/tujian-push-") + QString::number(getuid());
}

bool PushChannel::listen()
{
    // A second call returns true while the server exists.
    if (server_)
        return true;
    const QString path = socketPath();
    // Listening would replace the socket of a running program: ask first.
    QLocalSocket probe;
    probe.connectToServer(path);
    // If the probe connects within kConnectTimeoutMs, another program is already listening, so
    // nothing is removed.
    if (probe.waitForConnected(kConnectTimeoutMs))
        return false;
    // What is left is a socket of a program that ended without closing it.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    // UserAccessOption lets only this user connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        qCWarning(lcServices, "PushChannel: cannot listen on %s: %s", qPrintable(path),
                  qPrintable(server_->errorString()));
        // The failed server is dropped and the pointer reset, so a later listen can try again.
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &PushChannel::takeConnection);
    return true;
}

void PushChannel::takeConnection()
{
    // One newConnection signal may stand for several connections, so this drains all that are
    // pending.
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        // The payload is read only on disconnect, because the sender writes and then disconnects,
        // so the whole JSON is buffered by then. deleteLater frees the socket only after this
        // lambda returns.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            const QByteArray data = socket->readAll();
            if (data.isEmpty())
                return; // another program's probe
            const foundation::JsonValue payload = foundation::JsonValue::parse(data);
            if (!payload.isObject()) {
                qCWarning(lcServices, "PushChannel: dropped a payload that is not a JSON object");
                return;
            }
            emit payloadReceived(payload.toVariant().toMap());
        });
    }
}

bool PushChannel::sendToRunning(const QByteArray &json)
{
    // The payload is checked before connecting, so a non-object never reaches the listener.
    if (!foundation::JsonValue::parse(json).isObject())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(json);
    const bool written = socket.waitForBytesWritten(kConnectTimeoutMs);
    // Disconnecting is what makes the listener read the payload.
    socket.disconnectFromServer();
    // disconnectFromServer may stay in ClosingState while data is still going out, so this waits
    // for it to close.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    // True means the bytes were written. It does not mean the listener accepted the payload.
    return written;
}

void PushChannel::setBadgeNumber(int number)
{
    // Setting the same number again emits nothing.
    if (number == badgeNumber_)
        return;
    badgeNumber_ = number;
    emit badgeNumberChanged(number);
}

} // namespace platform::services
