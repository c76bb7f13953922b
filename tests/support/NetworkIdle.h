#pragma once

#include "support/HangDeadline.h"

namespace testsupport {

// Whether no network reply is alive now, nor any answer being read.
bool isNetworkIdle();
// Waits until the program's HTTP client has no request left in flight,
// every finished one has been read, delivered and deleted, and every picture
// read has been decoded and handed back. Use it where a check reads what an
// answer did or did not change. False on time-out, saying on stderr what
// was still busy.
bool waitForNetworkIdle(int timeoutMs = kHangDeadlineMs);

} // namespace testsupport
