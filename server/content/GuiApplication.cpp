/*
 * Makes the one offscreen Qt application that the drawing code needs.
 */
#include "content/GuiApplication.h"

#include <QGuiApplication>

namespace guideserver {

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // Static, because the application keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "guide-server";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

} // namespace guideserver
