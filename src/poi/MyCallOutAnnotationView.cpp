/*
 * Builds the callout bubble over a map pin. The constructor sizes the content view and adds the
 * route and details buttons with provisional frames; on the first Polish event buildContent reads
 * the fields set since then, asks CalloutLayout where the tiles, buttons, names and arrow go, and
 * places them. Each button's tap goes through clickButton, which reports the pressed part to the
 * weakly held delegate.
 */
#include "poi/MyCallOutAnnotationView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "poi/CalloutButton.h"
#include "poi/CalloutLayout.h"

#include <QEvent>
#include <QLabel>

using platform::ui::Fonts;
using platform::ui::ImageView;
using platform::ui::Label;

namespace {

// The middle tile uses the pointer image; every other tile uses the plain one.
const QString kPointerTile = QStringLiteral("地图黑色浮窗bg（有箭头）@2x");
const QString kPlainTile = QStringLiteral("地图黑色浮窗bg（无箭头）@2x");

} // namespace

MyCallOutAnnotationView::MyCallOutAnnotationView(std::shared_ptr<platform::map::Annotation> annotation,
                                                 const QString &reuseIdentifier)
    : AnnotationView(std::move(annotation), reuseIdentifier)
{
    setObjectName(QStringLiteral("calloutView"));
    setContentSize({CalloutLayout::kWidth, CalloutLayout::kHeight});
    // The negative y moves the bubble up from the annotation's anchor, above the pin.
    setCenterOffset({0, -55});
    // These frames hold only until buildContent replaces them with the layout's.
    turnToSystemMapButton_ = addButton(kRouteTag, {20, 0, 100, CalloutLayout::kButtonHeight});
    readPoiDetailInfoButton_ = addButton(kDetailsTag, {100, 0, 100, CalloutLayout::kButtonHeight});
    readPoiDetailInfoButton_->setColorFlag(CalloutButton::kClearShading);
}

CalloutButton *MyCallOutAnnotationView::addButton(int tag, const QRect &frame)
{
    auto *button = new CalloutButton(contentView());
    button->setObjectName(tag == kRouteTag ? QStringLiteral("calloutRouteButton")
                                           : QStringLiteral("calloutDetailsButton"));
    platform::ui::View::setTag(button, tag);
    button->setGeometry(frame);
    // The tag captured here is what clickButton uses to tell the route part from the details part.
    connect(button, &platform::ui::Control::tapped, this, [this, tag] { clickButton(tag); });
    return button;
}

bool MyCallOutAnnotationView::event(QEvent *event)
{
    // Polished once, before it is first shown or grabbed: the fields are set by then.
    if (event->type() == QEvent::Polish && !bgView_)
        buildContent();
    return AnnotationView::event(event);
}

void MyCallOutAnnotationView::buildContent()
{
    const CalloutLayout layout = CalloutLayout::make(title_, subtitle_, hasRightArrow_);
    bgView_ = new QWidget(contentView());
    bgView_->setObjectName(QStringLiteral("calloutBackground"));
    // The background lets presses through and is lowered, so the buttons above it receive the
    // taps.
    bgView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bgView_->setGeometry(0, 0, CalloutLayout::kWidth, CalloutLayout::kHeight);
    bgView_->lower();
    for (int i = 0; i < layout.tileCount; ++i)
        addTile(bgView_, layout.tiles.at(i), i == layout.middleTile() ? kPointerTile : kPlainTile, i == 0);

    turnToSystemMapButton_->setGeometry(layout.routeButton.toRect());
    readPoiDetailInfoButton_->setGeometry(layout.detailsButton.toRect());
    turnToSystemMapButton_->raise();
    readPoiDetailInfoButton_->raise();
    positionX_ = layout.positionX;
    positionLastX_ = layout.positionLastX;

    int line = 0;
    for (const CalloutLayout::Text &text : layout.texts) {
        // The layout's first text becomes the title label, a second one the subtitle label.
        QLabel *label =
            Label::add(contentView(), line++ == 0 ? "calloutTitleLabel" : "calloutSubtitleLabel", text.frame.toRect(),
                       Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), text.fontSize), text.color);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setText(text.text);
    }
    // Replaces the clear shading set in the constructor when the arrow is shown.
    readPoiDetailInfoButton_->setColorFlag(hasRightArrow_ ? 0 : CalloutButton::kClearShading);
    if (hasRightArrow_)
        ImageView::add(bgView_, "calloutArrow", QStringLiteral("右箭头icon@2x"), layout.arrow.toRect());
}

void MyCallOutAnnotationView::addTile(QWidget *background, const QRectF &frame, const QString &image, bool route)
{
    ImageView *tile = ImageView::add(background, "calloutTile", image, frame.toRect());
    if (!route)
        return;
    // The route icon and its label sit inside the first 36-point tile, the label centred on the
    // tile's width below the icon.
    ImageView::add(tile, "calloutRouteIcon", QStringLiteral("路线icon_@2x"), {6, 10, 24, 24});
    QLabel *label = Label::add(tile, "calloutRouteLabel", {0, 36, 36, 12}, Fonts::systemFont(10), Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setText(QStringLiteral("路线"));
}

void MyCallOutAnnotationView::clickButton(int tag)
{
    MYCalloutPopViewDelegate *delegate = delegate_.get();
    // Without a delegate nothing is reported; a details tap is also dropped while
    // isRightButtonEnabled_ is set.
    if (!delegate || (tag == kDetailsTag && isRightButtonEnabled_))
        return;
    delegate->popViewDidSelectedWithType(tag == kRouteTag ? QStringLiteral("systemmap")
                                                          : QStringLiteral("poidetailinfo"),
                                         title_, subtitle_, lat_, lng_, poiId_);
}
