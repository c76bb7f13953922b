#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace platform::foundation {

// Named notifications delivered synchronously to observers on the main thread.
// An observer belongs to an owner object and goes away with it.
class NotificationCenter {
public:
    using Handler = std::function<void(const QVariantMap &userInfo)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *owner, const QString &name, Handler fn);
    // Removes the owner's observers of name, or all of them when name is empty.
    void removeObserver(QObject *owner, const QString &name = {});
    // Calls every observer of name in the order they were added. Posted from
    // another thread, the delivery is handed to the main thread.
    void post(const QString &name, const QVariantMap &userInfo = {});

private:
    struct Observer {
        quint64 id;
        QObject *owner;
        QString name;
        Handler fn;
    };

    bool isRegistered(quint64 id) const;

    std::vector<Observer> observers_;
    QHash<QObject *, QMetaObject::Connection> ownerWatches_;
    quint64 nextId_ = 1;
};

} // namespace platform::foundation
