#include "platform/net/NetworkHold.h"

#include "platform/foundation/ProgramEnd.h"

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
    // Once the end has begun, what waited is let go unrun.
    const QList<Waiting> released = std::exchange(waiting(), {});
    if (foundation::ProgramEnd::hasBegun())
        return;
    for (const Waiting &waited : released)
        if (waited.context)
            waited.work();
}

void NetworkHold::whenFree(QObject *context, std::function<void()> work)
{
    if (foundation::ProgramEnd::hasBegun())
        return;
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
