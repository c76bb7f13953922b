#pragma once

namespace testsupport {

// Whether no network reply is alive now, nor any answer being read.
bool isNetworkIdle();
// Waits until the program's HTTP client has no request left in flight and
// every finished one has been read, delivered and deleted. Use it where a check
// reads what an answer did or did not change. False on time-out.
bool waitForNetworkIdle(int timeoutMs = 5000);

} // namespace testsupport
