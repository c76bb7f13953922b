/*
 * Adds wheel angles into whole notches, keeping any remainder and dropping it on reversal.
 */
#include "platform/ui/WheelNotches.h"

namespace platform::ui {

int WheelNotches::turn(int angle)
{
    if ((partial_ < 0) != (angle < 0))
        partial_ = 0;
    partial_ += angle;
    // Division truncates toward zero: 200 gives 1 notch and keeps 80; -200 gives -1 and keeps -80.
    const int notches = partial_ / kNotch;
    partial_ -= notches * kNotch;
    return notches;
}

} // namespace platform::ui
