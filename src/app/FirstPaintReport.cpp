#include "app/FirstPaintReport.h"

#include "platform/ui/FirstPaint.h"

#include <QtGlobal>

#include <cstdio>

using platform::ui::FirstPaint;

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

bool FirstPaintReport::asked()
{
    return qEnvironmentVariableIsSet("TUJIAN_FIRST_PAINT");
}

void FirstPaintReport::watch(QWidget *window)
{
    if (!asked())
        return;
    FirstPaint *firstPaint = FirstPaint::of(window);
    QObject::connect(firstPaint, &FirstPaint::firstPainted, firstPaint, [] { say("first paint"); });
    firstPaint->after(firstPaint, [] { say("started"); });
}
