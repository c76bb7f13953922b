/*
 * Asks the platform's reachability check about the configured probe host and returns its status as
 * an int.
 */
#include "core/CheckNetStatus.h"

#include "platform/net/Reachability.h"
#include "platform/services/Settings.h"

int CheckNetStatus::checkMyNetStatus()
{
    return int(platform::net::Reachability::statusForHost(
        platform::services::Settings::value(QStringLiteral("NET_CHECK_HOST"))));
}

int CheckNetStatus::netStatus() const
{
    // The instance form keeps no state and gives the same answer as the static call.
    return checkMyNetStatus();
}
