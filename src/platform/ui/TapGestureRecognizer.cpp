/*
 * Turns mouse clicks into tap gestures that count their taps, watched by one event filter on the
 * whole application. The filter hands every press, double-click, release and move on widgets to
 * each recogniser in the shared live list, newest first. The constructor adds a recogniser to this
 * list and the destructor removes it. A recogniser counts presses and releases that stay within
 * the slop and the double-click interval. Once it has the taps it needs, it reports to its action,
 * or it waits while the recogniser it requires to fail is still tracking. That recogniser tells
 * its dependents when it fails or reports, and a dependent that the delegate lets go first takes
 * the sequence from it.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <QApplication>
#include <QMouseEvent>

#include <utility>

namespace platform::ui {

namespace {

// How far apart the taps of one gesture may be.
constexpr double kMultiTapSlop = 30;

// The right button counts as a two-finger touch. Any other button gives 0, which accepts() turns
// away.
int touchesOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        return 0;
    }
}

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

std::vector<TapGestureRecognizer *> &liveRecognizers()
{
    static std::vector<TapGestureRecognizer *> live;
    return live;
}

} // namespace

class TapGestureRecognizer::Dispatcher : public QObject {
public:
    using QObject::QObject;

    // Installed once per application, on the first recogniser.
    static void ensureInstalled()
    {
        static QPointer<Dispatcher> installed;
        // With no application object yet, nothing is installed, and the next recogniser tries
        // again.
        if (installed || !qApp)
            return;
        installed = new Dispatcher(qApp);
        qApp->installEventFilter(installed);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
            return false;
        // A window system's event reaches the window first and then, with the same
        // time and place, the widget under the pointer: only widgets count.
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target)
            return false;
        // The newest first, as separate filters would be asked; an action may
        // delete recognisers or make new ones, which wait for the next event.
        const std::vector<TapGestureRecognizer *> &live = liveRecognizers();
        // The list is copied into guarded pointers first, so that an action that deletes a
        // recogniser leaves a null entry here rather than a dangling one.
        const std::vector<QPointer<TapGestureRecognizer>> asked(live.crbegin(), live.crend());
        for (const QPointer<TapGestureRecognizer> &recognizer : asked)
            if (recognizer)
                recognizer->handleMouse(target, static_cast<QMouseEvent *>(event));
        // Events are never consumed, so widgets still receive them as usual.
        return false;
    }
};

TapGestureRecognizer::TapGestureRecognizer(Action action, QObject *parent)
    : QObject(parent)
    , action_(std::move(action))
{
    Dispatcher::ensureInstalled();
    liveRecognizers().push_back(this);
}

TapGestureRecognizer::~TapGestureRecognizer()
{
    // Removing the recogniser keeps the filter and failTapsInProgress() from reaching it after it
    // is deleted.
    std::erase(liveRecognizers(), this);
}

void TapGestureRecognizer::failTapsInProgress()
{
    for (TapGestureRecognizer *recognizer : liveRecognizers())
        recognizer->fail();
}

void TapGestureRecognizer::requireGestureRecognizerToFail(TapGestureRecognizer *other)
{
    mustFail_ = other;
    // The other recogniser notes this one as a dependent, so that it can tell it when it fails or
    // reports.
    other->dependents_.emplace_back(this);
}

void TapGestureRecognizer::addToView(QWidget *view)
{
    view_ = view;
}

void TapGestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Disabling a recogniser drops any taps it has in progress.
    if (!enabled)
        fail();
}

QPointF TapGestureRecognizer::locationInView(const QWidget *view) const
{
    return view->mapFromGlobal(tapGlobal_);
}

bool TapGestureRecognizer::accepts(QWidget *target, Qt::MouseButton button) const
{
    // Only presses on the added view or a widget inside it count, and the delegate may still turn
    // them down.
    if (!enabled_ || !view_ || !target || (target != view_ && !view_->isAncestorOf(target)) || touchesOf(button) == 0)
        return false;
    auto *delegate = delegate_.get();
    return !delegate || delegate->shouldReceiveTouch(const_cast<TapGestureRecognizer *>(this), target);
}

void TapGestureRecognizer::handleMouse(QWidget *target, QMouseEvent *mouse)
{
    const auto type = mouse->type();
    // An event that a widget leaves unhandled passes here again for each of its
    // parents; the first pass names the widget under the pointer.
    const auto key = std::make_tuple(type, mouse->timestamp(), mouse->globalPosition());
    if (key == lastEvent_)
        return;
    lastEvent_ = key;

    // While it waits on another recogniser, this one ignores all input until otherFailed() or
    // otherRecognised() clears the wait.
    if (waiting_ != Waiting::No)
        return;
    const QPointF global = mouse->globalPosition();
    if (type == QEvent::MouseMove) {
        if (down_ && distance(global, pressGlobal_) > kTapSlop)
            fail();
        return;
    }
    if (!accepts(target, mouse->button()))
        return;
    // A click with the wrong number of touches ends the gesture. A double-click event falls
    // through to press(), so it counts as the second tap's press.
    if (touchesOf(mouse->button()) != touchesRequired_)
        fail();
    else if (type == QEvent::MouseButtonRelease)
        release(global);
    else
        press(global);
}

void TapGestureRecognizer::press(QPointF global)
{
    // A press more than 30 points from the last tap restarts the count, and this press becomes a
    // first tap.
    if (taps_ > 0 && distance(global, tapGlobal_) > kMultiTapSlop)
        fail();
    nextTapDeadline_.cancel();
    down_ = true;
    pressGlobal_ = global;
}

void TapGestureRecognizer::release(QPointF global)
{
    if (!down_)
        return;
    down_ = false;
    tapGlobal_ = global;
    if (++taps_ == tapsRequired_)
        recognise();
    else
        nextTapDeadline_ = foundation::after(QApplication::doubleClickInterval(), this, [this] { fail(); });
}

void TapGestureRecognizer::recognise()
{
    taps_ = 0;
    // A sequence that a dependent took is not reported here. Its dependents hear of a failure, and
    // the one that took it, already Reported, only stops waiting.
    if (std::exchange(taken_, false))
        failDependents();
    else if (!mustFail_ || !mustFail_->isTracking())
        report();
    else if (auto *delegate = delegate_.get(); delegate && !delegate->shouldRequireFailureOf(this, mustFail_))
        takeSequence();
    else
        waiting_ = Waiting::ToReport;
}

void TapGestureRecognizer::report()
{
    state_ = State::Ended;
    // The action may delete this recogniser, so nothing is touched afterwards unless it still
    // exists.
    QPointer<TapGestureRecognizer> self(this);
    action_(this);
    if (!self)
        return;
    state_ = State::Possible;
    // A report releases every dependent that was waiting, and none of them reports.
    for (auto &dependent : dependents_)
        if (dependent)
            dependent->otherRecognised();
}

void TapGestureRecognizer::takeSequence()
{
    // The other recogniser will fail this sequence instead of reporting it once it completes.
    mustFail_->taken_ = true;
    waiting_ = Waiting::Reported;
    report();
}

void TapGestureRecognizer::fail()
{
    const bool wasTracking = isTracking();
    taps_ = 0;
    down_ = false;
    taken_ = false;
    nextTapDeadline_.cancel();
    // Dependents hear of a failure only if this recogniser was tracking, so an idle reset leaves
    // them waiting.
    if (wasTracking)
        failDependents();
}

void TapGestureRecognizer::failDependents()
{
    for (auto &dependent : dependents_)
        if (dependent)
            dependent->otherFailed();
}

void TapGestureRecognizer::otherFailed()
{
    // Only a dependent that held back its own report fires now; one that took the sequence just
    // stops waiting.
    if (std::exchange(waiting_, Waiting::No) == Waiting::ToReport)
        report();
}

void TapGestureRecognizer::otherRecognised()
{
    waiting_ = Waiting::No;
}

} // namespace platform::ui
