#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/WidgetPainting.h"

#include <QApplication>

#include <utility>

// Runs body in an offscreen widget application that paints as the program
// does, with animations off so no figure waits on one; returns what body does.
template <typename Body>
int runOffscreenWidgets(int &argc, char **argv, Body &&body)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::WidgetPainting::prepare();
    QApplication app(argc, argv);
    platform::ui::Animation::setEnabled(false);
    return std::forward<Body>(body)();
}
