#pragma once

#include <QImage>
#include <QSize>

// Pixel buffers for drawn pages and tiles, kept once their image is gone and
// handed out again: a fresh buffer of a page's size is faulted in page by
// page, which takes longer than drawing a plain page. Safe on any thread.
class PixelBufferPool {
public:
    // An image of size in format over a pooled buffer, contents undefined;
    // the buffer goes back to the pool when the image and its copies are gone.
    static QImage image(QSize size, QImage::Format format);
};
