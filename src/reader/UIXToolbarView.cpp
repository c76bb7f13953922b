/*
 * Paints the reader toolbar's base: a widget set to the given frame that fills itself with a
 * vertical gradient from a lighter to a darker grey, both slightly see-through.
 */
#include "reader/UIXToolbarView.h"

#include <QLinearGradient>
#include <QPainter>

UIXToolbarView::UIXToolbarView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
}

void UIXToolbarView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    constexpr int kAlpha = 230; // 0.9
    // The gradient runs from y 0 to the current height, so it stretches with the widget.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(81, 81, 85, kAlpha));
    gradient.setColorAt(1, QColor(62, 62, 65, kAlpha));
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}
