/*
 * Fits an image into a fixed size without distortion: aspectFitRect finds the centred rectangle,
 * and thumbnailWithImageWithoutScale draws the image there on a transparent canvas.
 */
#include "reader/ThumbnailFit.h"

#include <QPainter>

QRectF ThumbnailFit::aspectFitRect(QSizeF imageSize, QSizeF target)
{
    if (imageSize.isEmpty() || target.isEmpty())
        return {};
    // Cross-multiplying compares the aspect ratios without dividing. A 1000 x 500 image into 512 x
    // 384: 256000 < 384000, so it takes the full width 512, gets height 256, and sits at y 64.
    const bool targetWider = target.width() * imageSize.height() > imageSize.width() * target.height();
    const QSizeF fitted = targetWider
                              ? QSizeF(imageSize.width() * target.height() / imageSize.height(), target.height())
                              : QSizeF(target.width(), imageSize.height() * target.width() / imageSize.width());
    return QRectF(QPointF((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2), fitted);
}

QImage ThumbnailFit::thumbnailWithImageWithoutScale(const QImage &image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // Premultiplied ARGB filled transparent keeps the bands around the fitted image clear.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(aspectFitRect(image.size(), size), image);
    return canvas;
}
