#include "platform/net/NetworkHold.h"

#include <utility>

namespace platform::net {

NetworkHold::NetworkHold()
{
    ++holds();
}

NetworkHold::~NetworkHold()
{
    if (--holds() > 0)
        return;
    // What runs may ask for more; that goes at once, never into this list.
    for (const Waiting &waited : std::exchange(waiting(), {}))
        if (waited.context)
            waited.work();
}

void NetworkHold::whenFree(QObject *context, std::function<void()> work)
{
    if (holds() > 0)
        waiting().append({context, std::move(work)});
    else
        work();
}

int &NetworkHold::holds()
{
    static int count = 0;
    return count;
}

QList<NetworkHold::Waiting> &NetworkHold::waiting()
{
    static QList<Waiting> list;
    return list;
}

} // namespace platform::net
