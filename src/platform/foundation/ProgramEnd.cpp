/*
 * A process-wide atomic flag: begin sets it for good, and hasBegun reads it.
 */
#include "platform/foundation/ProgramEnd.h"

#include <atomic>

namespace platform::foundation {

namespace {

std::atomic<bool> begun{false};

} // namespace

void ProgramEnd::begin()
{
    begun = true;
}

bool ProgramEnd::hasBegun()
{
    return begun;
}

} // namespace platform::foundation
