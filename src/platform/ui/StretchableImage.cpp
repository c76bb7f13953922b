#include "platform/ui/StretchableImage.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace platform::ui {

StretchableImage::StretchableImage(QPixmap pixmap, QMargins capInsets)
    : pixmap_(std::move(pixmap))
    , capInsets_(capInsets)
{
}

StretchableImage StretchableImage::withLeftAndTopCaps(QPixmap pixmap, int leftCapWidth, int topCapHeight)
{
    const QSize size = pixmap.deviceIndependentSize().toSize();
    const int right = leftCapWidth > 0 ? std::max(0, size.width() - leftCapWidth - 1) : 0;
    const int bottom = topCapHeight > 0 ? std::max(0, size.height() - topCapHeight - 1) : 0;
    return {std::move(pixmap), QMargins(leftCapWidth, topCapHeight, right, bottom)};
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
