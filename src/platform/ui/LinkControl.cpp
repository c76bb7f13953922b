/*
 * Tints the link label's text and the underline label's background pressed blue on a highlighted
 * press, and link blue again on release or a cancelled press.
 */
#include "platform/ui/LinkControl.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

const QColor LinkControl::kLinkColor(0, 168, 255);
const QColor LinkControl::kPressedColor(0, 120, 182);

LinkControl::LinkControl(QWidget *parent)
    : Control(parent)
{
}

void LinkControl::mousePressEvent(QMouseEvent *event)
{
    Control::mousePressEvent(event);
    // Tinted only when the base class marks the press as highlighted.
    if (isHighlighted())
        tint(kPressedColor);
}

void LinkControl::mouseReleaseEvent(QMouseEvent *event)
{
    Control::mouseReleaseEvent(event);
    // Every release restores the link blue, highlighted or not.
    tint(kLinkColor);
}

void LinkControl::pressCancelled()
{
    tint(kLinkColor);
}

void LinkControl::tint(const QColor &color)
{
    // QPointer fields become null when a label is deleted, so a missing label is skipped.
    if (siteLabel_)
        Label::setTextColor(siteLabel_, color);
    if (siteLineLabel_)
        View::setBackgroundColor(siteLineLabel_, color);
}

} // namespace platform::ui
