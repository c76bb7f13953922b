/*
 * Builds the reader's top bar and keeps its bookmark button in step with the page. The constructor
 * places the buttons at fixed x positions, each forwarding taps to the matching member of the
 * weakly held delegate, and centres the title. The bookmark button's tag stores its state:
 * kNoBookmarkState until setBookmarkState first runs, then 0 or 1. updateBookmarkImage reapplies
 * that state when the bar is shown again. Fading in and out is left to BarFade.
 */
#include "reader/ReaderMainToolbar.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "reader/BarFade.h"
#include "reader/PdfTitleView.h"

using platform::ui::Animation;
using platform::ui::Button;
using platform::ui::View;

namespace {
constexpr int kButtonSize = 40;
constexpr int kMarkButtonX = 660;
constexpr int kTitleMaxWidth = 440;
constexpr double kBookmarkDropSeconds = 0.3;
} // namespace

ReaderMainToolbar::ReaderMainToolbar(const QRect &frame, const QString &title, QWidget *parent)
    : UIXToolbarView(frame, parent)
    , markImageN_(platform::ui::Images::named(QStringLiteral("mark_N")))
    , markImageY_(platform::ui::Images::named(QStringLiteral("mark_Y")))
{
    // The comment button's x comes from the frame width, so it sits 57 px in from the right edge;
    // a 768 frame puts it at 711.
    const int width = frame.width();
    addButton("doneButton", 23, &ReaderMainToolbarDelegate::doneButton)
        ->setImage(platform::ui::Images::named(QStringLiteral("pdfback")));
    Button *catalogue = addButton("catlogButton", 75, &ReaderMainToolbarDelegate::catlogButton);
    catalogue->setImage(platform::ui::Images::named(QStringLiteral("catalog")));
    addButton("commentButton", width - 57, &ReaderMainToolbarDelegate::commentButton)
        ->setImage(platform::ui::Images::named(QStringLiteral("comment")));
    markButton_ = addButton("markButton", kMarkButtonX, &ReaderMainToolbarDelegate::markButton);
    // The button stays disabled until setBookmarkState supplies a state; the min-int tag means
    // none has arrived yet.
    markButton_->setEnabled(false);
    View::setTag(markButton_, kNoBookmarkState);
    addTitleView(title);

    // The map button goes 20 px right of the catalogue button: 75 + 40 + 20 = 135.
    Button *map =
        addButton("mapButton", catalogue->x() + catalogue->width() + 20, &ReaderMainToolbarDelegate::mapButton);
    map->setBackgroundImage(platform::ui::Images::named(QStringLiteral("阅读页poi_icon")));
    View::setAlpha(map, 0);
    View::setTag(map, kMapButtonTag);
}

Button *ReaderMainToolbar::addButton(const char *name, int x,
                                     void (ReaderMainToolbarDelegate::*operation)(ReaderMainToolbar *, QWidget *))
{
    auto *button = new Button(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 0, kButtonSize, kButtonSize);
    // Capturing the member pointer lets one helper serve all five buttons. When the delegate
    // yields null, the tap is ignored.
    connect(button, &Button::tapped, this, [this, button, operation] {
        if (ReaderMainToolbarDelegate *delegate = delegate_.get())
            (delegate->*operation)(this, button);
    });
    return button;
}

void ReaderMainToolbar::addTitleView(const QString &title)
{
    // The title view sizes itself from its text. A title wider than 440 is clipped by shrinking
    // both the view and its label, and the label keeps its x offset.
    auto *titleView = new PdfTitleView(QRect(), title, this);
    if (titleView->width() > kTitleMaxWidth) {
        titleView->resize(kTitleMaxWidth, titleView->height());
        QWidget *label = View::viewWithTag(titleView, PdfTitleView::kLabelTag);
        label->resize(kTitleMaxWidth - label->x(), label->height());
    }
    // The title is centred in the bar's width and in kHeight; a 300-wide view in a 768 bar lands
    // at x 234.
    titleView->move(width() / 2 - titleView->width() / 2, kHeight / 2 - titleView->height() / 2);
}

void ReaderMainToolbar::setBookmarkState(bool state)
{
    // The first call after construction always counts as a change, since the min-int tag can equal
    // neither 0 nor 1.
    if (View::tag(markButton_) != int(state)) {
        if (!isHidden()) {
            markButton_->setImage(markImage(state));
            // initFlag_ keeps the very first state from animating; only later additions drop in.
            if (state && initFlag_) {
                const QRect place = markButton_->geometry();
                // The button is moved up by one bar height, then animated back down to its place
                // over 0.3 s.
                markButton_->setGeometry(place.translated(0, -kHeight));
                Animation(kBookmarkDropSeconds).frame(markButton_, place).start();
            }
        }
        // The tag is stored even while the bar is hidden, so showToolbar can apply the matching
        // image later.
        View::setTag(markButton_, int(state));
    }
    initFlag_ = true;
    markButton_->setEnabled(true);
}

void ReaderMainToolbar::updateBookmarkImage()
{
    const int state = View::tag(markButton_);
    // Before any state has arrived there is no image to choose, and the button stays disabled.
    if (state == kNoBookmarkState)
        return;
    markButton_->setImage(markImage(state != 0));
    markButton_->setEnabled(true);
}

void ReaderMainToolbar::hideToolbar()
{
    BarFade::fadeOut(this);
}

void ReaderMainToolbar::showToolbar()
{
    // Only a hidden bar is refreshed and faded in; a shown one is left alone.
    if (!isHidden())
        return;
    updateBookmarkImage();
    BarFade::fadeIn(this);
}
