/*
 * Watches every mouse event in the application, keeping the pressed widget, the scroll views
 * around it and the press point. The first move past the tap slop picks a view, cancels the press
 * on the widgets below that view and starts the drag. Later moves and the release go to that view
 * and are swallowed. Calls come in the order pressed, moved, released, and each new press resets
 * all state.
 */
#include "platform/ui/DragTracker.h"

#include "platform/ui/PressCancelEvent.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>

#include <cmath>
#include <utility>

namespace platform::ui {

void DragTracker::ensureInstalled()
{
    // A QPointer, so that once the filter dies with its application, a later application gets a
    // new one.
    static QPointer<DragTracker> installed;
    if (installed || !qApp)
        return;
    installed = new DragTracker(qApp);
    qApp->installEventFilter(installed);
}

bool DragTracker::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    // The window system's event reaches the window first: only widgets count.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    bool taken = false;
    if (type == QEvent::MouseMove) {
        taken = mouse->buttons().testFlag(Qt::LeftButton) && moved(mouse->globalPosition());
    } else if (mouse->button() != Qt::LeftButton) {
        return false;
    } else if (type == QEvent::MouseButtonRelease) {
        taken = released();
    } else if (const auto press = std::make_pair(mouse->timestamp(), mouse->globalPosition()); press != lastPress_) {
        lastPress_ = press;
        pressed(widget, mouse->globalPosition());
    }
    // A taken event is the drag's: it goes no further.
    if (taken)
        mouse->accept();
    return taken;
}

void DragTracker::pressed(QWidget *target, QPointF global)
{
    phase_ = Phase::Idle;
    holders_.clear();
    dragged_ = nullptr;
    target_ = target;
    pressGlobal_ = global;
    // Walks from the pressed widget out to its window, collecting the scroll views. A text-input
    // widget met before any scroll view leaves the phase Idle, so the press stays with it.
    for (QWidget *widget = target; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (auto *scrollView = qobject_cast<ScrollView *>(widget))
            holders_.emplace_back(scrollView);
        else if (holders_.empty() && widget->testAttribute(Qt::WA_InputMethodEnabled))
            return;
    }
    if (!holders_.empty())
        phase_ = Phase::Pressed;
}

bool DragTracker::moved(QPointF global)
{
    const QPointF movement = global - pressGlobal_;
    if (phase_ == Phase::Taken) {
        if (dragged_)
            dragged_->dragBy(movement);
        return true;
    }
    // The distance is the straight line from the press: a move of (3, 4) counts as 5.
    if (phase_ != Phase::Pressed || QLineF({}, movement).length() <= TapGestureRecognizer::kTapSlop)
        return false;
    // The press is taken even when no view can move, so it is still cancelled and the rest of it
    // is swallowed.
    phase_ = Phase::Taken;
    dragged_ = takerFor(movement);
    cancelPress(dragged_);
    if (dragged_) {
        dragged_->beginDrag();
        // dragBy always gets the whole movement since the press, not the step since the last move.
        dragged_->dragBy(movement);
    }
    return true;
}

bool DragTracker::released()
{
    // Every release resets the phase; only a taken one is reported, and so swallowed.
    const bool taken = std::exchange(phase_, Phase::Idle) == Phase::Taken;
    if (const QPointer<ScrollView> dragged = std::exchange(dragged_, nullptr); taken && dragged)
        dragged->endDrag();
    return taken;
}

ScrollView *DragTracker::takerFor(QPointF movement) const
{
    // Ties go horizontal: a movement of (5, -5) tries the horizontal axis first.
    const Qt::Orientation along = std::abs(movement.x()) >= std::abs(movement.y()) ? Qt::Horizontal : Qt::Vertical;
    const Qt::Orientation across = along == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    // A view on its way to an offset of its own lets the press by, as it lets taps by.
    for (const Qt::Orientation axis : {along, across})
        for (const QPointer<ScrollView> &view : holders_)
            if (view && !view->isAnimatingOffset() && view->canScrollAlong(axis))
                return view;
    return nullptr;
}

void DragTracker::cancelPress(ScrollView *taker)
{
    TapGestureRecognizer::failTapsInProgress();
    // From the pressed widget up to the view that takes the drag or, when none
    // does, through the outermost view that held the press.
    QWidget *last = taker ? nullptr : holders_.back().data();
    std::vector<QPointer<QWidget>> pressed;
    for (QWidget *widget = target_; widget && widget != taker; widget = widget->parentWidget()) {
        pressed.emplace_back(widget);
        if (widget == last || widget->isWindow())
            break;
    }
    // Widgets are gathered first and held by QPointer, because a cancel handler may delete one
    // that is still on the list.
    for (const QPointer<QWidget> &widget : pressed) {
        PressCancelEvent cancel;
        if (widget)
            QCoreApplication::sendEvent(widget, &cancel);
    }
}

} // namespace platform::ui
