/*
 * Reads the download limit and count from user defaults, seeding them on every check. Login is
 * required only once the count has reached the limit and the API client is unauthenticated, and
 * the network is tested after that.
 */
#include "library/DetailDownloadGate.h"

#include "core/VKAPIClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"

using platform::foundation::UserDefaults;

void DetailDownloadGate::seedDefaults()
{
    UserDefaults::standard().setObjectIfAbsent(kLimitKey, kDefaultLimit);
    UserDefaults::standard().setObjectIfAbsent(kCountKey, 0);
}

DetailDownloadGate::Outcome DetailDownloadGate::check()
{
    seedDefaults();
    const qint64 limit = UserDefaults::standard().integerForKey(kLimitKey);
    const qint64 count = UserDefaults::standard().integerForKey(kCountKey);
    // With limit 5 and count 5, an unauthenticated user gets LoginNeeded, while an authenticated
    // one goes on to the network test.
    if (count >= limit && !VKAPIClient::sharedAPIClient().isAuthenticated())
        return Outcome::LoginNeeded;
    return isOffline() ? Outcome::Offline : Outcome::Pass;
}

void DetailDownloadGate::countDownload()
{
    // Read, add one, write back.
    UserDefaults::standard().setObject(kCountKey, UserDefaults::standard().integerForKey(kCountKey) + 1);
}

bool DetailDownloadGate::isOffline()
{
    return platform::net::Reachability::currentStatus() == platform::net::NetworkStatus::NotReachable;
}
