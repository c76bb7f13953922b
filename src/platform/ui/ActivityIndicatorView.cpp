/*
 * Draws a twelve-spoke spinner whose brightest spoke moves on one place per timer tick. Starting
 * and stopping also show and hide the widget, which passes mouse events through to whatever lies
 * beneath.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <QPainter>

namespace platform::ui {

namespace {
constexpr int kSpokes = 12;
constexpr int kLargeSize = 37;
constexpr int kSmallSize = 20;
} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : QWidget(parent)
    , style_(style)
{
    const int size = style == Style::WhiteLarge ? kLargeSize : kSmallSize;
    resize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Integer division gives 83 ms, so twelve ticks make one turn of 996 ms.
    timer_.setInterval(1000 / kSpokes);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % kSpokes;
        update();
    });
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    timer_.start();
    show();
}

void ActivityIndicatorView::stopAnimating()
{
    timer_.stop();
    hide();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = width() / 2.0;
    QPen pen(style_ == Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white));
    pen.setWidthF(radius / 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    // The spoke at the phase is brightest; the ones behind it fade out.
    for (int i = 0; i < kSpokes; ++i) {
        // Age counts the ticks since spoke i was lit: with phase 2, spoke 2 has age 0 and spoke 3
        // has age 11. Adding kSpokes keeps the remainder non-negative.
        const int age = (phase_ - i + kSpokes) % kSpokes;
        QColor color = pen.color();
        // Alpha falls linearly from 1 at age 0 to 0.25 at age 11.
        color.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
}

} // namespace platform::ui
