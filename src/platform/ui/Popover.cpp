/*
 * Shows a content controller's view in a transparent overlay that covers the host window, beside
 * an anchor rect and with an arrow pointing at it. presentPopoverFromRect maps the anchor into
 * window coordinates, takes down any earlier showing and calls lay, which tries each permitted
 * direction in turn, then builds the overlay, frame and background and moves the content view into
 * the frame. The overlay, frame and content view are watched: a hide by the program takes the
 * popover down, and a press on the overlay outside the frame dismisses it as the user's doing.
 * takeDown clears the guarded pointers first, so repeated calls and late fade endings find nothing
 * to do.
 */
#include "platform/ui/Popover.h"

#include "platform/ui/Animation.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <optional>

namespace platform::ui {

namespace {

constexpr double kFadeSeconds = 0.2;
// The popover keeps this far from the window's edges where it can.
constexpr int kEdgeMargin = 10;
// The order here is the order of preference when several directions are permitted.
constexpr unsigned kDirections[] = {PopoverArrowDirection::Up, PopoverArrowDirection::Down, PopoverArrowDirection::Left,
                                    PopoverArrowDirection::Right};

struct Placement {
    unsigned direction;
    QRect frame;
    double arrowOffset;
    QRect content;
};

// Where a run of length starting at start lies within room, kept off the edges.
int within(double start, int length, int room)
{
    // Example: room 800, length 336 gives last 454, so a start of -118 becomes 10. When the run is
    // wider than the room less both margins, last falls back to the margin and the run overflows
    // the far edge.
    const double last = std::max(double(kEdgeMargin), double(room - kEdgeMargin - length));
    return qRound(std::clamp(start, double(kEdgeMargin), last));
}

// The popover beside anchor with its arrow pointing the given way: centred on
// the anchor's middle, shifted into the room, the arrow's offset making up.
Placement place(unsigned direction, const QRect &anchor, const QSize &content, const QMargins &insets, int arrow,
                const QSize &room)
{
    // The size counts the arrow's depth along the arrow's axis, so the popover's frame holds both
    // panel and arrow.
    const bool vertical = direction == PopoverArrowDirection::Up || direction == PopoverArrowDirection::Down;
    const QSize inset = content.grownBy(insets);
    const QSize size = inset + (vertical ? QSize(0, arrow) : QSize(arrow, 0));
    const QPointF tip = QRectF(anchor).center();
    QPoint origin;
    double offset;
    if (vertical) {
        const int x = within(tip.x() - size.width() / 2.0, size.width(), room.width());
        // Up means the arrow points up, so the popover sits below the anchor; Down puts it above.
        origin = {x,
                  direction == PopoverArrowDirection::Up ? anchor.y() + anchor.height() : anchor.y() - size.height()};
        // Example: anchor centre x 50, width 336, room 800: x is clamped from -118 to 10, so
        // offset = 50 - 178 = -128, moving the arrow left of the popover's middle.
        offset = tip.x() - (x + size.width() / 2.0);
    } else {
        const int y = within(tip.y() - size.height() / 2.0, size.height(), room.height());
        // Left puts the popover to the anchor's right so the arrow points back at it; Right puts
        // it to the left.
        origin = {direction == PopoverArrowDirection::Left ? anchor.x() + anchor.width() : anchor.x() - size.width(),
                  y};
        offset = tip.y() - (y + size.height() / 2.0);
    }
    // The arrow takes room only on the side it points to; for Down and Right it lies past the
    // content and leaves the origin alone.
    const QPoint contentOrigin(insets.left() + (direction == PopoverArrowDirection::Left ? arrow : 0),
                               insets.top() + (direction == PopoverArrowDirection::Up ? arrow : 0));
    return {direction, QRect(origin, size), offset, QRect(contentOrigin, content)};
}

} // namespace

Popover::Popover(ViewController *contentViewController, QObject *parent)
    : QObject(parent)
    , content_(contentViewController)
{
    // As the controller's parent, the popover deletes it along with itself.
    if (content_)
        content_->setParent(this);
    setPopoverBackgroundViewClass<PopoverStandardBackground>();
}

Popover::~Popover()
{
    // Removes the overlay from the window if one still shows.
    takeDown();
}

unsigned Popover::popoverArrowDirection() const
{
    // 0 when nothing is on screen.
    return background_ ? background_->arrowDirection() : 0;
}

PopoverBackgroundView *Popover::makeBackground(const QRect &frame) const
{
    return backgroundClass_.make(frame);
}

void Popover::presentPopoverFromRect(const QRect &rect, QWidget *inView, unsigned permittedArrowDirections,
                                     bool animated)
{
    // Without content or a view to anchor to, nothing is shown and an earlier showing stays.
    if (!content_ || !inView)
        return;
    // An earlier showing is removed first, so only one overlay at a time belongs to this popover.
    takeDown();
    // The overlay covers the whole window, so the anchor is mapped into the window's coordinates.
    QWidget *host = inView->window();
    lay(host, QRect(inView->mapTo(host, rect.topLeft()), rect.size()), permittedArrowDirections);
    if (animated) {
        // Fading starts from transparent; without animation the frame appears at once.
        View::setAlpha(frame_, 0);
        Animation(kFadeSeconds).alpha(frame_, 1).start();
    }
}

void Popover::lay(QWidget *host, const QRect &anchor, unsigned permitted)
{
    // No permitted direction at all counts as any; bits beyond the four directions are ignored.
    if (!(permitted & PopoverArrowDirection::Any))
        permitted = PopoverArrowDirection::Any;
    std::optional<Placement> chosen;
    for (unsigned direction : kDirections) {
        if (!(permitted & direction))
            continue;
        const Placement p = place(direction, anchor, contentSize_, backgroundClass_.contentViewInsets,
                                  backgroundClass_.arrowHeight, host->size());
        // The first direction whose frame fits wholly inside the window wins; otherwise the first
        // permitted placement, kept below, is used.
        if (host->rect().contains(p.frame)) {
            chosen = p;
            break;
        }
        if (!chosen)
            chosen = p;
    }

    overlay_ = new QWidget;
    overlay_->setObjectName("popoverOverlay");
    overlay_->setGeometry(host->rect());
    frame_ = new QWidget(overlay_);
    frame_->setObjectName("popover");
    // The frame takes in what the background draws beyond it.
    const QMargins outsets = backgroundClass_.backgroundOutsets;
    const QPoint origin(outsets.left(), outsets.top());
    // The frame grows by the outsets, and the background and content are shifted by the same
    // origin so the given frame keeps its place in the window.
    frame_->setGeometry(chosen->frame.marginsAdded(outsets));
    background_ = makeBackground(QRect(origin, chosen->frame.size()));
    background_->setParent(frame_);
    background_->setArrowDirection(chosen->direction);
    background_->setArrowOffset(chosen->arrowOffset);
    QWidget *view = content_->view();
    view->setParent(frame_);
    view->setGeometry(chosen->content.translated(origin));
    // Escape anywhere in the overlay counts as a dismissal by the user.
    EscapeKey::setAction(overlay_, [this] { dismissByUser(); });
    View::addSubview(host, overlay_);
    background_->show();
    content_->setOnScreen(true);
    view->show();
    // Watched for hides on all three and for presses on the overlay; see eventFilter.
    for (QObject *watched :
         {static_cast<QObject *>(overlay_.data()), static_cast<QObject *>(frame_.data()), static_cast<QObject *>(view)})
        watched->installEventFilter(this);
}

void Popover::dismissPopoverAnimated(bool animated)
{
    // Without animation, or with nothing on screen, the popover is taken down at once.
    if (!animated || !frame_) {
        takeDown();
        return;
    }
    QPointer<Popover> self(this);
    QPointer<QWidget> overlay = overlay_;
    // After the fade, the popover is taken down only if it still exists and still shows this same
    // overlay, so a showing begun during the fade is left alone.
    Animation(kFadeSeconds).alpha(frame_, 0).start([self, overlay] {
        if (self && self->overlay_ == overlay)
            self->takeDown();
    });
}

void Popover::takeDown()
{
    // Kept locally because overlay_ is cleared first: hide events raised while the widgets are
    // removed then reach eventFilter with nothing showing and are passed on.
    QPointer<QWidget> overlay = overlay_;
    if (!overlay)
        return;
    overlay_.clear();
    background_.clear();
    frame_.clear();
    // The content view is unwatched and taken out of the frame on its own, ahead of the overlay.
    if (content_ && content_->isViewLoaded()) {
        content_->view()->removeEventFilter(this);
        View::removeFromSuperview(content_->view());
    }
    View::removeFromSuperview(overlay);
}

bool Popover::eventFilter(QObject *watched, QEvent *event)
{
    // Nothing showing: every event passes through.
    if (!overlay_)
        return false;
    // A hide the program caused (not a spontaneous one from the window system) on any watched
    // widget takes the popover down without telling the delegate.
    if (event->type() == QEvent::Hide && !event->spontaneous() && static_cast<QWidget *>(watched)->isHidden()) {
        takeDown();
        return false;
    }
    if (watched != overlay_ || event->type() != QEvent::MouseButtonPress)
        return false;
    // The position is in overlay coordinates, the same ones the frame's geometry uses, as the
    // frame is the overlay's child.
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (!frame_ || !frame_->geometry().contains(at))
        dismissByUser();
    // Every overlay press is eaten so none reaches the widgets beneath.
    return true;
}

void Popover::dismissByUser()
{
    takeDown();
    // The popover is down before the delegate hears of it; a delegate that no longer exists is
    // skipped.
    if (auto *d = delegate_.get())
        d->popoverControllerDidDismissPopover(this);
}

} // namespace platform::ui
