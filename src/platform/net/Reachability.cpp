/*
 * Answers synchronously whether the network can be reached, trying in turn a test override, the
 * system's network information and the machine's own interfaces. currentStatus goes through those
 * three in that order; statusForHost puts a loopback check ahead of the wider network, so an
 * address on this machine counts as reachable while any loopback interface runs. The override is
 * shared between threads under a mutex, while the system backend is loaded only from the main
 * thread.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/Queues.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QUrl>

#include <mutex>

namespace platform::net {

namespace {

// Guards overridden, which setOverride writes and every status question reads.
std::mutex overrideMutex;
// nullopt while no test steers the answers.
std::optional<NetworkStatus> overridden;

std::optional<NetworkStatus> overrideStatus()
{
    std::lock_guard lock(overrideMutex);
    return overridden;
}

// The backend is asked for only on the main thread; until then a call from another thread gets
// whatever instance() returns, possibly none, and its caller falls back to the interfaces.
QNetworkInformation *systemInformation()
{
    // Loaded once, on the main thread, where its object lives.
    static bool tried = false;
    // tried is set only on the main thread, so an early call from a worker does not use up the one
    // attempt to load.
    if (!tried && foundation::isMainThread()) {
        tried = true;
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    return QNetworkInformation::instance();
}

std::optional<NetworkStatus> systemStatus()
{
    const QNetworkInformation *information = systemInformation();
    if (!information)
        return std::nullopt;
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected:
        return NetworkStatus::NotReachable;
    // Every reachable state lands here; any medium other than cellular, Ethernet included, is
    // reported as WiFi.
    default:
        return information->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                   ? NetworkStatus::ReachableViaWWAN
                   : NetworkStatus::ReachableViaWiFi;
    }
}

bool anyInterfaceUp(bool loopbackOnly)
{
    // An interface counts only when it is both up and running; up alone is not enough.
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if ((interface.flags() & wanted) == wanted
            && (!loopbackOnly || interface.flags().testFlag(QNetworkInterface::IsLoopBack)))
            return true;
    }
    return false;
}

NetworkStatus reachableWhen(bool up)
{
    return up ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

// host may carry a port ("127.0.0.1:8642").
bool isLoopbackHost(const QString &host)
{
    const QString name = QUrl(QStringLiteral("//") + host).host();
    return name == QLatin1String("localhost") || QHostAddress(name).isLoopback();
}

} // namespace

NetworkStatus Reachability::currentStatus()
{
    if (const auto status = overrideStatus())
        return *status;
    if (const auto status = systemStatus())
        return *status;
    // No word from the system: any interface up will do, loopback included,
    // since the program's own server usually runs on this machine.
    return reachableWhen(anyInterfaceUp(false));
}

NetworkStatus Reachability::statusForHost(const QString &host)
{
    if (const auto status = overrideStatus())
        return *status;
    // A loopback host needs only a running loopback interface, whatever the wider network reports.
    if (isLoopbackHost(host))
        return reachableWhen(anyInterfaceUp(true));
    return currentStatus();
}

void Reachability::setOverride(std::optional<NetworkStatus> status)
{
    std::lock_guard lock(overrideMutex);
    overridden = status;
}

} // namespace platform::net
