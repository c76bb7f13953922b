#pragma once

#include "support/HangDeadline.h"

#include <functional>

namespace testsupport {

// Waits until done() holds, running the event loop as the program would:
// it wakes for every event and looks again at least every few milliseconds.
// QTest::qWaitFor sleeps 10 ms between rounds of events, which drags out
// work that hops many times through the main thread, as the web engine's
// does. Pending deferred deletes run as they do in qWaitFor. False on time-out.
bool waitFor(const std::function<bool()> &done, int timeoutMs = kHangDeadlineMs);

} // namespace testsupport
