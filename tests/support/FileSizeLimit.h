#pragma once

#include <sys/resource.h>

#include <functional>

namespace testsupport {

// What runUnderFileSizeLimit answers when the child ran write to its end.
enum ChildResult { kReportedFailure = 10, kClaimedSuccess = 11 };

// Runs write in a child process whose files cannot grow past limitBytes, and
// answers its ChildResult, or -1 when it did not end by itself. With SIGXFSZ
// ignored, a write past the limit fails with EFBIG, as on a full disk.
int runUnderFileSizeLimit(rlim_t limitBytes, const std::function<bool()> &write);

} // namespace testsupport
