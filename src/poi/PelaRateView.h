#pragma once

#include "platform/foundation/WeakDelegate.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

class PelaRateView;

// What a star row tells its delegate; each operation defaults to nothing.
class PelaRateViewDelegate {
public:
    virtual ~PelaRateViewDelegate() = default;
    // Every setting of the score, by touch or by code, also to the same value.
    virtual void changedToNewRate(PelaRateView *rateView, float rate)
    {
        Q_UNUSED(rateView);
        Q_UNUSED(rate);
    }
    // The finger lifted, when the view was asked to tell (setIsShowRateView).
    virtual void showRateView(PelaRateView *rateView, float rate)
    {
        Q_UNUSED(rateView);
        Q_UNUSED(rate);
    }
};

// A row of five stars that shows a score and, when editable, takes one from
// the left button: a press or a move sets the whole number of stars left of
// the pointer. The full-star picture's size gives every star's size and step.
class PelaRateView : public QWidget {
    Q_OBJECT
public:
    enum class Alignment { Left = 0, Centre = 1, Right = 2 };

    static constexpr int kNumberOfStars = 5;

    // Clear, not editable, 19 points between stars, left-aligned.
    PelaRateView(const QRect &frame, const QPixmap &fullStar, const QPixmap &emptyStar, QWidget *parent = nullptr);

    float rate() const { return rate_; }
    // Redraws and tells the delegate, also when the score stays the same.
    void setRate(float rate);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    float padding() const { return padding_; }
    void setPadding(float padding) { padding_ = padding; }
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    bool isShowRateView() const { return isShowRateView_; }
    void setIsShowRateView(bool show) { isShowRateView_ = show; }
    void setDelegate(PelaRateViewDelegate *delegate) { delegate_ = delegate; }
    PelaRateViewDelegate *delegate() const { return delegate_.get(); }
    const QPixmap &fullStarImage() const { return fullStarImage_; }
    const QPixmap &emptyStarImage() const { return emptyStarImage_; }

    // The first star's top-left corner, from the alignment and the view's size.
    QPointF origin() const;

    void notifyDelegate();
    void notifyDelegateShowRateView();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSizeF starSize() const;
    // The whole stars left of x: a star counts from half a gap before it.
    int rateAt(double x) const;
    void touched(QMouseEvent *event);

    QPixmap fullStarImage_;
    QPixmap emptyStarImage_;
    float rate_ = 0;
    Alignment alignment_ = Alignment::Left;
    float padding_ = 19;
    bool editable_ = false;
    bool isShowRateView_ = false;
    platform::foundation::WeakDelegate<PelaRateViewDelegate> delegate_;
};
