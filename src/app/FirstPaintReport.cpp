/*
 * Prints two marker lines on standard output when TUJIAN_FIRST_PAINT is set: one at the window's
 * first paint and one when the start-up work has finished. The caller decides through whenStarted
 * when "started" may be printed. The default overload waits only for the first paint.
 */
#include "app/FirstPaintReport.h"

#include "platform/ui/FirstPaint.h"

#include <QtGlobal>

#include <cstdio>

using platform::ui::FirstPaint;

namespace {

void say(const char *line)
{
    // Flushed at once: when standard output is a pipe it is buffered, and a timer reading it would
    // see the line late.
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
    FirstPaint *firstPaint = FirstPaint::of(window);
    watch(window, [firstPaint](std::function<void()> started) { firstPaint->after(firstPaint, std::move(started)); });
}

void FirstPaintReport::watch(QWidget *window, const std::function<void(std::function<void()>)> &whenStarted)
{
    // Without the variable nothing is connected, and whenStarted is never called.
    if (!asked())
        return;
    FirstPaint *firstPaint = FirstPaint::of(window);
    QObject::connect(firstPaint, &FirstPaint::firstPainted, firstPaint, [] { say("first paint"); });
    // The given work only prints, so "started" appears whenever the caller runs it.
    whenStarted([] { say("started"); });
}
