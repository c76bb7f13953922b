#pragma once

namespace platform::foundation {

// Whether the program's end has begun: from the moment its event loop has
// returned, nothing new is started (no request, no job on a worker), and
// what workers hand back to the main thread is let go there unrun. The steps
// of the end, in their order, are the application's (see
// docs/ARCHITECTURE.md, Threads).
class ProgramEnd {
public:
    // Main thread only; for good.
    static void begin();
    static bool hasBegun();
};

} // namespace platform::foundation
