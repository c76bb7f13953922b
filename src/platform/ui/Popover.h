#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/PopoverBackgroundView.h"
#include "platform/ui/PopoverStandardBackground.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

namespace platform::ui {

class Popover;
class ViewController;

// Told when the user closes a popover by pressing outside it; a dismissal by
// the program is not reported. Held weakly.
class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual void popoverControllerDidDismissPopover(Popover *popover) { Q_UNUSED(popover); }
};

// A content controller's view shown over the window beside the rect it was
// presented from, with an arrow pointing at that rect and a background made
// from the opener's background class (the platform's standard look unless
// the opener names one). While it shows, the whole window is
// covered by a transparent overlay ("popoverOverlay"): a press outside the
// popover ("popover"), or Escape, dismisses it and tells the delegate. Hiding
// the popover or its content from outside counts as a dismissal by the program.
class Popover : public QObject {
    Q_OBJECT
public:
    // The popover takes the content controller over.
    explicit Popover(ViewController *contentViewController, QObject *parent = nullptr);
    ~Popover() override;

    ViewController *contentViewController() const { return content_; }
    QSize popoverContentSize() const { return contentSize_; }
    void setPopoverContentSize(const QSize &size) { contentSize_ = size; }
    void setDelegate(PopoverDelegate *delegate) { delegate_ = delegate; }

    // Background must be a PopoverBackgroundView constructible from a frame;
    // until one is named the platform's standard look is used.
    template <class Background>
    void setPopoverBackgroundViewClass()
    {
        backgroundClass_ = {Background::arrowHeight(), Background::contentViewInsets(), Background::backgroundOutsets(),
                            [](const QRect &frame) -> PopoverBackgroundView * { return new Background(frame); }};
    }

    // rect is in inView's coordinates. The arrow takes the first permitted
    // direction, in the order up, down, left, right, for which the popover
    // fits in the window, else the first permitted one.
    void presentPopoverFromRect(const QRect &rect, QWidget *inView, unsigned permittedArrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return !overlay_.isNull(); }

    // Of the popover on screen; nullptr and 0 otherwise.
    PopoverBackgroundView *backgroundView() const { return background_; }
    unsigned popoverArrowDirection() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lay(QWidget *host, const QRect &anchor, unsigned permitted);
    PopoverBackgroundView *makeBackground(const QRect &frame) const;
    void takeDown();
    // A press outside or Escape: taken down, the delegate told.
    void dismissByUser();

    QPointer<ViewController> content_;
    QSize contentSize_{320, 480};
    foundation::WeakDelegate<PopoverDelegate> delegate_;
    struct BackgroundClass {
        int arrowHeight = 0;
        QMargins contentViewInsets;
        QMargins backgroundOutsets;
        std::function<PopoverBackgroundView *(const QRect &frame)> make;
    };

    BackgroundClass backgroundClass_;
    QPointer<QWidget> overlay_;
    QPointer<QWidget> frame_;
    QPointer<PopoverBackgroundView> background_;
};

} // namespace platform::ui
