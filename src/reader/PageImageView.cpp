/*
 * Holds one image and paints it smoothly stretched over the whole widget, and makes the
 * placeholder image for a page that fails to load.
 */
#include "reader/PageImageView.h"

#include <QPainter>

PageImageView::PageImageView(const QImage &image, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setImage(image);
}

QImage PageImageView::failedPageImage(QSize points, double scale)
{
    // The pixel size is points times scale, while the pixel ratio keeps painting in points:
    // 300×400 points at scale 2 give 600×800 pixels.
    QImage image(points * scale, QImage::Format_RGB888);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter painter(&image);
    const QRect frame(QPoint(), points);
    painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 2, Qt::DashLine));
    // A dashed border inset 8 points from each edge.
    painter.drawRect(frame.adjusted(8, 8, -8, -8));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("本页无法显示"));
    return image;
}

void PageImageView::setImage(const QImage &image)
{
    image_ = image;
    update();
}

void PageImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}
