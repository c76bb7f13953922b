/*
 * Draws a row of empty stars, then full stars over them up to the score, with a clipped part of
 * one more star for a fraction. Taps and drags with the left button turn the pointer's x into a
 * whole score through rateAt(). Both drawing and hit-testing start from origin(). Every setRate()
 * call reaches the delegate; a release reaches it as well only when isShowRateView_ is set.
 */
#include "poi/PelaRateView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

PelaRateView::PelaRateView(const QRect &frame, const QPixmap &fullStar, const QPixmap &emptyStar, QWidget *parent)
    : QWidget(parent)
    , fullStarImage_(fullStar)
    , emptyStarImage_(emptyStar)
{
    setGeometry(frame);
    // Left clear behind the stars, so only the star pictures show over the parent.
    setAttribute(Qt::WA_TranslucentBackground);
    // A view that is not editable lets mouse events through to what lies beneath it.
    setEditable(false);
}

void PelaRateView::setRate(float rate)
{
    rate_ = rate;
    update();
    // Runs on every call, whether or not the score changed, so each touch move reports again.
    notifyDelegate();
}

void PelaRateView::setAlignment(Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void PelaRateView::setEditable(bool editable)
{
    editable_ = editable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
}

void PelaRateView::notifyDelegate()
{
    if (auto *d = delegate_.get())
        d->changedToNewRate(this, rate_);
}

void PelaRateView::notifyDelegateShowRateView()
{
    if (auto *d = delegate_.get())
        d->showRateView(this, rate_);
}

QSizeF PelaRateView::starSize() const
{
    return fullStarImage_.isNull() ? QSizeF() : fullStarImage_.deviceIndependentSize();
}

QPointF PelaRateView::origin() const
{
    // With 30-point stars and the default gap of 19, the row is 5*30 + 4*19 = 226 wide; centred in
    // a 668-wide view it starts at x 221.
    const double rowWidth = kNumberOfStars * starSize().width() + (kNumberOfStars - 1) * double(padding_);
    switch (alignment_) {
    case Alignment::Centre:
        // The y is half the height less 7.5, not centred on the star's own height.
        return {(width() - rowWidth) * 0.5, height() * 0.5 - 7.5};
    case Alignment::Right:
        return {width() - rowWidth, 0};
    case Alignment::Left:
        break;
    }
    return {};
}

void PelaRateView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QPointF at = origin();
    const double step = starSize().width() + padding_;
    for (int i = 0; i < kNumberOfStars; ++i)
        painter.drawPixmap(QPointF(at.x() + i * step, at.y()), emptyStarImage_);
    // A score of 3.6 gives 3 full stars, drawn at x offsets 0, step and 2*step.
    const int full = int(std::floor(rate_));
    for (int i = 0; i < full; ++i)
        painter.drawPixmap(QPointF(at.x() + i * step, at.y()), fullStarImage_);
    // The fraction of the next star, cut from the full picture.
    if (kNumberOfStars - full > 0.01) {
        const double x = full > 0 ? at.x() + full * step : at.x();
        // The clip is as wide as the fraction of one star: for 3.6 and 30-point stars, an 18-point
        // slice of the fourth star at at.x() + 3*step.
        painter.setClipRect(QRectF(x, at.y(), starSize().width() * (rate_ - full), starSize().height()));
        painter.drawPixmap(QPointF(x, at.y()), fullStarImage_);
    }
}

int PelaRateView::rateAt(double x) const
{
    const double step = starSize().width() + padding_;
    // With 30-point stars, a gap of 19 and origin x 0, the step is 49; x 50 passes star 2's mark
    // of 49 - 9.5 = 39.5 and gives 2, x 5 gives 1, and x below -9.5 gives 0.
    for (int i = kNumberOfStars; i >= 1; --i)
        if (x > origin().x() + (i - 1) * step - padding_ / 2)
            return i;
    return 0;
}

void PelaRateView::touched(QMouseEvent *event)
{
    // Ignored events go on to the parent, so a row that is not editable, or a press with another
    // button, does not change the score.
    if (!editable_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    setRate(float(rateAt(event->position().x())));
}

void PelaRateView::mousePressEvent(QMouseEvent *event)
{
    touched(event);
}

void PelaRateView::mouseMoveEvent(QMouseEvent *event)
{
    touched(event);
}

void PelaRateView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!editable_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A release sets no score; it only tells the delegate when asked to.
    if (isShowRateView_)
        notifyDelegateShowRateView();
}
