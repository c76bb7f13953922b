/*
 * Animates widget values, one QVariantAnimation per started Animation. It builds two composite
 * effects on top: a pop-in that scales a snapshot through steps, and a card-style flip between two
 * views. Each animated value is a track whose owner id is written into a dynamic property on the
 * view. start() claims every track, so a newer animation of the same value stops older tracks from
 * writing, while their completions still run. When animations are disabled or the duration is not
 * positive, end values are applied and the completion runs before start() returns. Snapshot
 * widgets stand in for hidden views during pop-in and flip and are deleted when their part ends.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/View.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

#include <memory>

namespace platform::ui {

// view is a QPointer so a destroyed view is skipped. ownerProperty is shared by all tracks of one
// key on one view. id is unique per track.
struct Animation::Track {
    QPointer<QWidget> view;
    QByteArray ownerProperty;
    std::function<void(qreal)> apply;
    quint64 id = 0;
};

namespace {

bool &enabledFlag()
{
    // A single process-wide switch, read each time start(), popIn or flip runs.
    static bool enabled = true;
    return enabled;
}

quint64 nextTrackId()
{
    // Ids start at 1, so a view that was never claimed, whose property reads as 0, matches no
    // track.
    static quint64 id = 0;
    return ++id;
}

QEasingCurve easing(Animation::Curve curve)
{
    switch (curve) {
    case Animation::Curve::EaseIn:
        return QEasingCurve::InQuad;
    case Animation::Curve::EaseOut:
        return QEasingCurve::OutQuad;
    case Animation::Curve::Linear:
        return QEasingCurve::Linear;
    case Animation::Curve::EaseInOut:
        break;
    }
    // EaseInOut, and any value not listed, map to InOutQuad.
    return QEasingCurve::InOutQuad;
}

int between(int from, int to, qreal t)
{
    // The step is rounded: from 10 to 15 at t 0.5 gives 10 + qRound(2.5) = 13.
    return from + qRound((to - from) * t);
}

void claim(Animation::Track &track)
{
    // Writing the id makes this track the value's current owner. Any earlier track with the same
    // key on this view then fails the check in applyAll.
    track.view->setProperty(track.ownerProperty.constData(), track.id);
}

void applyAll(std::vector<Animation::Track> &tracks, qreal progress)
{
    for (auto &track : tracks) {
        // A track writes only while its view lives and it is still the owner of the value.
        if (track.view && track.view->property(track.ownerProperty.constData()).toULongLong() == track.id)
            track.apply(progress);
    }
}

// Stands in for a view during a pop-in or a flip: its picture, scaled about
// the centre and moved down.
class Snapshot : public QWidget {
public:
    // The picture and geometry are captured here, so later changes to the view do not show. The
    // snapshot is a sibling stacked under the view, and the mouse passes through it.
    Snapshot(QWidget *view, qreal alpha)
        : QWidget(view->parentWidget())
        , picture_(View::picture(view))
        , natural_(view->geometry())
        , alpha_(alpha)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(natural_);
        stackUnder(view);
        show();
    }

    // Reports only the vertical scale. Pop-in always keeps it equal to the horizontal one.
    qreal scale() const { return scaleY_; }
    qreal alpha() const { return alpha_; }
    qreal dropY() const { return dropY_; }
    void set(qreal scale, qreal alpha, qreal dropY = 0) { set(scale, scale, alpha, dropY); }
    // Natural 100x40 at the origin, scale 0.5 and drop 10 give a 50x20 rect centred at (50, 30),
    // which puts its corner at (25, 20).
    void set(qreal scaleX, qreal scaleY, qreal alpha, qreal dropY)
    {
        scaleY_ = scaleY;
        alpha_ = alpha;
        dropY_ = dropY;
        QRectF rect(0, 0, natural_.width() * scaleX, natural_.height() * scaleY);
        rect.moveCenter(QRectF(natural_).center() + QPointF(0, dropY));
        setGeometry(rect.toRect());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(alpha_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
    QRect natural_;
    qreal scaleY_ = 1;
    qreal alpha_;
    qreal dropY_ = 0;
};

// Hides view while a snapshot stands in for it. Hiding alone would pass the
// keyboard on to the window's next widget: a field inside keeps it, and keys
// typed meanwhile reach that field.
void hideKeepingFocus(QWidget *view)
{
    // The focus widget is read before hiding, because hiding moves the focus elsewhere.
    QWidget *focus = view->window()->focusWidget();
    view->hide();
    if (focus && view->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
}

// The first widget of view's tab order that takes the keyboard, if any.
QWidget *firstField(QWidget *view)
{
    // Walks the focus chain once around, stopping when it comes back to view or runs out.
    for (QWidget *next = view->nextInFocusChain(); next && next != view; next = next->nextInFocusChain()) {
        if (view->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()
            && next->isVisibleTo(view))
            return next;
    }
    return nullptr;
}

void runSteps(QPointer<QWidget> view, QPointer<Snapshot> snapshot, std::vector<Animation::Step> steps, size_t index,
              std::function<void()> completion)
{
    // Ends when the steps run out or the snapshot is gone. popIn never starts with empty steps, so
    // steps.back() has an element.
    if (index == steps.size() || !snapshot) {
        delete snapshot.data();
        if (view) {
            View::setAlpha(view, steps.back().alpha);
            view->show();
        }
        if (completion)
            completion();
        return;
    }
    // Each step starts from where the snapshot stands. Step 0 therefore starts from natural size,
    // no drop and the view's alpha.
    const Animation::Step step = steps[index];
    const qreal fromScale = snapshot->scale();
    const qreal fromAlpha = snapshot->alpha();
    const qreal fromDrop = snapshot->dropY();
    // Each step is its own Animation whose completion recurses with index + 1, so the steps run
    // strictly one after another.
    Animation(step.seconds, step.curve)
        .track(snapshot, "popIn",
               [snapshot, step, fromScale, fromAlpha, fromDrop](qreal t) {
                   snapshot->set(fromScale + (step.scale - fromScale) * t, fromAlpha + (step.alpha - fromAlpha) * t,
                                 fromDrop + (step.dropY - fromDrop) * t);
               })
        .start([=] { runSteps(view, snapshot, steps, index + 1, completion); });
}

} // namespace

Animation::Animation(double seconds, Curve curve)
    : seconds_(seconds)
    , curve_(curve)
{
}

Animation::~Animation() = default;

Animation &Animation::frame(QWidget *view, const QRect &to)
{
    // The start geometry is read when frame() is called, not at start().
    const QRect from = view->geometry();
    return track(view, "frame", [view, from, to](qreal t) {
        view->setGeometry(between(from.x(), to.x(), t), between(from.y(), to.y(), t),
                          between(from.width(), to.width(), t), between(from.height(), to.height(), t));
    });
}

Animation &Animation::alpha(QWidget *view, qreal to)
{
    const qreal from = View::alpha(view);
    return track(view, "alpha", [view, from, to](qreal t) { View::setAlpha(view, from + (to - from) * t); });
}

Animation &Animation::track(QWidget *view, const char *key, std::function<void(qreal)> apply)
{
    // Each key becomes the property name "tj_animation_<key>" on the view, and the track gets a
    // fresh id.
    tracks_.push_back({view, QByteArray("tj_animation_") + key, std::move(apply), nextTrackId()});
    return *this;
}

void Animation::start(std::function<void()> completion)
{
    // Claiming comes before the instant path, so even an instant change takes the value over from
    // a running animation.
    for (auto &track : tracks_)
        claim(track);
    if (!isEnabled() || seconds_ <= 0) {
        applyAll(tracks_, 1.0);
        if (completion)
            completion();
        return;
    }
    // The tracks move into storage shared by both lambdas, so they outlive this Animation, which
    // is often a temporary.
    auto tracks = std::make_shared<std::vector<Track>>(std::move(tracks_));
    auto *runner = new QVariantAnimation;
    runner->setStartValue(0.0);
    runner->setEndValue(1.0);
    // 0.3 s becomes 300 ms.
    runner->setDuration(qRound(seconds_ * 1000));
    runner->setEasingCurve(easing(curve_));
    QObject::connect(runner, &QVariantAnimation::valueChanged, runner,
                     [tracks](const QVariant &value) { applyAll(*tracks, value.toReal()); });
    QObject::connect(runner, &QVariantAnimation::finished, runner, [tracks, completion] {
        // Applying 1.0 at finish sets exact end values, whatever the last valueChanged delivered.
        applyAll(*tracks, 1.0);
        if (completion)
            completion();
    });
    // The runner deletes itself when it stops, and its connections go with it.
    runner->start(QAbstractAnimation::DeleteWhenStopped);
}

void Animation::setEnabled(bool enabled)
{
    enabledFlag() = enabled;
}

bool Animation::isEnabled()
{
    return enabledFlag();
}

void Animation::popIn(QWidget *view, std::vector<Step> steps, std::function<void()> completion)
{
    // With nothing to animate, the view only gets the last step's alpha, if there is a step, and
    // the completion runs at once.
    if (steps.empty() || !view->parentWidget() || !isEnabled()) {
        if (!steps.empty())
            View::setAlpha(view, steps.back().alpha);
        if (completion)
            completion();
        return;
    }
    QPointer<Snapshot> snapshot = new Snapshot(view, View::alpha(view));
    hideKeepingFocus(view);
    runSteps(view, snapshot, std::move(steps), 0, std::move(completion));
}

void Animation::flip(QWidget *from, QWidget *to, double seconds, std::function<void()> completion)
{
    // The snapshots are siblings of from, so to must share from's parent.
    if (to->parentWidget() != from->parentWidget())
        to->setParent(from->parentWidget());
    // The keyboard turns with the view: taken from a field in from, and given
    // to to's first field when nothing has taken it by the end.
    if (QWidget *focus = from->window()->focusWidget(); focus && from->isAncestorOf(focus))
        focus->clearFocus();
    // QPointer captures let finish skip a view destroyed during the turn.
    const auto finish = [from = QPointer(from), to = QPointer(to), completion] {
        if (from)
            from->hide();
        if (to) {
            to->show();
            to->raise();
            // The first field of to takes focus only when nothing in the window holds it.
            QWidget *field = to->window()->focusWidget() ? nullptr : firstField(to);
            if (field)
                field->setFocus(Qt::OtherFocusReason);
        }
        if (completion)
            completion();
    };
    if (!isEnabled() || seconds <= 0) {
        finish();
        return;
    }
    // Each half turns a snapshot; the views themselves stay hidden meanwhile.
    QPointer<Snapshot> leaving = new Snapshot(from, View::alpha(from));
    // to is shown while its snapshot is made; then both views are hidden.
    to->show();
    QPointer<Snapshot> coming = new Snapshot(to, View::alpha(to));
    to->hide();
    from->hide();
    // coming starts at zero width and full height, centred on to's frame.
    coming->set(0, 1, coming->alpha(), 0);
    // Two halves: 0.6 s gives 0.3 s narrowing leaving on EaseIn, then 0.3 s widening coming on
    // EaseOut.
    Animation(seconds / 2, Curve::EaseIn)
        .track(leaving, "flip", [leaving](qreal t) { leaving->set(1 - t, 1, leaving->alpha(), 0); })
        .start([=] {
            delete leaving.data();
            Animation(seconds / 2, Curve::EaseOut)
                .track(coming, "flip", [coming](qreal t) { coming->set(t, 1, coming->alpha(), 0); })
                .start([=] {
                    delete coming.data();
                    finish();
                });
        });
}

} // namespace platform::ui
