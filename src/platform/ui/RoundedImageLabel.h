#pragma once

#include <QColor>
#include <QLabel>

namespace platform::ui {

// A picture label (its picture scaled to fill it) drawn as a layer: a fill
// under the picture, corners cut round with smooth edges and a border over
// it; with no picture it is the fill and the border alone.
class RoundedImageLabel : public QLabel {
    Q_OBJECT
public:
    explicit RoundedImageLabel(qreal cornerRadius, QWidget *parent = nullptr);

    void setFillColor(const QColor &color);
    void setBorder(qreal width, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal cornerRadius_;
    QColor fillColor_ = Qt::transparent;
    qreal borderWidth_ = 0;
    QColor borderColor_;
};

} // namespace platform::ui
