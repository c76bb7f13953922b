/*
 * Places a button at the given frame; its link and name are set later.
 */
#include "library/GuideAppButton.h"

GuideAppButton::GuideAppButton(const QRect &frame, QWidget *parent)
    : Button(parent)
{
    setGeometry(frame);
}
