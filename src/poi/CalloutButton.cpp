/*
 * Shows a press on a callout part by laying a shading widget over it inside the callout: a
 * left-button press makes it, and a release or a cancelled press removes it kShadingDelayMs later.
 * frontView_ holds the latest shading and clears itself when that widget is destroyed.
 */
#include "poi/CalloutButton.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"

#include <QMouseEvent>

using platform::ui::View;

CalloutButton::CalloutButton(QWidget *parent)
    : Button(parent)
{
}

void CalloutButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        shade();
    Button::mousePressEvent(event);
}

void CalloutButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The release may close the callout: the shading goes first.
    unshadeLater();
    Button::mouseReleaseEvent(event);
}

void CalloutButton::pressCancelled()
{
    unshadeLater();
}

void CalloutButton::shade()
{
    QWidget *callout = parentWidget();
    if (!callout)
        return;
    // A shading left from an earlier press is removed first, so two never overlap.
    View::removeFromSuperview(frontView_);
    auto *shading = new QWidget(callout);
    shading->setObjectName(QStringLiteral("calloutShading"));
    shading->setAttribute(Qt::WA_TransparentForMouseEvents);
    shading->setGeometry(geometry());
    View::setBackgroundColor(shading,
                             colorFlag_ == kClearShading ? QColor(Qt::transparent) : QColor::fromRgbF(0, 0, 0, 0.3));
    // Just above the callout's background, under the buttons and the names.
    const QList<QWidget *> siblings = callout->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The new shading is the newest child, so it is last in the list; it goes under the second
    // child unless that child is the shading itself.
    if (siblings.size() > 1 && siblings.at(1) != shading)
        shading->stackUnder(siblings.at(1));
    shading->show();
    frontView_ = shading;
}

void CalloutButton::unshadeLater()
{
    if (!frontView_)
        return;
    // The timer keeps this shading, so a newer press's shading is not removed by it.
    platform::foundation::after(kShadingDelayMs, frontView_,
                                [shading = frontView_] { View::removeFromSuperview(shading); });
}
