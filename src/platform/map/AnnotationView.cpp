/*
 * Places a widget over its annotation's map point and paints either a fixed image or a picture of
 * a child content widget. placeAt sizes the widget to the union of the content's rectangle and its
 * transformed rectangle, centred on the anchor plus centerOffset. Each setter that changes the
 * size, offset or transform calls placeAt again with the last anchor. Under the identity transform
 * the content widget itself is shown. Under any other transform it is hidden, and a snapshot taken
 * at the switch is painted with the transform instead. markerImage and userLocationImage draw
 * their pictures once and keep them.
 */
#include "platform/map/AnnotationView.h"

#include "platform/map/Annotation.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace platform::map {

namespace {

QPixmap drawn(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    // Drawn at twice the size with a device pixel ratio of 2. A 22×32 image is therefore a 44×64
    // pixmap whose device-independent size is still 22×32.
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

} // namespace

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , annotation_(std::move(annotation))
    , reuseIdentifier_(reuseIdentifier)
{
}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setImage(const QPixmap &image)
{
    image_ = image;
    // The widget takes the image's size in points, not pixels, so a 2× pixmap is placed at its
    // drawn size.
    setContentSize(image.deviceIndependentSize().toSize());
    update();
}

QWidget *AnnotationView::contentView()
{
    if (!content_) {
        content_ = new QWidget(this);
        content_->resize(contentSize_);
        // Content created while a transform is set starts hidden, matching setTransform.
        content_->setVisible(transform_.isIdentity());
    }
    return content_;
}

void AnnotationView::setContentSize(const QSize &size)
{
    contentSize_ = size;
    if (content_)
        content_->resize(size);
    placeAt(anchor_);
}

void AnnotationView::setCenterOffset(const QPointF &offset)
{
    centerOffset_ = offset;
    placeAt(anchor_);
}

void AnnotationView::setTransform(const QTransform &transform)
{
    // The snapshot is taken only on the step from identity to another transform, while the content
    // still shows its live state. Later transforms reuse that same snapshot.
    if (transform_.isIdentity() && !transform.isIdentity() && content_)
        snapshot_ = ui::View::picture(content_);
    transform_ = transform;
    if (content_)
        content_->setVisible(transform_.isIdentity());
    // Back at identity, the live content shows again and the snapshot is released.
    if (transform_.isIdentity())
        snapshot_ = {};
    placeAt(anchor_);
    update();
}

void AnnotationView::placeAt(const QPointF &point)
{
    // The point of a coordinate that is no longer finite: the view stays where it was.
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    anchor_ = point;
    const QRectF natural(QPointF(-contentSize_.width() / 2.0, -contentSize_.height() / 2.0), QSizeF(contentSize_));
    // The union keeps room for both the plain and the transformed drawing. For example, a 20×20
    // content scaled by 2 gives the rectangle from -20 to 20.
    const QRectF drawn = transform_.mapRect(natural) | natural;
    const QPointF centre = point + centerOffset_;
    // toAlignedRect rounds outward to whole pixels, so the frame may begin up to a pixel before
    // the exact corner.
    const QRect frame = drawn.translated(centre).toAlignedRect();
    setGeometry(frame);
    if (content_)
        content_->move(QPointF(natural.topLeft() + centre - QPointF(frame.topLeft())).toPoint());
}

void AnnotationView::paintEvent(QPaintEvent *)
{
    const QPixmap &picture = snapshot_.isNull() ? image_ : snapshot_;
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Uses the same centre as placeAt, in the widget's own coordinates, then applies the transform
    // there so the picture scales or turns about its centre.
    painter.translate(anchor_ + centerOffset_ - QPointF(geometry().topLeft()));
    painter.setTransform(transform_, true);
    const QSizeF size = picture.deviceIndependentSize();
    // The source is the whole pixmap in pixels, and the target is its size in points.
    painter.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), picture, picture.rect());
}

QPixmap AnnotationView::markerImage()
{
    static const QPixmap image = drawn({22, 32}, [](QPainter &painter) {
        QPainterPath pin;
        pin.moveTo(11, 31);
        pin.cubicTo(6, 22, 1, 17, 1, 11);
        // From 180 degrees with a sweep of -180, the arc runs over the top of the 20-point circle
        // from left to right. This forms the pin's round head above its point at (11,31).
        pin.arcTo(QRectF(1, 1, 20, 20), 180, -180);
        pin.cubicTo(21, 17, 16, 22, 11, 31);
        painter.setPen(QPen(QColor(140, 20, 20), 1));
        painter.setBrush(QColor(214, 48, 40));
        painter.drawPath(pin);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(11, 11), 4, 4);
    });
    return image;
}

QPixmap AnnotationView::userLocationImage()
{
    static const QPixmap image = drawn({22, 22}, [](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // A faint disc half a point lower than the dot acts as its shadow.
        painter.drawEllipse(QPointF(11, 11.5), 10, 10);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(11, 11), 9, 9);
        painter.setBrush(QColor(30, 120, 240));
        painter.drawEllipse(QPointF(11, 11), 6, 6);
    });
    return image;
}

} // namespace platform::map
