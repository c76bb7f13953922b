#include "platform/ui/ProgressOverlay.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

namespace {

const QColor kDim(0, 0, 0, 128);
constexpr qreal kRingWidth = 2;

} // namespace

ProgressOverlay::ProgressOverlay(QWidget *view)
    : QWidget(view)
{
    setGeometry(view->rect());
    // Presses pass through to the view until setTakesClicks(true).
    setTakesClicks(false);
}

void ProgressOverlay::setProgress(double progress)
{
    // NaN becomes 0; anything else is clamped, e.g. 1.5 to 1 and -0.2 to 0.
    progress_ = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    update();
}

void ProgressOverlay::setYOffset(int offset)
{
    yOffset_ = offset;
    update();
}

QPoint ProgressOverlay::indicatorCenter() const
{
    return rect().center() + QPoint(0, yOffset_);
}

void ProgressOverlay::setTakesClicks(bool takes)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

void ProgressOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDim);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shrunk by the pen width so the stroke, centred on the ellipse, stays within kRingSize.
    QRectF ring(0, 0, kRingSize - kRingWidth, kRingSize - kRingWidth);
    ring.moveCenter(QPointF(indicatorCenter()) + QPointF(0.5, 0.5));
    painter.setPen(QPen(Qt::white, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    // The part done fills the ring clockwise from the top.
    const qreal inset = kRingWidth * 1.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Qt angles are in sixteenths of a degree: 90*16 starts at the top, and a negative span runs
    // clockwise, so 0.25 gives -1440, a quarter turn.
    painter.drawPie(ring.adjusted(inset, inset, -inset, -inset), 90 * 16, qRound(-progress_ * 360 * 16));
}

} // namespace platform::ui
