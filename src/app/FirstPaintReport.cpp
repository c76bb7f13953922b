#include "app/FirstPaintReport.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

FirstPaintReport::FirstPaintReport(QWidget *window)
    : QObject(window)
    , window_(window)
{
    // A window covered by its subviews gets no paint event itself.
    qApp->installEventFilter(this);
}

bool FirstPaintReport::asked()
{
    return qEnvironmentVariableIsSet("TUJIAN_FIRST_PAINT");
}

void FirstPaintReport::watch(QWidget *window)
{
    if (asked())
        new FirstPaintReport(window);
}

bool FirstPaintReport::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::Paint && widget && widget->window() == window_) {
        qApp->removeEventFilter(this);
        // The window's subviews are painted in the same pass: the next turn of the loop comes after it.
        QTimer::singleShot(0, this, [this] {
            say("first paint");
            say("started");
            deleteLater();
        });
    }
    return false;
}
