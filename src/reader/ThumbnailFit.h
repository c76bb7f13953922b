#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

// Pictures fitted into a fixed size without distortion: the reader's share
// picture (512 x 384) and the guide detail panel's.
class ThumbnailFit {
public:
    // Where an image of imageSize stands, aspect-fit and centred, in target:
    // a target relatively wider than the image gets the full height, any
    // other the full width.
    static QRectF aspectFitRect(QSizeF imageSize, QSizeF target);
    // A transparent image of exactly size with image drawn in aspectFitRect;
    // a null image gives a null image.
    static QImage thumbnailWithImageWithoutScale(const QImage &image, QSize size);
};
