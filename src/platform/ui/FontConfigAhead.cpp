/*
 * Starts FcInit on a thread of its own at construction; wait(), called by hand or by the
 * destructor, blocks until it ends, and later waits return at once.
 */
#include "platform/ui/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>

namespace platform::ui {

FontConfigAhead::FontConfigAhead()
    : loading_(std::async(std::launch::async, [] { FcInit(); }))
{
}

FontConfigAhead::~FontConfigAhead()
{
    wait();
}

void FontConfigAhead::wait()
{
    if (loading_.valid())
        loading_.get();
}

} // namespace platform::ui
