#pragma once

#include <QImage>
#include <QWidget>

// A rendered page image (or tile) stretched over the view's frame. It takes
// no presses, so a tap lands on the page view beneath it.
class PageImageView : public QWidget {
    Q_OBJECT
public:
    PageImageView(const QImage &image, QWidget *parent);
    // What stands for a page that cannot be loaded: a grey panel of size
    // points, drawn at scale, that says so.
    static QImage failedPageImage(QSize points, double scale);

    void setImage(const QImage &image);
    const QImage &image() const { return image_; }
    // The image's size in points.
    QSizeF imageSize() const { return image_.deviceIndependentSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};
