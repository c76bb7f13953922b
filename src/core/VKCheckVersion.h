#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Asks the open API whether this version of the program is still supported.
// A plain request of its own: no access token, and the answer's "data" is
// read whatever its "status" says.
class VKCheckVersion : public QObject {
    Q_OBJECT
public:
    using Result =
        std::function<void(bool over, const QString &version, const QString &address, const QString &notice)>;

    explicit VKCheckVersion(QObject *parent = nullptr);

    // Starts the check. Make the checker with new and let it go: it deletes
    // itself once it has answered. A later call replaces the callback.
    void checkVersion(Result result);

private:
    void finish(bool over, const QString &version, const QString &address, const QString &notice);

    Result result_;
};
