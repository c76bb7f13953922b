#include "support/TempHome.h"

#include "platform/net/DiskCache.h"

namespace testsupport {

TempHome::TempHome()
    : previous_(qgetenv("TUJIAN_HOME"))
{
    qputenv("TUJIAN_HOME", dir_.path().toUtf8());
}

TempHome::~TempHome()
{
    // Before the folder goes: a cache write still queued would make it again.
    platform::net::DiskCache::waitForWrites();
    if (previous_.isEmpty())
        qunsetenv("TUJIAN_HOME");
    else
        qputenv("TUJIAN_HOME", previous_);
}

} // namespace testsupport
