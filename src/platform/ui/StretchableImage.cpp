#include "platform/ui/StretchableImage.h"

#include <QPainter>
#include <qdrawutil.h>

namespace platform::ui {

StretchableImage::StretchableImage(QPixmap pixmap, QMargins capInsets)
    : pixmap_(std::move(pixmap))
    , capInsets_(capInsets)
{
}

void StretchableImage::draw(QPainter &painter, const QRect &target) const
{
    if (isNull())
        return;
    // At its own size the picture is copied as it is: the stretching path is
    // many times slower, and tiles draw their frames on every paint.
    if (capInsets_.isNull() && target.size() == pixmap_.deviceIndependentSize().toSize()) {
        painter.drawPixmap(target.topLeft(), pixmap_);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(&painter, target, capInsets_, pixmap_);
    painter.restore();
}

} // namespace platform::ui
