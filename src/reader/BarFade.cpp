/*
 * Fades a bar to full or zero alpha, showing it first or hiding it afterwards.
 */
#include "reader/BarFade.h"

#include "platform/ui/Animation.h"

#include <QPointer>
#include <QWidget>

using platform::ui::Animation;

namespace {
constexpr double kFadeSeconds = 0.25;
}

void BarFade::fadeIn(QWidget *bar)
{
    // Shown first, so the alpha animation is visible.
    bar->show();
    Animation(kFadeSeconds, Animation::Curve::Linear).alpha(bar, 1).start();
}

void BarFade::fadeOut(QWidget *bar)
{
    if (bar->isHidden())
        return;
    Animation(kFadeSeconds, Animation::Curve::Linear).alpha(bar, 0).start([faded = QPointer(bar)] {
        // A bar deleted during the fade is not touched.
        if (faded)
            faded->hide();
    });
}
