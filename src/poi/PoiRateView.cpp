#include "poi/PoiRateView.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

PoiRateView::PoiRateView(const QRect &frame, const QString &leftButTitle, const QString &rightButTitle,
                         const QString &rate, platform::ui::ViewController *opener)
    : QWidget(platform::ui::Window::keyWindow())
    , opener_(opener)
    , srcFrame_(frame)
    , myRate_(rate.toInt() / 2)
{
    Q_UNUSED(leftButTitle);
    Q_UNUSED(rightButTitle);
    setGeometry(frame);
}

void PoiRateView::setTextViewText(const QString &text)
{
    hasCommented_ = !text.isEmpty();
}

void PoiRateView::doQuit()
{
    deleteLater();
}

void PoiRateView::doSend()
{
}

int PoiRateView::sinaCountWord(const QString &text)
{
    return int(text.size());
}

void PoiRateView::textViewDidChange(platform::ui::TextView *textView)
{
    Q_UNUSED(textView);
}

void PoiRateView::changedToNewRate(PelaRateView *rateView, float rate)
{
    Q_UNUSED(rateView);
    myRate_ = int(rate);
}
