#include "reader/PageImageView.h"

#include <QPainter>

PageImageView::PageImageView(const QImage &image, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setImage(image);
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
