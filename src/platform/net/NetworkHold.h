#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace platform::net {

// While one of these lives, the network waits: the API client keeps the
// requests it is asked for (and so does not yet read the token they carry)
// and the HTTP client keeps the answers that come in. Both go on, in the
// order they came, once the last hold goes. The program holds the network
// from its launch until its first frame is drawn. Once the program's end has
// begun, what waits, or is asked for, is let go unrun.
class NetworkHold {
public:
    NetworkHold();
    ~NetworkHold();
    NetworkHold(const NetworkHold &) = delete;
    NetworkHold &operator=(const NetworkHold &) = delete;

    // Runs work now, or once no hold is left, provided context still lives.
    static void whenFree(QObject *context, std::function<void()> work);

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    static int &holds();
    static QList<Waiting> &waiting();
};

} // namespace platform::net
