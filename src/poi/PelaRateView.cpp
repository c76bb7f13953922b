#include "poi/PelaRateView.h"

#include <QMouseEvent>
#include <QPainter>

PelaRateView::PelaRateView(const QRect &frame, const QPixmap &fullStar, const QPixmap &emptyStar, QWidget *parent)
    : QWidget(parent)
    , fullStarImage_(fullStar)
    , emptyStarImage_(emptyStar)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    setEditable(false);
}

void PelaRateView::setRate(float rate)
{
    rate_ = rate;
    update();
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

void PelaRateView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void PelaRateView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void PelaRateView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void PelaRateView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}
