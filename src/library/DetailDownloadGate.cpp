#include "library/DetailDownloadGate.h"

#include "core/Toast.h"
#include "core/VKAPIClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"

using platform::foundation::UserDefaults;

namespace {

const QString kLimit = QStringLiteral("mobileDownloadLimit");
const QString kCount = QStringLiteral("downloadGuideCount");

void seed(const QString &key, qint64 value)
{
    if (!UserDefaults::standard().contains(key))
        UserDefaults::standard().setObject(key, value);
}

} // namespace

DetailDownloadGate::Outcome DetailDownloadGate::check()
{
    seed(kLimit, 5);
    seed(kCount, 0);
    const qint64 limit = UserDefaults::standard().integerForKey(kLimit);
    const qint64 count = UserDefaults::standard().integerForKey(kCount);
    if (count >= limit && !VKAPIClient::sharedAPIClient().isAuthenticated())
        return Outcome::LoginNeeded;
    return isOffline() ? Outcome::Offline : Outcome::Pass;
}

void DetailDownloadGate::countDownload()
{
    UserDefaults::standard().setObject(kCount, UserDefaults::standard().integerForKey(kCount) + 1);
}

bool DetailDownloadGate::isOffline()
{
    return platform::net::Reachability::currentStatus() == platform::net::NetworkStatus::NotReachable;
}
