#pragma once

#include <QColor>
#include <QLabel>

namespace platform::ui {

// A picture label (its picture scaled to fill it, or to fit it whole) drawn
// as a layer: a fill under the picture, corners cut round with smooth edges
// and a border over it; with no picture it is the fill and the border alone.
class RoundedImageLabel : public QLabel {
    Q_OBJECT
public:
    explicit RoundedImageLabel(qreal cornerRadius, QWidget *parent = nullptr);

    void setFillColor(const QColor &color);
    void setBorder(qreal width, const QColor &color);
    // The picture scaled whole into the label, keeping its proportions and
    // centred; the fill shows beside it, the rounded corners still cut it.
    bool isAspectFit() const { return aspectFit_; }
    void setAspectFit(bool fit);
    // Where the picture is drawn, in the label's coordinates.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal cornerRadius_;
    QColor fillColor_ = Qt::transparent;
    qreal borderWidth_ = 0;
    QColor borderColor_;
    bool aspectFit_ = false;
};

} // namespace platform::ui
