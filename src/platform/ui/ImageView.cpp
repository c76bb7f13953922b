/*
 * Shows a StretchableImage over the whole widget and is transparent to mouse events from
 * construction. An image given by name is looked up through Images::named only on the first call
 * to image(), and setImage drops any name still pending.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Images.h"

#include <QPainter>

namespace platform::ui {

ImageView::ImageView(QWidget *parent)
    : ImageView(StretchableImage(), parent)
{
}

ImageView::ImageView(const StretchableImage &image, QWidget *parent)
    : QWidget(parent)
    , image_(image)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageView *ImageView::add(QWidget *parent, const char *name, const QString &image, const QRect &frame)
{
    auto *view = new ImageView(parent);
    view->namedImage_ = image;
    view->setObjectName(QLatin1String(name));
    view->setGeometry(frame);
    return view;
}

const StretchableImage &ImageView::image() const
{
    // Both members are mutable so that this const getter can resolve the name once; exchange
    // clears it, so later calls return the cached image.
    if (namedImage_)
        image_ = Images::named(*std::exchange(namedImage_, std::nullopt));
    return image_;
}

void ImageView::setImage(const StretchableImage &image)
{
    namedImage_.reset();
    image_ = image;
    update();
}

void ImageView::setUserInteractionEnabled(bool enabled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void ImageView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    image().draw(painter, rect());
}

} // namespace platform::ui
