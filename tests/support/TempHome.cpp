#include "support/TempHome.h"

namespace testsupport {

TempHome::TempHome()
    : previous_(qgetenv("TUJIAN_HOME"))
{
    qputenv("TUJIAN_HOME", dir_.path().toUtf8());
}

TempHome::~TempHome()
{
    if (previous_.isEmpty())
        qunsetenv("TUJIAN_HOME");
    else
        qputenv("TUJIAN_HOME", previous_);
}

} // namespace testsupport
