#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariantMap>

#include <functional>

class QLocalServer;

namespace platform::services {

// The push-notification stand-in. The device token is random bytes kept in
// Application Support; payloads (JSON objects) arrive over a local socket that
// only this user may connect to, sent by `tujian --push FILE.json`.
class PushChannel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int badgeNumber READ badgeNumber WRITE setBadgeNumber NOTIFY badgeNumberChanged)

public:
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };
    Q_DECLARE_FLAGS(NotificationTypes, NotificationType)

    explicit PushChannel(QObject *parent = nullptr);

    // Hands the device token to onToken from the event loop, as the tablet's
    // registration answers later. Without a token (it cannot be stored) onToken
    // is never called. Every type is delivered alike: there is no user consent
    // to ask for here.
    void registerForRemoteNotifications(NotificationTypes types, std::function<void(const QByteArray &token)> onToken);

    // Starts taking payloads; false when another program already listens.
    bool listen();
    // Gives a payload to the running program; false when none listens or json
    // is not a JSON object.
    static bool sendToRunning(const QByteArray &json);
    // PUSH_SOCKET, or "tujian-push-<uid>" in the runtime folder.
    static QString socketPath();

    int badgeNumber() const { return badgeNumber_; }
    void setBadgeNumber(int number);

signals:
    void payloadReceived(const QVariantMap &payload);
    void badgeNumberChanged(int number);

private:
    static QByteArray deviceToken();
    void takeConnection();

    QLocalServer *server_ = nullptr;
    int badgeNumber_ = 0;
};

} // namespace platform::services

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::services::PushChannel::NotificationTypes)
