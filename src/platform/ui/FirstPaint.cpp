#include "platform/ui/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform::ui {

FirstPaint::FirstPaint(QWidget *window)
    : QObject(window)
    , window_(window)
{
    setObjectName(QStringLiteral("firstPaint"));
    // A window covered by its subviews gets no paint event itself.
    qApp->installEventFilter(this);
}

FirstPaint *FirstPaint::of(QWidget *window)
{
    if (auto *watcher = window->findChild<FirstPaint *>(QStringLiteral("firstPaint"), Qt::FindDirectChildrenOnly))
        return watcher;
    return new FirstPaint(window);
}

void FirstPaint::after(QObject *context, std::function<void()> work)
{
    if (painted_) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    work_.append({context, std::move(work)});
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::Paint && widget && widget->window() == window_) {
        qApp->removeEventFilter(this);
        // The window's subviews are painted in the same pass: the next turn of the loop comes after it.
        QTimer::singleShot(0, this, [this] { runWork(); });
    }
    return false;
}

void FirstPaint::runWork()
{
    painted_ = true;
    emit firstPainted();
    for (const Work &work : std::exchange(work_, {}))
        if (work.context)
            work.run();
}

} // namespace platform::ui
