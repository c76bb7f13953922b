#pragma once

namespace testsupport {

// Deletes the objects whose deleteLater() is pending, without running other events.
void runDeferredDeletes();

} // namespace testsupport
